/*
 * Checks where the log file goes on Linux and how its folder is made. LogFilePath is tested on
 * paths alone with made-up environments, while PrepareLogFile works on real temporary folders
 * whose modes are read back. The last two tests look at CurrentInstallEnvironment, which depends
 * on the variables of the running process, so they change these around the call.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "app/install/InstallEnvironment.h"
#include "app/install/LogLocation.h"

namespace {

namespace fs = std::filesystem;

TInstallEnvironment Environment(const char* folder, bool writable, const char* home, const char* stateHome) {
    TInstallEnvironment environment;
    environment.ProgramFolder = folder;
    environment.ProgramFolderWritable = writable;
    environment.Home = home;
    environment.StateHome = stateHome;
    return environment;
}

// A private temporary folder, removed at the end.
class TemporaryFolder {
public:
    TemporaryFolder() {
        // mkdtemp overwrites the X's with the name it chose, so it needs a writable string, and
        // FPath can be set only after the call. The folder it makes has mode 0700.
        std::string pattern = (fs::temp_directory_path() / "raruduz-install-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        FPath = pattern;
    }
    ~TemporaryFolder() {
        // The overload with an error code reports a failure without throwing; an exception leaving
        // a destructor would end the program.
        std::error_code ignored;
        fs::remove_all(FPath, ignored);
    }
    const fs::path& Path() const { return FPath; }
    std::string Folder() const { return FPath.string() + "/"; }

private:
    fs::path FPath;
};

mode_t ModeOf(const fs::path& path) {
    struct stat status {};
    // 0 stands for a path that cannot be read, so a missing folder fails a comparison with 0700.
    if (stat(path.c_str(), &status) != 0) return 0;
    // Keeps the permission bits with setuid, setgid and sticky, and drops the file type.
    return status.st_mode & 07777;
}

}  // namespace

TEST(LogLocation, BesideAWritableProgramOutsideUsrOtherwiseInTheStateFolder) {
    // The program's folder needs both to be writable and to lie outside /usr. Otherwise an
    // absolute StateHome is used, then .local/state in the home folder. A closing slash on either
    // makes no difference: "/home/tech/" and "/home/tech" give the same path.
    const struct {
        TInstallEnvironment environment;
        const char* log;
    } cases[] = {
        {Environment("/opt/station/", true, "/home/tech", ""), "/opt/station/RaruduzUZ.log"},
        {Environment("/opt/station/", false, "/home/tech", ""),
         "/home/tech/.local/state/raruduz/RaruduzUZ.log"},
        {Environment("/usr/bin/", true, "/home/tech", ""), "/home/tech/.local/state/raruduz/RaruduzUZ.log"},
        {Environment("/usr/local/bin/", true, "/home/tech/", ""),
         "/home/tech/.local/state/raruduz/RaruduzUZ.log"},
        {Environment("/usr/", true, "/home/tech", ""), "/home/tech/.local/state/raruduz/RaruduzUZ.log"},
        // Only the folder /usr itself counts, not every name that starts with it.
        {Environment("/usrdata/bin/", true, "/home/tech", ""), "/usrdata/bin/RaruduzUZ.log"},
        {Environment("/usr/bin/", true, "/home/tech", "/var/lib/tech"),
         "/var/lib/tech/raruduz/RaruduzUZ.log"},
        {Environment("/opt/station/", false, "/home/tech", "/srv/state/"),
         "/srv/state/raruduz/RaruduzUZ.log"},
        // A relative XDG_STATE_HOME is not valid and falls back to the home folder's default.
        {Environment("/usr/bin/", true, "/home/tech", "state"),
         "/home/tech/.local/state/raruduz/RaruduzUZ.log"},
        // With no state folder at all the log stays where it was specified; its writes then fail.
        {Environment("/usr/bin/", true, "", ""), "/usr/bin/RaruduzUZ.log"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LogFilePath(c.environment), c.log)
            << c.environment.ProgramFolder << " writable " << c.environment.ProgramFolderWritable << " home "
            << c.environment.Home << " state " << c.environment.StateHome;
    }
}

TEST(LogLocation, TheStateFolderIsCreatedPrivateWithItsParentsEvenUnderAWideUmask) {
    TemporaryFolder home;
    // Under this mask a plain mkdir with 0700 yields 0500, and an ordinary user could not create
    // the next folder inside it. The temporary folder is therefore made before the mask changes.
    const mode_t previous = umask(0277);  // would leave new folders unwritable for their owner
    const std::string log = PrepareLogFile(Environment("/usr/bin/", true, home.Folder().c_str(), ""));
    // The mask belongs to the whole process, so it is put back before anything else runs.
    umask(previous);

    EXPECT_EQ(log, home.Folder() + ".local/state/raruduz/RaruduzUZ.log");
    for (const char* folder : {".local", ".local/state", ".local/state/raruduz"}) {
        EXPECT_EQ(ModeOf(home.Path() / folder), 0700u) << folder;
    }
}

TEST(LogLocation, AnExistingStateFolderKeepsItsModeAndAProgramBesideItsLogCreatesNothing) {
    TemporaryFolder home;
    fs::create_directories(home.Path() / "state");
    // Set explicitly because the mode from create_directories depends on the umask. 0750 differs
    // from the 0700 of new folders, so a changed mode would show.
    chmod((home.Path() / "state").c_str(), 0750);
    PrepareLogFile(Environment("/usr/bin/", true, home.Folder().c_str(), (home.Folder() + "state").c_str()));
    EXPECT_EQ(ModeOf(home.Path() / "state"), 0750u);
    EXPECT_EQ(ModeOf(home.Path() / "state/raruduz"), 0700u);

    TemporaryFolder program;
    // The temporary folder is writable and assumed to lie outside /usr, so the log stays beside
    // the program. The home folder is passed only to show that nothing is created in it.
    EXPECT_EQ(PrepareLogFile(Environment(program.Folder().c_str(), true, home.Folder().c_str(), "")),
              program.Folder() + "RaruduzUZ.log");
    EXPECT_FALSE(fs::exists(home.Path() / ".local"));
}

TEST(LogLocation, TheRunningProcessSeesItsOwnFolderAndTheXdgVariables) {
    setenv("XDG_STATE_HOME", "/srv/state", 1);
    unsetenv("XDG_CONFIG_HOME");
    const TInstallEnvironment environment = CurrentInstallEnvironment();
    unsetenv("XDG_STATE_HOME");

    // /proc/self/exe is a link to the running executable, and canonical resolves it to the real
    // path.
    EXPECT_EQ(environment.ProgramFolder, fs::canonical("/proc/self/exe").parent_path().string() + "/");
    EXPECT_EQ(environment.StateHome, "/srv/state");
    EXPECT_EQ(environment.ConfigHome, "");
    EXPECT_FALSE(environment.Home.empty());
}

TEST(LogLocation, WithoutHomeTheAccountsHomeFolderIsUsed) {
    const char* saved = std::getenv("HOME");
    // Copied because the pointer from getenv may no longer be valid once HOME is unset.
    const std::string home = saved ? saved : "";
    unsetenv("HOME");
    const TInstallEnvironment environment = CurrentInstallEnvironment();
    // Restored before the checks, and only if it was set, so that later tests see the original
    // state.
    if (saved) setenv("HOME", home.c_str(), 1);
    EXPECT_FALSE(environment.Home.empty());
    EXPECT_EQ(environment.Home.front(), '/');
}
