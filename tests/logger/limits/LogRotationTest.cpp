/*
 * Checks how a full log is renamed to suffix 000 while the numbered files before it each move up
 * by one. Every file starts with a 12-byte label made by Content from its original suffix, and
 * Suffixes reads those labels back by current suffix, so comparing two maps shows where each file
 * went. RotateWith overwrites the log beyond the trigger and logs one line, and that same call
 * does the rotation. The log is therefore absent until the next line is logged.
 */
#include <map>
#include <set>
#include <string>
#include <vector>

#include "LimitsTestSupport.h"
#include "platform/files/FileSystem.h"

namespace {

// The trigger is the limit plus a third: 600 + 200 = 800.
constexpr std::int64_t kMaxSize = 600;  // rotation above 800 bytes

class LogRotationTest : public LoggerUnitTest {
protected:
    // A logger that rotates, on `name` in its own folder under the scratch folder.
    std::unique_ptr<TQLXLogger> RotatingLogger(const std::string& folder, const std::string& name) {
        // The folder has to exist before anything is written into it; giving each logger its own
        // keeps the files of one case out of the listing of the next.
        MakeFolder(InFolder(folder));
        auto logger = std::make_unique<TQLXLogger>(InFolder(folder + PathDelim + name));
        logger->FTrimInPlace = false;
        logger->FMaxSize = kMaxSize;
        return logger;
    }
    // Fills the log beyond the trigger with `content` and writes the line that rotates it.
    static void RotateWith(TQLXLogger& logger, const std::string& content) {
        // The 850 filler bytes pass the trigger of 800 by themselves, so the rotation does not
        // depend on the length of content. The label stands in front because Suffixes reads just
        // the first bytes.
        WriteBytes(logger.FileName(), content + Filler(850, 'L'));
        logger.Log("rotating", lkPlain);
    }
};

// Names after the log's name, mapped to the content of each file in the folder (the log itself under "").
std::map<std::string, std::string> Suffixes(const std::string& logName) {
    const std::string folder = ExtractFilePath(logName);
    const std::string base = ExtractFileName(logName);
    std::map<std::string, std::string> files;
    for (const std::string& entry : FolderEntries(folder)) {
        // An entry that merely begins with the log's name is listed too, so files that rotation
        // must leave alone show up in the comparison. Folders are skipped.
        if (entry.compare(0, base.size(), base) == 0 && FileExists(folder + entry))
            files[entry.substr(base.size())] = ReadBytes(folder + entry).substr(0, 12);
    }
    return files;
}

std::string Content(const std::string& suffix) {
    // Padding and cutting give exactly 12 bytes, as many as Suffixes reads: "007" becomes "file
    // 007" and four spaces. A suffix of more than seven characters loses its end, so labels differ
    // only if the first seven do.
    return ("file " + suffix + "       ").substr(0, 12);
}

struct RotationCase {
    const char* name;
    std::vector<std::string> numbered;  // suffixes of the files before the rotation
    int maxFiles;
    std::map<std::string, std::string> after;  // suffix -> suffix it came from ("" for the log)
};

std::vector<std::string> Range(int from, int to) {
    std::vector<std::string> suffixes;
    for (int n = from; n <= to; ++n) suffixes.push_back(NumberedName(n));
    return suffixes;
}

TEST_F(LogRotationTest, NumberedFilesMoveUpAndTheLogBecomesZero) {
    auto shifted = [](int from, int to) {
        // The log itself, labelled with the empty suffix, becomes 000; file n becomes n + 1, so
        // shifted(0, 1) maps 000 to "", 001 to "000" and 002 to "001".
        std::map<std::string, std::string> after{{"000", ""}};
        for (int n = from; n <= to; ++n) after[NumberedName(n + 1)] = NumberedName(n);
        return after;
    };
    // Suffixes that do not count as numbers: each file must keep both its name and its content.
    const std::map<std::string, std::string> notNumbered{
        {"_512_740", "_512_740"}, {"X", "X"},  {"-1", "-1"}, {".1", ".1"},
        {"A.12345", "A.12345"},   {"+5", "+5"}};
    std::map<std::string, std::string> withOthers = notNumbered;
    withOthers.insert({{"000", ""}, {"005", "004"}});
    // A limit of 10 leaves eleven numbered files, the new 000 and ten older ones: from 000 to 010,
    // the old 010 is deleted and 009 takes its name. The limit counts files and not numbers, so
    // 004 survives a limit of 1 as 005. Zero or less deletes nothing. Moved numbers are padded to
    // three digits, 7 to 008, and may grow to four, 999 to 1000.
    const RotationCase cases[] = {
        {"no numbered files", {}, 10, {{"000", ""}}},
        {"000 to 009 with 10 kept", Range(0, 9), 10, shifted(0, 9)},
        {"000 to 010 with 10 kept", Range(0, 10), 10, shifted(0, 9)},
        {"none deleted with 0", Range(0, 11), 0, shifted(0, 11)},
        {"none deleted below 0", Range(0, 3), -1, shifted(0, 3)},
        {"unpadded number and 999", {"7", "999"}, 10, {{"000", ""}, {"008", "7"}, {"1000", "999"}}},
        {"entries that are no numbered files",
         {"004", "_512_740", "X", "-1", ".1", "A.12345", "+5"},
         1,
         withOthers},
    };
    int index = 0;
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto logger = RotatingLogger("case" + std::to_string(index++), "rot.log");
        for (const std::string& suffix : c.numbered) WriteBytes(logger->FileName() + suffix, Content(suffix));
        logger->FMaxFiles = c.maxFiles;
        RotateWith(*logger, Content(""));

        std::map<std::string, std::string> expected;
        for (const auto& [suffix, from] : c.after) expected[suffix] = Content(from);
        // The expected map has no empty suffix, so this also fails if the log is still there under
        // its own name.
        EXPECT_EQ(Suffixes(logger->FileName()), expected);
        EXPECT_FALSE(FileExists(ErrorsLog()));
    }
}

