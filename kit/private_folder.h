// The program's private working folder. Files that only pass through (the
// browsers' document saves, the player's copies of movies) live in it: made
// fresh with mode 0700 under an unguessable name, so that no other user can
// read them, make the folder first or plant a link in it, and removed when
// its owner goes (start-up's, at the program's end). A run that crashed
// leaves it behind; the next start removes it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace kit {

class PrivateFolder {
  public:
    // Makes the folder under base (the user's runtime folder, else the
    // temporary folder) with mkdtemp. record_file, in a folder only this
    // user can write, names the folder while it lives: a folder it names
    // from a run that crashed is removed first, if it is still this user's
    // own folder (anything else there is left alone). Make one while holding
    // the one-show lock; without the lock, pass an empty record_file (no
    // record, nothing removed). Null with the complaint in error when the
    // folder cannot be made.
    static std::unique_ptr<PrivateFolder> Make(const std::filesystem::path& base,
                                               const std::filesystem::path& record_file,
                                               std::string& error);
    // One under $TMPDIR (else /tmp), without a record: for a part of the
    // program that runs without start-up (tests).
    static std::unique_ptr<PrivateFolder> MakeTemporary(std::string& error);

    // Removes the folder with everything in it, and its record.
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

  private:
    PrivateFolder(std::filesystem::path path, std::filesystem::path record)
        : path_(std::move(path)), record_(std::move(record)) {}

    std::filesystem::path path_;
    std::filesystem::path record_;
};

}  // namespace kit
