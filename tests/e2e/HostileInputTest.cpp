// Hostile contents typed into the boxes of the real program: every case ends with a readable
// box that the screen shows as the program drew it (an error box, but for an empty host, which
// the client library reads as this computer), nothing is committed, the program takes the next
// click, and no password reaches the log.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/app/run/StationCases.h"
#include "tests/e2e/ProgramDriver.h"

namespace {

struct THostileCase {
    std::string name, file, host, port, password;
    const char* box = kErrorTitle;
};

std::string Long(char letter) {
    return std::string(10000, letter);
}

// A file the server can open that is no database.
std::filesystem::path NotADatabase() {
    const std::filesystem::path path =
        std::filesystem::path(std::getenv("FB_TEST_DBDIR")) / "not-a-database.fdb";
    std::ofstream(path) << "These are not the pages of a database.\n";
    std::filesystem::permissions(path, std::filesystem::perms::all, std::filesystem::perm_options::add);
    return path;
}

bool Contains(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& line : lines) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

TEST(HostileInputTest, EachCaseEndsInAReadableErrorBoxAndTheProgramTakesTheNextClick) {
    TStationTestDatabase db;
    db.Execute(std::string(kStation) + NumberingCase());
    const std::string file = db.FilePath(), host = db.Host(), port = db.Port(), password = db.Password();
    const std::string quotedPassword = "Пароль \"с\" 'кавычками'";
    const std::vector<THostileCase> cases = {
        {"empty host", file, "", port, password, "Внимание!"},
        {"host with spaces", file, "local host", port, password},
        {"10,000 characters in each box", Long('f'), Long('h'), Long('9'), Long('p')},
        {"port abc", file, host, "abc", password},
        {"port 0", file, host, "0", password},
        {"port 70000", file, host, "70000", password},
        {"port -1", file, host, "-1", password},
        {"Cyrillic and quotes in the file name", "/tmp/База \"данных\" 'станции'.fdb", host, port, password},
        {"Cyrillic and quotes in the password", file, host, port, quotedPassword},
        {"a file that is no database", NotADatabase().string(), host, port, password},
        {"a folder", std::getenv("FB_TEST_DBDIR"), host, port, password},
    };
    const TTextRows before = db.Query(kRestoredRows);

    TProgramDriver P;
    P.Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        P.Fill(c.file, c.host, c.port, c.password);
        P.PressEnterInMainWindow();
        const auto box = P.X.WaitFor(c.box, 120s);
        ASSERT_TRUE(box) << "no box " << c.box;
        EXPECT_EQ(P.ShownOnScreen(*box, c.box, "hostile-input-" + std::to_string(&c - cases.data())), "");
        const std::string text = P.DrawnText(c.box);
        EXPECT_FALSE(text.empty());
        // Readable: the whole box lies on the screen.
        const auto place = P.X.Geometry(*box);
        ASSERT_TRUE(place);
        EXPECT_GE(place->X, 0);
        EXPECT_GE(place->Y, 0);
        EXPECT_LE(place->X + place->Width, 1280) << text.substr(0, 200);
        EXPECT_LE(place->Y + place->Height, 1024) << text.substr(0, 200);
        // Escape answers an error box as its one button does, and declines a commit.
        ASSERT_TRUE(P.Answer(c.box, "Escape"));
    }
    // The next click with good values works as ever.
    P.Fill(file, host, port, password);
    P.PressEnterInMainWindow();
    ASSERT_TRUE(P.Answer("Внимание!", "Escape"));

    EXPECT_EQ(db.Query(kRestoredRows), before);
    EXPECT_EQ(P.Close(), 0) << P.Program.Output();
    const auto log = P.Program.LogLines();
    for (const std::string& secret : {password, quotedPassword, std::string(100, 'p')}) {
        EXPECT_FALSE(Contains(log, secret)) << "a password reached the log";
    }
}

}  // namespace
