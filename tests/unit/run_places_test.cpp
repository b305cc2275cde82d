// Where the lock and the private folder's record go: the runtime folder when
// it is the user's own, else the state folder under the home folder; without
// a home folder the show does not start.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "app/run_places.h"
#include "support/scoped_env.h"
#include "support/sim_show.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScopedEnv;

class RunPlaces : public ::testing::Test {
  protected:
    fs::path Dir(const std::string& name, fs::perms perms) {
        const fs::path dir = scratch_.Path() / name;
        fs::create_directories(dir);
        fs::permissions(dir, perms, fs::perm_options::replace);
        return dir;
    }
    testing_support::ScratchDir scratch_;
    fs::path home_ = scratch_.Path() / "home";
    ScopedEnv home_env_{"HOME", home_.string()};
    ScopedEnv state_env_{"XDG_STATE_HOME", nullptr};
    ScopedEnv tmpdir_env_{"TMPDIR", nullptr};
};

TEST_F(RunPlaces, ARuntimeFolderOfTheUsersOwnHoldsTheLockAndTheFolder) {
    const fs::path runtime = Dir("runtime", fs::perms::owner_all);
    ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.string());
    const app::RunPlaces places = app::FindRunPlaces();
    EXPECT_EQ(places.error, "");
    EXPECT_EQ(places.note, "");
    EXPECT_EQ(places.lock_file, runtime / "newstv.lock");
    EXPECT_EQ(places.record_file, runtime / "newstv.folder");
    EXPECT_EQ(places.folder_base, runtime);
}

TEST_F(RunPlaces, WithoutAPrivateRuntimeFolderTheLockGoesUnderTheHomeFolder) {
    const fs::path open_runtime = Dir("open", fs::perms::all);
    const fs::path state = home_ / ".local" / "state" / "newstv";
    struct Case {
        const char* name;
        const char* runtime;  // XDG_RUNTIME_DIR; nullptr: unset
        const char* tmpdir;
        fs::path base;
        std::string note;
    } cases[] = {
        {"unset", nullptr, nullptr, "/tmp", ""},
        {"relative", "run/user", "/var/tmp", "/var/tmp",
         "XDG_RUNTIME_DIR is not an absolute path; the lock goes to the state folder"},
        {"open to others", open_runtime.c_str(), nullptr, "/tmp",
         "XDG_RUNTIME_DIR " + open_runtime.string() +
             " is not a private folder (other users may write there); the lock goes to the "
             "state folder"},
        {"missing", "/no/such/runtime", nullptr, "/tmp",
         "XDG_RUNTIME_DIR /no/such/runtime is not a private folder (No such file or directory); "
         "the lock goes to the state folder"},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_RUNTIME_DIR", c.runtime);
        ScopedEnv tmpdir("TMPDIR", c.tmpdir);
        const app::RunPlaces places = app::FindRunPlaces();
        EXPECT_EQ(places.error, "") << c.name;
        EXPECT_EQ(places.note, c.note) << c.name;
        EXPECT_EQ(places.lock_file, state / "newstv.lock") << c.name;
        EXPECT_EQ(places.record_file, state / "newstv.folder") << c.name;
        EXPECT_EQ(places.folder_base, c.base) << c.name;
        EXPECT_EQ(fs::status(state).permissions() & (fs::perms::group_all | fs::perms::others_all),
                  fs::perms::none)
            << c.name << ": made private";
    }
}

TEST_F(RunPlaces, NoHomeOrAStateFolderOthersMayWriteStopsTheShow) {
    ScopedEnv xdg("XDG_RUNTIME_DIR", nullptr);
    for (const char* home : {static_cast<const char*>(nullptr), "", "relative/home"}) {
        ScopedEnv unset("HOME", home);
        EXPECT_EQ(
            app::FindRunPlaces().error,
            "HOME is not set to a folder (the config file, the show log and the drives live there)")
            << (home ? home : "unset");
    }
    const fs::path shared = Dir("shared-state", fs::perms::all);
    ScopedEnv state("XDG_STATE_HOME", shared.string());
    Dir("shared-state/newstv", fs::perms::all);
    EXPECT_EQ(app::FindRunPlaces().error, "the state folder " + (shared / "newstv").string() +
                                              " is not this user's own (other users may write "
                                              "there)");
}

}  // namespace
