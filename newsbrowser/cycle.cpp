// The auto-browse cycle, the page-size monitor and the status-text routing.
#include "app/shared_state.h"
#include "newsbrowser/form1.h"
#include "newsbrowser/popup_pass.h"
#include "newsbrowser/show_texts.h"

namespace {

bool BeginsWithHttp(const Text& text) {
    return kit::SubText(text, 1, 7) == "http://";
}

// What both new-window handlers do: never let a window open; with an address
// under the pointer, stop the cycle and open that address in the loader.
void OpenInLoaderInstead(TForm1& form, bool& cancel) {
    cancel = true;
    const Text address = form.Edit1->GetText();
    if (!BeginsWithHttp(address)) return;
    form.SetCaption("New windows ....");
    form.Timer1->SetEnabled(false);
    form.Panel1->SetFontColor(kit::clBlack);
    form.WebBrowser1->Stop();
    form.WebBrowser2->Stop();
    form.WebBrowser1->Navigate(app::ToUrlBuffer(address));
}

}  // namespace

void TForm1::Timer1Timer(TObject* /*Sender*/) {
    if (Edit3->GetText() != show_texts::ReadEnd) return;
    const Text address = Edit1->GetText();
    if (BeginsWithHttp(address)) {
        WebBrowser1->Stop();
        WebBrowser1->Navigate(app::ToUrlBuffer(address));
        Edit3->SetText(show_texts::BrowsingStarted());
        return;
    }
    if (ListBox2->Items().Count() == 0) return;
    // The list box ignores an index past its last line, so past the end the
    // selection stays put; at the last entry the cycle wraps to entry 1.
    ListBox2->SetItemIndex(ListBox2->ItemIndex() + 1);
    if (ListBox2->ItemIndex() >= ListBox2->Items().Count() - 1) ListBox2->SetItemIndex(1);
    ParseHeadlineItem(ListBox2->Items()[ListBox2->ItemIndex()]);
    SetCaption(show_texts::StartBrowsing());
    Button1->Click();
}

void TForm1::Timer2Timer(TObject* /*Sender*/) {
    app::LineCount = ListBox1->Items().Count();
    Edit4->SetText(kit::IntToText(app::LineCount) + "..readok" +
                   kit::IntToText(app::PrevLineCount) + "..readok");
    if (app::PrevLineCount == app::LineCount && app::LineCount > 1000) {
        const auto stop_monitor = [this] {
            Timer2->SetEnabled(false);
            Timer3->SetEnabled(false);
            Timer4->SetEnabled(false);
        };
        // A failed pass must not start again at every tick: the timers go off
        // either way, and the failure still reaches the dispatcher.
        try {
            Button2Click(Button2);
        } catch (...) {
            stop_monitor();
            throw;
        }
        stop_monitor();
        return;
    }
    app::PrevLineCount = app::LineCount;
}

void TForm1::Timer3Timer(TObject* /*Sender*/) {
    app::PrevLineCount = app::LineCount;
}

void TForm1::Button3Click(TObject* /*Sender*/) {
    Timer1->SetEnabled(!Timer1->Enabled());
}

void TForm1::Panel1Click(TObject* /*Sender*/) {
    RunPopupPass();
    Timer2->SetEnabled(false);
    Timer3->SetEnabled(false);
    Timer1->SetEnabled(true);
    Panel1->SetFontColor(kit::clBlue);
}

void TForm1::WebBrowser1StatusTextChange(TObject* /*Sender*/, const WideText& Text) {
    SetCaption(kit::FromWide(Text));
}

void TForm1::WebBrowser2StatusTextChange(TObject* /*Sender*/, const WideText& Text) {
    kit::Text status = kit::FromWide(Text);
    // The scroll page's progress texts all carry "ok".
    if (kit::FindPos(status, "ok") > 0) {
        Edit3->SetText(std::move(status));
    } else {
        Edit1->SetText(std::move(status));
    }
}

void TForm1::WebBrowser3StatusTextChange(TObject* /*Sender*/, const WideText& Text) {
    Edit1->SetText(kit::FromWide(Text));
}

void TForm1::WebBrowser4StatusTextChange(TObject* /*Sender*/, const WideText& Text) {
    Edit1->SetText(kit::FromWide(Text));
}

void TForm1::WebBrowser2NewWindow2(TObject* /*Sender*/, bool& Cancel) {
    OpenInLoaderInstead(*this, Cancel);
}

void TForm1::WebBrowser3NewWindow2(TObject* /*Sender*/, bool& Cancel) {
    OpenInLoaderInstead(*this, Cancel);
}
