// The errors writer's file lies in the temporary folder, which every user shares on Linux: a file
// there that another user may have made, or may write, is never used.

#include <string>

#include "logger/QLXLogger.h"
#include "platform/files/FileSystem.h"
#include "tests/logger/core/LogErrorsFile.h"
#include "tests/logger/core/PlantedEntries.h"

namespace {

// A way of planting an entry, with the name that becomes the last part of the test's name.
struct TPlantedCase {
    const char* name;
    TPlanted planted;
};

// gtest finds this operator through the namespace of the type and prints a failing case by its
// name; without it the parameter would appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const TPlantedCase& c) {
    return out << c.name;
}

// The names are used in test names, so they must be unique and hold just letters, digits and
// underscores.
const TPlantedCase kPlantedCases[] = {
    {"EveryoneMayWrite", TPlanted::EveryoneMayWrite},
    {"GroupMayWrite", TPlanted::GroupMayWrite},
    {"OtherUsersFile", TPlanted::OtherUsersFile},
    {"LinkToAnOwnFile", TPlanted::LinkToAnOwnFile},
    {"Folder", TPlanted::Folder},
    {"SecondName", TPlanted::SecondName},
    {"OpenToEverybody", TPlanted::OpenToEverybody},
};

// What lies at a name: a folder, or a file's bytes (through a link, its target's).
std::string Snapshot(const std::string& name) {
    // The folder is asked for first, because a folder has no bytes to read.
    return DirectoryExists(name) ? "<folder>" : ReadBytes(name);
}

class LogErrorsFilePlantedTest : public LogErrorsFileTest,
                                 public testing::WithParamInterface<TPlantedCase> {};

TEST_P(LogErrorsFilePlantedTest, ReportsGoToTheUsersOwnFileBesideIt) {
    std::string why;
    // Plant returns false and gives the reason in why where the system cannot make such an entry;
    // the case is then skipped, not failed.
    if (!Plant(ErrorsLog(), GetParam().planted, kPlantedContent, why)) GTEST_SKIP() << why;
    const std::string planted = Snapshot(ErrorsLog());
    // The fixture has started the unit already, so the choice has to be made anew with the planted
    // entry in place.
    RestartUnit();
    EXPECT_EQ(ErrorsWriter->FileName(), OwnErrorsLog());
    FailALine();
    // Compared with the snapshot taken before the restart, so a report written to the planted
    // entry, or through it, would show here.
    EXPECT_EQ(Snapshot(ErrorsLog()), planted);
    EXPECT_EQ(SplitCrLf(ReadBytes(OwnErrorsLog())).size(), 1u);
}

TEST_P(LogErrorsFilePlantedTest, ReportsGoNowhereWhenTheUsersOwnNameIsTakenToo) {
    std::string why;
    // A folder under the shared name forces the choice on to the user's own name, which is the one
    // that the case then takes.
    ASSERT_TRUE(Plant(ErrorsLog(), TPlanted::Folder, "", why));
    if (!Plant(OwnErrorsLog(), GetParam().planted, kPlantedContent, why)) GTEST_SKIP() << why;
    const std::string planted = Snapshot(OwnErrorsLog());
    RestartUnit();
    // An empty name means that the writer has no file; the failing line below must still pass
    // quietly and leave both entries as they were.
    EXPECT_EQ(ErrorsWriter->FileName(), "");
    FailALine();
    EXPECT_TRUE(DirectoryExists(ErrorsLog()));
    EXPECT_EQ(Snapshot(OwnErrorsLog()), planted);
}

INSTANTIATE_TEST_SUITE_P(Planted, LogErrorsFilePlantedTest, testing::ValuesIn(kPlantedCases),
                         [](const testing::TestParamInfo<TPlantedCase>& info) { return info.param.name; });

TEST_F(LogErrorsFileTest, OwnFileOthersMayReadIsMadeTheUsersAloneAndUsed) {
    if (!PlantReadableByOthers(ErrorsLog(), kPlantedContent))
        GTEST_SKIP()
            << "the system does not keep a file's rights as given (Wine keeps only what Unix modes can say)";
    RestartUnit();
    EXPECT_EQ(ErrorsWriter->FileName(), ErrorsLog());
    FailALine();
    EXPECT_FALSE(OthersHaveRights(ErrorsLog()));
    const auto lines = SplitCrLf(ReadBytes(ErrorsLog()));
    // The planted line stays first and the report follows it, so the file is appended to and not
    // made anew.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "planted");
}

}  // namespace
