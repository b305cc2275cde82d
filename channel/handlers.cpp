// The channel window's handlers; filled in with the channel's own work.
#include "channel/qivdownserver.h"

void Tqivdownserver::FormCreate(kit::TObject* /*Sender*/) {}
void Tqivdownserver::FormMouseDown(kit::TObject* /*Sender*/, kit::TMouseButton /*Button*/,
                                   int /*X*/, int /*Y*/) {}
void Tqivdownserver::Button1Click(kit::TObject* /*Sender*/) {}
void Tqivdownserver::Button2Click(kit::TObject* /*Sender*/) {}
void Tqivdownserver::Button3Click(kit::TObject* /*Sender*/) {}
void Tqivdownserver::Timer11Timer(kit::TObject* /*Sender*/) {}
void Tqivdownserver::Timer14Timer(kit::TObject* /*Sender*/) {}
void Tqivdownserver::WebBrowser1DocumentComplete(kit::TObject* /*Sender*/,
                                                 const kit::WideText& /*URL*/) {}
void Tqivdownserver::WebBrowser1StatusTextChange(kit::TObject* /*Sender*/,
                                                 const kit::WideText& /*Text*/) {}
