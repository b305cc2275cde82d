// The auto-browse cycle, the page-size monitor and the status-text routing.
#include "kit/application.h"
#include "newsbrowser/form1.h"
#include "newsbrowser/popup_pass.h"
#include "newsbrowser/show_texts.h"
#include "state/shared_state.h"

namespace {

bool BeginsWithHttp(const Text& text) {
    return kit::SubText(text, 1, 7) == "http://";
}

}  // namespace

// What both new-window handlers do: never let a window open; with an address
// under the pointer, stop the cycle and open that address in the loader.
void TForm1::OpenInLoaderInstead(bool& cancel) {
    cancel = true;
    const Text address = Edit1->GetText();
    if (!BeginsWithHttp(address)) return;
    SetCaption("New windows ....");
    Timer1->SetEnabled(false);
    Panel1->SetFontColor(kit::clBlack);
    WebBrowser1->Stop();
    WebBrowser2->Stop();
    loader_address_ = address;
    WebBrowser1->Navigate(app::ToUrlBuffer(address));
}

void TForm1::Timer1Timer(TObject* /*Sender*/) {
    if (Edit3->GetText() != show_texts::ReadEnd) return;
    const Text address = Edit1->GetText();
    if (BeginsWithHttp(address)) {
        // The step's own second load of its entry is no new article.
        if (!notes_.Pending(address)) {
            notes_.Started(address == entry_address_ ? entry_title_ : Text(), address);
        }
        NavigateLoader(address);
        Edit3->SetText(show_texts::BrowsingStarted());
        watchdog_->EntryStarted();
        return;
    }
    if (ListBox2->Items().Count() == 0) return;
    // The list box ignores an index past its last line, so past the end the
    // selection stays put; at the last entry the cycle wraps to entry 1.
    ListBox2->SetItemIndex(ListBox2->ItemIndex() + 1);
    if (ListBox2->ItemIndex() >= ListBox2->Items().Count() - 1) ListBox2->SetItemIndex(1);
    ParseHeadlineItem(ListBox2->Items()[ListBox2->ItemIndex()]);
    entry_title_ = Edit2->GetText();
    entry_address_ = Edit1->GetText();
    SetCaption(show_texts::StartBrowsing());
    Button1->Click();
    if (BeginsWithHttp(entry_address_)) {
        notes_.Started(entry_title_, entry_address_);
        watchdog_->EntryStarted();
    } else {
        // Such an entry costs this tick; the next one steps on.
        notes_.NoAddress(ListBox2->ItemIndex(), entry_title_);
    }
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
        if (show_texts::IsScrollProgress(status)) watchdog_->ScrollProgress(status);
        if (status == show_texts::ReadEnd) notes_.Ended();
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
    if (RefuseScriptWindow(*WebBrowser2, Cancel)) return;
    OpenInLoaderInstead(Cancel);
}

void TForm1::WebBrowser3NewWindow2(TObject* /*Sender*/, bool& Cancel) {
    if (RefuseScriptWindow(*WebBrowser3, Cancel)) return;
    OpenInLoaderInstead(Cancel);
}

bool TForm1::RefuseScriptWindow(const controls::TWebBrowser& browser, bool& cancel) {
    if (browser.NewWindowFromUser()) return false;
    // An article's own pop-up script runs again in the scroll page; taking it
    // for the user's click would switch the unattended show to manual
    // browsing for good.
    cancel = true;
    kit::Log("show: pop-up of a page script refused in " + browser.Name() +
             " (nobody clicked); the show goes on");
    return true;
}
