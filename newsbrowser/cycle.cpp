// The auto-browse cycle, the page-size monitor and the status-text routing.
#include "app/shared_state.h"
#include "newsbrowser/form1.h"

void TForm1::Timer1Timer(TObject* /*Sender*/) {}
void TForm1::Timer2Timer(TObject* /*Sender*/) {}
void TForm1::Timer3Timer(TObject* /*Sender*/) {}
void TForm1::Button3Click(TObject* /*Sender*/) {}
void TForm1::Panel1Click(TObject* /*Sender*/) {}
void TForm1::WebBrowser1StatusTextChange(TObject* /*Sender*/, const WideText& /*Text*/) {}
void TForm1::WebBrowser2StatusTextChange(TObject* /*Sender*/, const WideText& /*Text*/) {}
void TForm1::WebBrowser3StatusTextChange(TObject* /*Sender*/, const WideText& /*Text*/) {}
void TForm1::WebBrowser4StatusTextChange(TObject* /*Sender*/, const WideText& /*Text*/) {}
void TForm1::WebBrowser2NewWindow2(TObject* /*Sender*/, bool& /*Cancel*/) {}
void TForm1::WebBrowser3NewWindow2(TObject* /*Sender*/, bool& /*Cancel*/) {}
