// The movie cycle: the playlist's edit text plays in one of the two players
// ("播"), "停" stops, and the Flash cycle's timer moves the Flash movies on
// when one has ended.
#pragma once

#include <utility>

#include "channel/movie_folder.h"
#include "channel/unplayable_movies.h"
#include "controls/real_audio.h"
#include "controls/shockwave_flash.h"
#include "kit/list_controls.h"
#include "kit/std_controls.h"
#include "kit/timer.h"

namespace channel {

class MovieCycle {
  public:
    // The controls it works on, by role.
    struct Parts {
        kit::TComboBox& movie_list;  // its text: the movie to play
        controls::TShockwaveFlash& flash_player;
        controls::TRealAudio& clip_player;
        kit::TLabel& frame_readout;
        kit::TTimer& flash_cycle_timer;
    };

    // files: the show's, as the folder's movie paths are read.
    MovieCycle(Parts parts, const MovieFolder& folder, kit::Drives files)
        : parts_(parts), folder_(folder), unplayable_(std::move(files)) {}

    // Plays the movie the playlist's text names.
    void PlayListed();
    void Stop();
    // The cycle's tick: the next Flash movie, once the one playing has ended.
    void Step();

  private:
    void NoteFlashMovie(const kit::Text& movie);

    Parts parts_;
    const MovieFolder& folder_;
    UnplayableMovies unplayable_;
};

}  // namespace channel
