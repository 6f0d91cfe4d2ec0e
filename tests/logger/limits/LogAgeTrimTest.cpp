#include <cmath>
#include <string>
#include <vector>

#include "LimitsTestSupport.h"
#include "platform/datetime/DateTime.h"
#include "platform/files/FileSystem.h"

namespace {

constexpr double kNoStamp = -1;  // an age that stands for a line without a time stamp

// A log crafted line by line, remembering where each line starts.
struct CraftedLog {
    std::string pattern = "dd/mm/yyyy hh:nn:ss.zzz";  // of the time stamps
    std::string bytes;
    std::vector<std::size_t> starts;

    // One line `ageHours` old (or without a stamp), optionally behind the marker of kind lkInfo.
    void Add(double ageHours, bool marker = false) {
        starts.push_back(bytes.size());
        if (marker) bytes += "+ ";
        const std::string text = " line " + std::to_string(starts.size()) + " of the crafted log\r\n";
        if (ageHours == kNoStamp) {
            bytes += "no time stamp on this" + text;
        } else {
            bytes += FormatDateTime(pattern, Now() - ageHours / 24, LogFormatSettings) + text;
        }
    }
    // Lines of the same age until the log holds more than `size` bytes.
    void FillTo(std::size_t size, double ageHours, bool marker = false) {
        while (bytes.size() <= size) Add(ageHours, marker);
    }
};

class LogAgeTrimTest : public LoggerUnitTest {
protected:
    std::string logName_ = InFolder("age.log");
    TQLXLogger logger_{logName_};

