// The advert page's copy and the channel window's toggle.
#include "app/shared_state.h"
#include "newsbrowser/form1.h"

void TForm1::WebBrowser4DocumentComplete(TObject* /*Sender*/, const WideText& /*URL*/) {}
void TForm1::Panel2Click(TObject* /*Sender*/) {}
