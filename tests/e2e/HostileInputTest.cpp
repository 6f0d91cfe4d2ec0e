// Hostile contents typed into the boxes of the real program: every case ends with a readable
// box that the screen shows as the program drew it (an error box, but for an empty host, which
// the client library reads as this computer), nothing is committed, the program takes the next
// click, and no password reaches the log.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/app/run/StationCases.h"
#include "tests/e2e/ProgramDriver.h"
#include "tests/e2e/ScreenText.h"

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

std::size_t LongestWord(const std::string& text) {
    std::size_t longest = 0, word = 0;
    for (const char c : text) {
        word = (c == ' ' || c == '\n') ? 0 : word + 1;
        longest = std::max(longest, word);
    }
    return longest;
}

// The text of the box titled `title` is drawn in several rows when it holds a word too long for
// one, and no row reaches the box's right edge.
void ExpectTextWrappedInside(TProgramDriver& P, std::uint32_t box, const std::string& title,
                             const std::string& text) {
    const auto parts = P.ShownParts(title);
    const auto part =
        std::find_if(parts.begin(), parts.end(), [](const TShownPart& p) { return p.Name == "text"; });
    ASSERT_NE(part, parts.end()) << "the box reports no text";
    const auto place = P.X.Geometry(box);
    ASSERT_TRUE(place);
    EXPECT_LE(part->X + part->Width, place->Width);
    const TRgbImage shown = P.ScreenOf(box, *part);
    const auto rows = InkRows(shown);
    EXPECT_FALSE(rows.empty()) << "no text on the screen";
    if (LongestWord(text) > 200) {
        EXPECT_GE(rows.size(), 2u) << "a word of " << LongestWord(text) << " characters on one row";
    }
    // The last pixels of the box, right of the text, hold no ink.
    const TRgbImage edge =
        P.ScreenOf(box, TShownPart{"", "", place->Width - 4, part->Y, 4, part->Height, ""});
    EXPECT_TRUE(InkRows(edge).empty()) << "text reaches the box's right edge";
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
        {"a path of 300 characters without a blank", "/srv/" + std::string(291, 'a') + ".fdb", host, port,
         password},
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
        ExpectTextWrappedInside(P, *box, c.box, text);
        // Ctrl+C gives the whole text, however long.
        EXPECT_NE(P.BoxText(c.box).find("\n" + text + "\n"), std::string::npos) << text.substr(0, 200);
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