    void SetUp() override {
        LoggerUnitTest::SetUp();
        logger_.FMaxSize = 0;
        logger_.FKeepDays = 1;
        logger_.FShowKindTag = false;
    }
    // Writes the crafted log and logs one line.
    void WriteAndLog(const CraftedLog& crafted) {
        WriteBytes(logName_, crafted.bytes);
        logger_.Log(kMessage, lkPlain);
    }
    // Checks that the log holds `crafted` from offset `from` on, followed by the line just written.
    void ExpectKeptFrom(const CraftedLog& crafted, std::size_t from) {
        const std::string after = ReadBytes(logName_);
        const std::size_t line = LineLength(logger_, InFolder(""), kMessage);
        ASSERT_EQ(after.size(), crafted.bytes.size() - from + line);
        EXPECT_EQ(after.substr(0, after.size() - line), crafted.bytes.substr(from));
        EXPECT_NE(after.find(kMessage, after.size() - line), std::string::npos);
    }
    const std::string kMessage = "the line just written";
};

struct AgeCase {
    const char* name;
    std::vector<double> agesHours;  // the first lines; young lines follow beyond 40000 bytes
    bool markers;
    int firstKept;  // index of the line the log begins with afterwards; -1: nothing cut
};

TEST_F(LogAgeTrimTest, CutsBackToTheFirstLineYoungerThanTheLimit) {
    const AgeCase cases[] = {
        {"head 1 day 7 hours old", {72, 31, 30, 26, 12}, false, -1},
        {"head 1 day 9 hours old", {72, 33, 30, 26, 12}, false, 4},
        {"lines behind markers", {72, 33, 30, 26, 12}, true, 4},
        {"first line never examined", {240, 1, 40, 12}, false, -1},
        {"no convertible stamp", {kNoStamp, kNoStamp, kNoStamp, kNoStamp}, false, -1},
    };
    for (const AgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        CraftedLog crafted;
        for (double age : c.agesHours) crafted.Add(age, c.markers);
        crafted.FillTo(40000, c.agesHours.back() == kNoStamp ? kNoStamp : 1, c.markers);
        logger_.FLastAgeCheck = 0;
        WriteAndLog(crafted);
        ExpectKeptFrom(crafted, c.firstKept < 0 ? 0 : crafted.starts[c.firstKept]);
        EXPECT_NEAR(logger_.FLastAgeCheck, Now(), 1.0 / SecsPerDay);  // set after every scan
    }
}

// A log whose head is old enough to be cut back to line 4.
CraftedLog CuttableLog(std::size_t size) {
    CraftedLog crafted;
    for (double age : {72, 40, 30, 26, 12}) crafted.Add(age);
    crafted.FillTo(size, 1);
    return crafted;
}

TEST_F(LogAgeTrimTest, OpeningTestsLeaveTheLogAndTheLastCheckAlone) {
    struct Case {
        const char* name;
        double keepDays;
        std::size_t size;
        int lastCheckSecondsAgo;
        bool cut;
    };
    const Case cases[] = {
        {"age limit off", 0, 40000, 3600, false},
        {"log of 32768 bytes or less", 1, 32000, 3600, false},
        {"last scan 30 seconds ago", 1, 40000, 30, false},
        {"last scan 61 seconds ago", 1, 40000, 61, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CraftedLog crafted = CuttableLog(c.size);
        logger_.FKeepDays = c.keepDays;
        const TDateTime lastCheck = Now() - c.lastCheckSecondsAgo / double(SecsPerDay);
        logger_.FLastAgeCheck = lastCheck;
        WriteAndLog(crafted);
        ExpectKeptFrom(crafted, c.cut ? crafted.starts[4] : 0);
        if (!c.cut) {
            EXPECT_EQ(logger_.FLastAgeCheck, lastCheck);
        }
    }
}

TEST_F(LogAgeTrimTest, ScanWithoutAYoungLineInTheWholeBlocksKeepsTheYoungTail) {
    struct Case {
        const char* name;
        int youngLines;      // lines 2 hours old after the old ones, in the part after the whole blocks
        bool emptyLineLast;  // an empty line before the line just written: that line is not read
    };
    for (const Case c :
         {Case{"young lines in the tail", 3, false}, Case{"only the new line is young", 0, false},
          Case{"new line after an empty line", 0, true}}) {
        SCOPED_TRACE(c.name);
        CraftedLog crafted;
        crafted.FillTo(40000, 48);
        const std::size_t firstYoung = crafted.bytes.size();
        for (int i = 0; i < c.youngLines; ++i) crafted.Add(2);
        if (c.emptyLineLast) crafted.bytes += "\r\n";
        logger_.FLastAgeCheck = 0;
        WriteAndLog(crafted);
        ExpectKeptFrom(crafted, firstYoung);
    }
}

TEST_F(LogAgeTrimTest, TimeOnlyStampsAreReadAsTimesOfToday) {
    const TDateTime now = Now();
    if (now - std::trunc(now) < 5.0 / 24) GTEST_SKIP() << "too soon after midnight for stamps of today";
    logger_.FTimeFormat = "hh:nn:ss.zzz";
    logger_.FKeepDays = 1.0 / 24;
    CraftedLog crafted;
    crafted.pattern = logger_.FTimeFormat;
    for (double age : {4.5, 2.0, 1.5, 0.5}) crafted.Add(age);
    crafted.FillTo(40000, 0.25);
    WriteAndLog(crafted);
    ExpectKeptFrom(crafted, crafted.starts[3]);
}

// A message may hold line breaks of its own, behind which the scan reads lines like any other.
TEST_F(LogAgeTrimTest, AMessageOfSeveralLinesSurvivesWhole) {
    struct Case {
        const char* name;
        const char* stampPattern;  // of the logger
        double keepDays;
        bool youngStampInMessage;  // else the message's second line holds no stamp
    };
    const Case cases[] = {
        // The new line's own stamp does not read back; a young one in the message would be the cut.
        {"young stamp in the message", "yyyy-mm-dd hh:nn:ss.zzz", 1, true},
        // The new line's own stamp counts as old (midnight today): the cut would go behind it.
        {"stamps of the date alone", "dd/mm/yyyy", 1.0 / 24, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TDateTime now = Now();
        if (!c.youngStampInMessage && now - std::trunc(now) < 2 * c.keepDays)
            GTEST_SKIP() << "too soon after midnight for today's date to count as old";
        logger_.FTimeFormat = c.stampPattern;
        logger_.FKeepDays = c.keepDays;
        logger_.FLastAgeCheck = 0;
        CraftedLog crafted;
        crafted.pattern = c.youngStampInMessage ? "dd/mm/yyyy hh:nn:ss.zzz" : c.stampPattern;
        crafted.FillTo(40000, 48);
        const std::string second = c.youngStampInMessage
                                       ? FormatDateTime(crafted.pattern, now, LogFormatSettings) + " second"
                                       : "second";
        const std::string message = "first line\r\n" + second + " line";
        WriteBytes(logName_, crafted.bytes);
        logger_.Log(message, lkPlain);
        const std::string after = ReadBytes(logName_);
        EXPECT_EQ(after.size(), LineLength(logger_, InFolder(""), message));
        EXPECT_EQ(after.find("first line\r\n" + second), after.size() - message.size() - 2);
    }
}

TEST_F(LogAgeTrimTest, WithoutTrimmingInPlaceTheWholeLogRotates) {
    logger_.FTrimInPlace = false;
    const CraftedLog crafted = CuttableLog(40000);
    WriteAndLog(crafted);
    EXPECT_FALSE(FileExists(logName_));
    EXPECT_EQ(ReadBytes(logName_ + "000").substr(0, crafted.bytes.size()), crafted.bytes);
    logger_.Log("a new log", lkPlain);
    EXPECT_EQ(SplitCrLf(ReadBytes(logName_)).size(), 1u);
}

}  // namespace