TEST_F(LogRotationTest, NextLineCreatesTheLogAnew) {
    auto logger = RotatingLogger("next", "rot.log");
    RotateWith(*logger, Content(""));
    ASSERT_FALSE(FileExists(logger->FileName()));
    logger->Log("first line of the new log", lkInfo);
    const auto lines = SplitCrLf(ReadBytes(logger->FileName()));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("first line of the new log"), std::string::npos);
}

TEST_F(LogRotationTest, NameWithoutExtensionRotatesEveryTime) {
    auto logger = RotatingLogger("noext", "journal");
    // Each call creates the log again after the previous rotation took it away, so "first" moves
    // from 000 through 001 to 002.
    RotateWith(*logger, Content("first"));
    RotateWith(*logger, Content("second"));
    RotateWith(*logger, Content("third"));
    const std::map<std::string, std::string> expected{
        {"000", Content("third")}, {"001", Content("second")}, {"002", Content("first")}};
    EXPECT_EQ(Suffixes(logger->FileName()), expected);
    EXPECT_FALSE(FileExists(ErrorsLog()));
}

TEST_F(LogRotationTest, RefusedRenameIsReportedAndOverwritesNothing) {
    auto logger = RotatingLogger("clash", "rot.log");
    // Two files with the number 7 both want the name 008.
    WriteBytes(logger->FileName() + "7", Content("7"));
    WriteBytes(logger->FileName() + "007", Content("007"));
    RotateWith(*logger, Content(""));

    const auto files = Suffixes(logger->FileName());
    // Which of the two files gets 008 is left open, and so is the name of the other; only the
    // contents are compared, and a multiset would show a lost or doubled one.
    std::multiset<std::string> contents;
    for (const auto& [suffix, content] : files) contents.insert(content);
    EXPECT_EQ(contents, (std::multiset<std::string>{Content(""), Content("7"), Content("007")}));
    EXPECT_EQ(files.at("000"), Content(""));
    EXPECT_EQ(files.count("008"), 1u);

    const auto reports = SplitCrLf(ReadBytes(ErrorsLog()));
    // One refused rename gives one report, and the log still reached 000 in spite of it.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("(fmOpenReadWrite-OK;ProcessFile...)"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("Cannot rename file"), std::string::npos) << reports[0];
    logger->Log("goes on", lkPlain);
    EXPECT_TRUE(FileExists(logger->FileName()));
}

}  // namespace
