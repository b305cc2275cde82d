// Page capture: every page the loader finishes becomes the scroll page.
#include "app/shared_state.h"
#include "newsbrowser/form1.h"

void TForm1::WebBrowser1DocumentComplete(TObject* /*Sender*/, const WideText& /*URL*/) {}
