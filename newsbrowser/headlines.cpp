// Headline extraction: the playlist and the headline ticker page.
#include "app/shared_state.h"
#include "newsbrowser/form1.h"

void TForm1::Button2Click(TObject* /*Sender*/) {}

void TForm1::ListBox2Click(TObject* /*Sender*/) {}

void TForm1::ParseHeadlineItem(const Text& /*item*/) {}
