// Playback: "播" plays the playlist's edit text in one of the two players,
// "停" stops, and the Flash cycle's timer moves the Flash movies on when one has ended.
#include "channel/movie_names.h"
#include "channel/qivdownserver.h"
#include "kit/show_log.h"

void Tqivdownserver::Button2Click(kit::TObject* /*Sender*/) {
    PlayListedMovie();
}

void Tqivdownserver::PlayListedMovie() {
    const kit::Text& movie = movie_list().GetText();
    const bool flash = channel::IsFlashName(movie);
    clip_player().DoStop();
    flash_player().StopPlay();
    if (flash) {
        if (!flash_cycle_timer().Enabled()) flash_cycle_timer().SetEnabled(true);
        clip_player().Hide();
        flash_player().Show();
        flash_player().SetPlaying(false);
        flash_player().SetMovie(folder_.PathOf(movie));
        flash_player().Play();
        flash_player().SetPlaying(true);
        NoteFlashMovie(movie);
        return;
    }
    // The RealMedia player gets the text alone, no directory; the cycle is
    // left as it is.
    const kit::WideText source = kit::ToWide(movie);
    flash_player().Hide();
    clip_player().SetSource(source);
    clip_player().DoPlay();
    clip_player().SetControls(u"ImageWindow");
    clip_player().Show();
    // An empty playlist plays nothing worth a line.
    if (!movie.empty()) {
        kit::NoteShow(kit::ShowEvent::MoviePlayed, kit::AnsiToUtf8(movie) + " (clip)");
    }
}

void Tqivdownserver::Button3Click(kit::TObject* /*Sender*/) {
    StopPlayback();
}

void Tqivdownserver::StopPlayback() {
    clip_player().DoStop();
    flash_player().StopPlay();
    if (channel::IsFlashName(movie_list().GetText())) {
        flash_player().StopPlay();
        flash_player().SetPlaying(false);
        flash_cycle_timer().SetEnabled(false);
    } else {
        clip_player().DoStop();
    }
}

void Tqivdownserver::Timer14Timer(kit::TObject* /*Sender*/) {
    StepFlashCycle();
}

// The cycle goes to the Flash player whatever the item, and wraps at the
// second-last item: the last one is reached only by the user or a download.
void Tqivdownserver::StepFlashCycle() {
    frame_readout().SetCaption(kit::IntToText(flash_player().TotalFrames()) + "....." +
                               kit::IntToText(flash_player().FrameNum()));
    kit::TComboBox& list = movie_list();
    const int count = list.Items().Count();
    if (count == 0) {
        flash_cycle_timer().SetEnabled(false);
        flash_player().SetPlaying(false);
        return;
    }
    if (flash_player().IsPlaying()) return;

    list.SetItemIndex(list.ItemIndex() + 1);
    if (list.ItemIndex() >= count - 1) list.SetItemIndex(0);
    list.SetText(list.Item(list.ItemIndex()));
    flash_player().SetPlaying(false);
    flash_player().SetMovie(folder_.PathOf(list.Item(list.ItemIndex())));
    flash_player().SetFrameNum(1);
    flash_player().SetPlaying(true);
    NoteFlashMovie(list.GetText());
}

// A movie the player could not load is no movie played: it is logged once
// (until its file changes) and the cycle passes it over at its next tick.
void Tqivdownserver::NoteFlashMovie(const kit::Text& movie) {
    if (movie.empty()) return;  // the cycle's step past the end: the bare folder
    if (flash_player().MovieFailed()) {
        unplayable_.Failed(movie);
        return;
    }
    unplayable_.Played(movie);
    kit::NoteShow(kit::ShowEvent::MoviePlayed, kit::AnsiToUtf8(movie));
}
