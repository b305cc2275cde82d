#include "channel/movie_cycle.h"

#include "channel/movie_names.h"
#include "kit/show_log.h"

namespace channel {

void MovieCycle::PlayListed() {
    const kit::Text& movie = parts_.movie_list.GetText();
    const bool flash = IsFlashName(movie);
    parts_.clip_player.DoStop();
    parts_.flash_player.StopPlay();
    if (flash) {
        if (!parts_.flash_cycle_timer.Enabled()) parts_.flash_cycle_timer.SetEnabled(true);
        parts_.clip_player.Hide();
        parts_.flash_player.Show();
        parts_.flash_player.SetPlaying(false);
        parts_.flash_player.SetMovie(folder_.PathOf(movie));
        parts_.flash_player.Play();
        parts_.flash_player.SetPlaying(true);
        NoteFlashMovie(movie);
        return;
    }
    // The RealMedia player gets the text alone, no directory; the cycle is
    // left as it is.
    const kit::WideText source = kit::ToWide(movie);
    parts_.flash_player.Hide();
    parts_.clip_player.SetSource(source);
    parts_.clip_player.DoPlay();
    parts_.clip_player.SetControls(u"ImageWindow");
    parts_.clip_player.Show();
    // An empty playlist plays nothing worth a line.
    if (!movie.empty()) {
        kit::NoteShow(kit::ShowEvent::MoviePlayed, kit::AnsiToUtf8(movie) + " (clip)");
    }
}

void MovieCycle::Stop() {
    parts_.clip_player.DoStop();
    parts_.flash_player.StopPlay();
    if (IsFlashName(parts_.movie_list.GetText())) {
        parts_.flash_player.StopPlay();
        parts_.flash_player.SetPlaying(false);
        parts_.flash_cycle_timer.SetEnabled(false);
    } else {
        parts_.clip_player.DoStop();
    }
}

// The cycle goes to the Flash player whatever the item, and wraps at the
// second-last item: the last one is reached only by the user or a download.
void MovieCycle::Step() {
    parts_.frame_readout.SetCaption(kit::IntToText(parts_.flash_player.TotalFrames()) + "....." +
                                    kit::IntToText(parts_.flash_player.FrameNum()));
    kit::TComboBox& list = parts_.movie_list;
    const int count = list.Items().Count();
    if (count == 0) {
        parts_.flash_cycle_timer.SetEnabled(false);
        parts_.flash_player.SetPlaying(false);
        return;
    }
    if (parts_.flash_player.IsPlaying()) return;

    list.SetItemIndex(list.ItemIndex() + 1);
    if (list.ItemIndex() >= count - 1) list.SetItemIndex(0);
    list.SetText(list.Item(list.ItemIndex()));
    parts_.flash_player.SetPlaying(false);
    parts_.flash_player.SetMovie(folder_.PathOf(list.Item(list.ItemIndex())));
    parts_.flash_player.SetFrameNum(1);
    parts_.flash_player.SetPlaying(true);
    NoteFlashMovie(list.GetText());
}

// A movie the player could not load is no movie played: it is logged once
// (until its file changes) and the cycle passes it over at its next tick.
void MovieCycle::NoteFlashMovie(const kit::Text& movie) {
    if (movie.empty()) return;  // the cycle's step past the end: the bare folder
    if (parts_.flash_player.MovieFailed()) {
        unplayable_.Failed(movie);
        return;
    }
    unplayable_.Played(movie);
    kit::NoteShow(kit::ShowEvent::MoviePlayed, kit::AnsiToUtf8(movie));
}

}  // namespace channel
