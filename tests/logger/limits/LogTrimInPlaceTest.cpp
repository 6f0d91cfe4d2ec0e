/*
 * Checks which bytes survive when a log over its limit is cut at the front within the same file,
 * and what happens when the temporary copy cannot do its work. Most tests craft a log whose size,
 * with the line that Log appends, is known to the byte, then compare the result with a suffix of
 * that content. The last one drives the copying class directly: TakeFrom saves the tail, and
 * RefillInto must then fail on a log opened for reading.
 */
#include <filesystem>
#include <string>

#include "LimitsTestSupport.h"
#include "logger/detail/LogTrimHead.h"
#include "platform/files/FileStream.h"
#include "platform/files/FileSystem.h"
#include "tests/logger/limits/LogTrimInPlaceFixture.h"
#include "tests/support/system/Utf8Path.h"

namespace {

// Expected: the whole content from `keepFrom` on; npos: nothing cut.
struct TrimCase {
    const char* name;
    std::string head;  // the crafted log before the line that Log appends
    std::size_t keepFrom;
};

TEST_F(LogTrimInPlaceTest, KeepsTheNewestBytesFromTheNearestLineStart) {
    // The appended line counts towards the size, so the heads below are made shorter by its
    // measured length.
    const std::size_t line = LineLen();
    const std::size_t p0 = kFinalSize - kMaxSize;  // first byte of the newest kMaxSize bytes
    // With P0 at 400, the search goes back from there for a line break. Totals of 801 and 855 pass
    // the trigger of 800 but not the cutting limit, so nothing goes. When CR is byte 399 and LF
    // byte 400, the cut falls between them and the kept part starts with LF. A break ending at
    // 145, which is 400 % 255, is not found, so the cut is at 400 in mid-line. In the last case
    // the break before 300 is found, and 700 bytes stay, more than the limit.
    const TrimCase cases[] = {
        {"one byte over the trigger", Filler(kMaxSize + kMaxSize / 3 + 1 - line, 'a'), std::string::npos},
        {"255 bytes over the limit", Filler(kMaxSize + 255 - line, 'a'), std::string::npos},
        {"LF just before P0", Filler(p0, 'a') + Filler(kFinalSize - p0 - line, 'b'), p0},
        {"CR LF split at P0", Filler(p0 + 1, 'a') + Filler(kFinalSize - p0 - 1 - line, 'b'), p0},
        // Blocks end at P0, P0 - 255, ...: the first P0 % 255 bytes are never searched.
        {"break only in the unsearched first bytes",
         std::string(p0 % 255 - 2, 'z') + "\r\n" + std::string(kFinalSize - p0 % 255 - line, 'z'), p0},
        {"newest line longer than the limit",
         Filler(300, 'a') + std::string(kFinalSize - 300 - 2 - line, 'L') + "\r\n", 300},
    };
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = CraftAndLog(c.head);
        const std::string after = ReadBytes(logName_);
        ASSERT_GE(after.size(), line);
        // The appended line carries a time stamp that the test cannot foresee, so it is taken from
        // the end of the result; the content before it is compared in full.
        const std::string full = before + after.substr(after.size() - line);
        // Guards the arithmetic of the cases: a head of the wrong size would move P0 and make
        // keepFrom meaningless.
        ASSERT_TRUE(c.keepFrom == std::string::npos || full.size() == kFinalSize);
        EXPECT_EQ(after, c.keepFrom == std::string::npos ? full : full.substr(c.keepFrom));
        EXPECT_FALSE(FileExists(detail::TrimTempFileName(logName_)));
    }
}

TEST_F(LogTrimInPlaceTest, LeftoverTemporaryFileIsReplacedAndRemoved) {
    const std::size_t line = LineLen();
    const std::size_t p0 = kFinalSize - kMaxSize;
    const std::string temp = detail::TrimTempFileName(logName_);
    // Longer than the tail to be saved, so stale bytes would show in the log if the old file were
    // not emptied first.
    WriteBytes(temp, std::string(5000, 'T'));
    const std::string before = CraftAndLog(Filler(p0, 'a') + Filler(kFinalSize - p0 - line, 'b'));
    const std::string after = ReadBytes(logName_);
    EXPECT_EQ(after.size(), static_cast<std::size_t>(kMaxSize));
    EXPECT_EQ(after.substr(0, after.size() - line), before.substr(p0));
    EXPECT_FALSE(FileExists(temp));
    // The whole listing also catches leftovers under other names, such as the probe file of
    // LineLength.
    EXPECT_EQ(FolderEntries(InFolder("")), (std::vector<std::string>{"tmp", "trim.log"}));
}

TEST_F(LogTrimInPlaceTest, TemporaryFileThatCannotBeCreatedIsReportedAndTheNextWriteGoesOn) {
    const std::size_t line = LineLen();
    const std::string temp = detail::TrimTempFileName(logName_);
    ASSERT_TRUE(MakeFolder(temp));  // a folder in the way of the temporary file
    const std::string before = CraftAndLog(Filler(kFinalSize - line, 'a'));
    EXPECT_EQ(ReadBytes(logName_).size(), kFinalSize);  // the log is whole
    const auto reports = SplitCrLf(ReadBytes(ErrorsLog()));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("(fmOpenReadWrite-OK;ProcessFile...)"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find(temp), std::string::npos) << reports[0];

    std::filesystem::remove(Utf8Path(temp));
    logger_.Log(kMessage, lkPlain);
    // With the obstacle gone, the next line trims. The cut lies at most one block of 255 bytes
    // before the newest 600, hence the bound of 855.
    EXPECT_LE(ReadBytes(logName_).size(), static_cast<std::size_t>(kMaxSize + 255));
}

TEST_F(LogTrimInPlaceTest, RefillThatFailsKeepsTheRetainedContentAndNamesIt) {
    const std::string content = Filler(kFinalSize, 'a') + "retained tail\r\n";
    WriteBytes(logName_, content);
    TFileStream readOnlyLog(logName_, fmOpenRead | fmShareDenyNone);  // refuses the refill
    std::string message;
    {
        // The copy is destroyed at the end of this block, before the checks, so the kept file has
        // to outlast it.
        detail::TLogTrimCopy copy(logName_);
        copy.TakeFrom(readOnlyLog, kFinalSize);
        try {
            copy.RefillInto(readOnlyLog);
        } catch (const Exception& failure) {
            message = failure.Message();
        }
    }
    const std::size_t named = message.find(detail::TrimTempFileName(logName_) + "_");
    ASSERT_NE(named, std::string::npos) << message;
    // The name runs up to the closing quote in the message; reading that file proves that the
    // message leads to the saved tail.
    const std::string kept = message.substr(named, message.find('"', named) - named);
    EXPECT_EQ(ReadBytes(kept), "retained tail\r\n");
    EXPECT_FALSE(FileExists(detail::TrimTempFileName(logName_)));
}

}  // namespace
