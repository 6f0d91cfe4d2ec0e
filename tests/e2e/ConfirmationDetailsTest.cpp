// The confirmation box of a real run with its details unfolded, under private font set-ups in
// which "monospace" is flagged fixed-pitch, is a fixed-pitch face without the flag, or is a
// proportional face, and under the machine's own fonts: on the screen the rows keep one line each
// and their columns line up.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tests/app/run/StationCases.h"
#include "tests/e2e/FontSetUp.h"
#include "tests/e2e/ProgramDriver.h"
#include "tests/e2e/ScreenText.h"

// Names the set-up in the names of the tests.
void PrintTo(TMonospaceFace face, std::ostream* out) {
    *out << FontSetUpName(face);
}

namespace {

constexpr const char* kConfirmation = "Внимание!";
const std::string kRule = "---------------------------\n";

// The details of a box as Ctrl+C copies them: after the caption's and the text's rules.
std::vector<std::string> CopiedDetails(const std::string& copied) {
    std::size_t at = 0;
    for (int rule = 0; rule < 3 && at != std::string::npos; ++rule) {
        at = copied.find(kRule, at);
        if (at != std::string::npos) at += kRule.size();
    }
    std::vector<std::string> lines;
    if (at == std::string::npos) return lines;
    std::istringstream details(copied.substr(at, copied.find(kRule, at) - at));
    for (std::string line; std::getline(details, line);) lines.push_back(line);
    return lines;
}

// The inside of the details view (its viewport), where its rows are drawn.
std::optional<TShownPart> DetailsInside(const std::vector<TShownPart>& parts) {
    const auto view = std::find_if(parts.begin(), parts.end(),
                                   [](const TShownPart& part) { return part.Name == "details"; });
    if (view == parts.end()) return std::nullopt;
    for (const auto& part : parts) {
        if (part.Name == "qt_scrollarea_viewport" && part.X >= view->X && part.Y >= view->Y &&
            part.X + part.Width <= view->X + view->Width && part.Y + part.Height <= view->Y + view->Height)
            return part;
    }
    return std::nullopt;
}

// Runs, unfolds the confirmation's details and checks them on the screen, with the fonts of
// `face`'s set-up, or with the machine's own when there is none.
void ExpectDetailsLinedUp(const std::optional<TMonospaceFace>& face) {
    const std::string setUp = face ? FontSetUpName(*face) : "machine";
    TStationTestDatabase db;
    db.Execute(std::string(kStation) + NumberingCase());
    TProgramDriver P;
    if (face)
        P.Program.SetEnvironment("FONTCONFIG_FILE",
                                 WriteFontConfiguration(P.Program.Folder(), *face).string());
    P.Start();
    P.Fill(db.FilePath(), db.Host(), db.Port(), db.Password());
    P.PressEnterInMainWindow();

    const std::vector<std::string> lines = CopiedDetails(P.BoxText(kConfirmation));
    ASSERT_EQ(lines.size(), 1 + kNumbered.size());
    const auto box = P.X.Find(kConfirmation);
    ASSERT_TRUE(box);
    const auto unfold = P.WaitForPart(kConfirmation, "", "Подробнее…");
    ASSERT_TRUE(unfold) << "no details button reported";
    P.Click(*box, *unfold);

    // The box grows to show the details and draws itself anew.
    ASSERT_TRUE(P.WaitForPart(kConfirmation, "", "Скрыть подробности")) << "the details did not unfold";
    const auto inside = DetailsInside(P.ShownParts(kConfirmation));
    ASSERT_TRUE(inside) << "no details reported";
    EXPECT_EQ(P.ShownOnScreen(*box, kConfirmation, "confirmation-details-" + setUp), "");
    const auto place = P.X.Geometry(*box);
    ASSERT_TRUE(place);
    EXPECT_GE(place->X, 0);
    EXPECT_GE(place->Y, 0);
    EXPECT_LE(place->X + place->Width, 1280);
    EXPECT_LE(place->Y + place->Height, 1024);

    const TRgbImage rows = P.ScreenOf(*box, *inside);
    EXPECT_EQ(TableMisalignment(rows, lines), "") << setUp;
    if (const char* folder = std::getenv("ARTIFACTS_DIR"))
        WritePng(rows, std::filesystem::path(folder) / ("confirmation-details-rows-" + setUp + ".png"));

    ASSERT_TRUE(P.Answer(kConfirmation, "Escape"));
    EXPECT_TRUE(db.Query(kRestoredRows).empty());
    EXPECT_EQ(P.Close(), 0) << P.Program.Output();
}

class ConfirmationDetailsTest : public testing::TestWithParam<TMonospaceFace> {};

}  // namespace

TEST_P(ConfirmationDetailsTest, TheUnfoldedRowsKeepOneLineEachAndTheirColumnsLineUpOnTheScreen) {
    ExpectDetailsLinedUp(GetParam());
}

// Whatever fonts this machine has, the columns line up as well.
TEST(ConfirmationDetailsOnTheMachinesFonts, TheUnfoldedRowsKeepOneLineEachAndTheirColumnsLineUpOnTheScreen) {
    ExpectDetailsLinedUp(std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(FontSetUps, ConfirmationDetailsTest,
                         testing::Values(TMonospaceFace::FlaggedFixedPitch,
                                         TMonospaceFace::UnflaggedFixedPitch, TMonospaceFace::Proportional),
                         [](const testing::TestParamInfo<TMonospaceFace>& info) {
                             std::string name = FontSetUpName(info.param);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });
