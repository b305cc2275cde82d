// The pop-up closer.
#include "app/shared_state.h"
#include "newsbrowser/form1.h"

void TForm1::FormClick(TObject* /*Sender*/) {}
void TForm1::FormDeactivate(TObject* /*Sender*/) {}
void TForm1::Timer4Timer(TObject* /*Sender*/) {}

bool ClosePopupProc(kit::WindowId /*window*/, long /*param*/) { return true; }
