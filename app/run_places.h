// Where the running show keeps what belongs to one run: the one-show lock,
// the record of its private folder (kit/private_folder.h) and the folder the
// private folder is made in. All three are out of other users' reach: the
// lock and the record in the user's runtime folder, or without one in the
// show's state folder under the home folder; the private folder in the
// runtime folder, or under an unguessable name in the temporary folder.
#pragma once

#include <filesystem>
#include <string>

namespace app {

struct RunPlaces {
    std::filesystem::path lock_file;    // the one-show lock
    std::filesystem::path record_file;  // names the private folder of the running show
    std::filesystem::path folder_base;  // where the private folder is made
    std::string note;   // a line for stderr when XDG_RUNTIME_DIR was passed over, and why
    std::string error;  // one line: the show cannot run (HOME unset, a folder not private)
};

// From the environment: HOME, XDG_RUNTIME_DIR, XDG_STATE_HOME, TMPDIR. The
// runtime folder serves when it is a folder of this user that no one else
// may write to (the system makes it with mode 0700); else the lock and record
// go to $XDG_STATE_HOME/newstv (~/.local/state/newstv), made with mode 0700
// when missing and refused when another user could write there.
RunPlaces FindRunPlaces();

// The home folder from HOME; empty when HOME is unset, empty or relative.
std::filesystem::path HomeFolder();

}  // namespace app
