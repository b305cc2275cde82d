// The program's private working folder. Files that only pass through (the
// browsers' document saves, the player's copies of movies) live in it: made
// fresh with mode 0700 under an unguessable name, so that no other user can
// read them, make the folder first or plant a link in it, and removed when
// the program ends. A run that crashed leaves it behind; the next start
// removes it.
#pragma once

#include <filesystem>
#include <string>

namespace kit {

// Makes the folder under base (the user's runtime folder, else the temporary
// folder) with mkdtemp. record_file, in a folder only this user can write,
// names the folder while the program runs: a folder it names from a run that
// crashed is removed first, if it is still this user's own folder (anything
// else there is left alone). Call once, while holding the one-show lock;
// without the lock, pass an empty record_file (no record, nothing removed).
// Returns the complaint, empty when the folder is there.
std::string MakePrivateFolder(const std::filesystem::path& base,
                              const std::filesystem::path& record_file);

// The folder. When start-up made none (tests), one is made under $TMPDIR
// (else /tmp) on first use, without a record. Empty when none can be made.
const std::filesystem::path& PrivateFolder();

// Removes the folder with everything in it, and its record. Done at exit
// too; safe to call more than once.
void RemovePrivateFolder();

}  // namespace kit
