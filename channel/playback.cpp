// Playback: "播" plays the playlist's edit text in one of the two players,
// "停" stops, and Timer14 moves the Flash movies on when one has ended.
#include "channel/movie_names.h"
#include "channel/qivdownserver.h"
#include "kit/show_log.h"

void Tqivdownserver::Button2Click(kit::TObject* /*Sender*/) {
    const bool flash = channel::IsFlashName(ComboBox3->GetText());
    RealAudio1->DoStop();
    ShockwaveFlash1->StopPlay();
    if (flash) {
        if (!Timer14->Enabled()) Timer14->SetEnabled(true);
        RealAudio1->Hide();
        ShockwaveFlash1->Show();
        ShockwaveFlash1->SetPlaying(false);
        ShockwaveFlash1->SetMovie(channel::MoviePath(ComboBox3->GetText()));
        ShockwaveFlash1->Play();
        ShockwaveFlash1->SetPlaying(true);
        kit::NoteShow(kit::ShowEvent::MoviePlayed, kit::AnsiToUtf8(ComboBox3->GetText()));
        return;
    }
    // The RealMedia player gets the text alone, no directory; the cycle is
    // left as it is.
    const kit::WideText source = kit::ToWide(ComboBox3->GetText());
    ShockwaveFlash1->Hide();
    RealAudio1->SetSource(source);
    RealAudio1->DoPlay();
    RealAudio1->SetControls(u"ImageWindow");
    RealAudio1->Show();
    // An empty playlist plays nothing worth a line.
    if (!ComboBox3->GetText().empty()) {
        kit::NoteShow(kit::ShowEvent::MoviePlayed,
                      kit::AnsiToUtf8(ComboBox3->GetText()) + " (clip)");
    }
}

void Tqivdownserver::Button3Click(kit::TObject* /*Sender*/) {
    RealAudio1->DoStop();
    ShockwaveFlash1->StopPlay();
    if (channel::IsFlashName(ComboBox3->GetText())) {
        ShockwaveFlash1->StopPlay();
        ShockwaveFlash1->SetPlaying(false);
        Timer14->SetEnabled(false);
    } else {
        RealAudio1->DoStop();
    }
}

// The cycle goes to the Flash player whatever the item, and wraps at the
// second-last item: the last one is reached only by the user or a download.
void Tqivdownserver::Timer14Timer(kit::TObject* /*Sender*/) {
    Label1->SetCaption(kit::IntToText(ShockwaveFlash1->TotalFrames()) + "....." +
                       kit::IntToText(ShockwaveFlash1->FrameNum()));
    const int count = ComboBox3->Items().Count();
    if (count == 0) {
        Timer14->SetEnabled(false);
        ShockwaveFlash1->SetPlaying(false);
        return;
    }
    if (ShockwaveFlash1->IsPlaying()) return;

    ComboBox3->SetItemIndex(ComboBox3->ItemIndex() + 1);
    if (ComboBox3->ItemIndex() >= count - 1) ComboBox3->SetItemIndex(0);
    ComboBox3->SetText(ComboBox3->Item(ComboBox3->ItemIndex()));
    ShockwaveFlash1->SetPlaying(false);
    ShockwaveFlash1->SetMovie(channel::MoviePath(ComboBox3->Item(ComboBox3->ItemIndex())));
    ShockwaveFlash1->SetFrameNum(1);
    ShockwaveFlash1->SetPlaying(true);
    kit::NoteShow(kit::ShowEvent::MoviePlayed, kit::AnsiToUtf8(ComboBox3->GetText()));
}
