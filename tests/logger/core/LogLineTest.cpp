/*
 * Checks the bytes of a log line, from the call of Log or LogFmt to the file. A line is put
 * together from an optional marker, the time stamp, the kind's tag, the line tag, the ids and the
 * trimmed message, and is written in Windows-1251 with CR LF. The fields that shape it are set on
 * the logger before the call. Other tests cover calls that must write nothing and a format error,
 * which does reach the caller.
 */
#include <map>
#include <regex>

#include "logger/QLXLogger.h"
#include "platform/files/FileSystem.h"
#include "platform/format/Format.h"
#include "platform/sysutils/Exception.h"
#include "platform/sysutils/System.h"
#include "tests/logger/support/LogTestSupport.h"

namespace {

// The moment of the examples, written as a quoted literal so that the stamp is known in advance.
const char* const kFixedStamp = "\"05.03.2012 10:15:30.250\"";
const char* const kStartMessage = "Запущена процедура коррекции БД";
// "Запущена процедура коррекции БД" in Windows-1251.
const char* const kStartMessageCp1251 =
    "\xC7\xE0\xEF\xF3\xF9\xE5\xED\xE0 \xEF\xF0\xEE\xF6\xE5\xE4\xF3\xF0\xE0 "
    "\xEA\xEE\xF0\xF0\xE5\xEA\xF6\xE8\xE8 \xC1\xC4";

// The settings of one logger, the message given to it and the line it should write.
struct LineCase {
    const char* name;
    std::string message;
    TLogKind kind;
    bool marker, processId, threadId;
    std::string lineTag;
    std::string expected;  // bytes before CR LF; "{ids}" stands for the ids of this process and thread
};

// Puts the real ids, known only at run time, in place of {P;T}, {P} or {T}. The braces belong to
// the keys, so "{P}" is not found inside "{P;T}". One occurrence of each key is replaced.
std::string WithIds(std::string expected) {
    const std::map<std::string, std::string> ids = {
        {"{P;T}", Format("<P:%d;T:%d>", {GetCurrentProcessId(), GetCurrentThreadId()})},
        {"{P}", Format("<P:%d>", {GetCurrentProcessId()})},
        {"{T}", Format("<T:%d>", {GetCurrentThreadId()})}};
    for (const auto& [key, value] : ids) {
        if (auto at = expected.find(key); at != std::string::npos) expected.replace(at, key.size(), value);
    }
    return expected;
}

class LogLineTest : public LoggerUnitTest {};

TEST_F(LogLineTest, WritesEachLineByteForByteInWindows1251WithCrLf) {
    // The marker depends on the kind: "+" for information, "-" for plain, "@" for kind 7. A plain
    // line has neither a tag nor a second blank in its place. A message that is empty after
    // trimming drops everything else, even the marker and the ids. Trimming also takes control
    // characters such as \x01 at the ends, but leaves those inside. The euro sign has a place in
    // Windows-1251, \x88, while the Japanese character has none and becomes "?".
    const std::vector<LineCase> cases = {
        {"info, defaults", kStartMessage, lkInfo, false, false, false, "",
         std::string("05.03.2012 10:15:30.250 [\xE8\xED\xF4] ") + kStartMessageCp1251},
        {"marker, line tag, both ids", kStartMessage, lkInfo, true, true, true, "DB",
         std::string("+ 05.03.2012 10:15:30.250 [\xE8\xED\xF4] DB {P;T} ") + kStartMessageCp1251},
        {"kind 0: no tag, no extra blank", "Программа запущенна", lkPlain, false, false, false, "",
         "05.03.2012 10:15:30.250 \xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE0 \xE7\xE0\xEF\xF3\xF9\xE5\xED\xED\xE0"},
        {"kind 0 with marker", "x", lkPlain, true, false, false, "", "- 05.03.2012 10:15:30.250 x"},
        {"error tag", "e", lkError, false, false, false, "", "05.03.2012 10:15:30.250 [\xEE\xF8\xE8\xE1] e"},
        {"kind 7 marker and tag", "o", lkOther, true, false, false, "",
         "@ 05.03.2012 10:15:30.250 [\xE4\xF0\xF3\xE3\xEE\xE5] o"},
        {"process id only", "m", lkPlain, false, true, false, "", "05.03.2012 10:15:30.250 {P} m"},
        {"thread id only", "m", lkPlain, false, false, true, "", "05.03.2012 10:15:30.250 {T} m"},
        {"empty message: bare line end", "", lkInfo, true, true, true, "DB", ""},
        {"blank message: bare line end", " \t\r\n \x01", lkError, true, false, false, "", ""},
        {"trimmed ends, inner break kept", "\t a\r\nb \n", lkPlain, false, false, false, "",
         "05.03.2012 10:15:30.250 a\r\nb"},
        {"control character inside kept", "a\x07z", lkPlain, false, false, false, "",
         "05.03.2012 10:15:30.250 a\x07z"},
        {"characters outside Windows-1251 become ?", "a日€", lkPlain, false, false, false, "",
         "05.03.2012 10:15:30.250 a?\x88"},
    };
    for (const auto& c : cases) {
        // The index comes from the element's address, which works because the loop takes
        // references into the vector. A file for each case keeps earlier lines out of the
        // comparison below.
        const std::string file = InFolder(std::string("line-") + std::to_string(&c - cases.data()) + ".log");
        TQLXLogger logger(file);
        logger.FTimeFormat = kFixedStamp;
        logger.FShowMarker = c.marker;
        logger.FShowProcessId = c.processId;
        logger.FShowThreadId = c.threadId;
        logger.FLineTag = c.lineTag;
        logger.Log(c.message, c.kind);
        EXPECT_EQ(ReadBytes(file), WithIds(c.expected) + "\r\n") << c.name;
    }
    // A line that failed to be written would have left a report here.
    EXPECT_EQ(ReadBytes(ErrorsLog()), "");
}

TEST_F(LogLineTest, DefaultStampIsTheCurrentMomentAsDayMonthYearWithMilliseconds) {
    const std::string file = InFolder("stamp.log");
    TQLXLogger logger(file);
    // Taken before and after the two lines, so that their stamps must lie between the two moments.
    const std::string before = FormatDateTime("dd.mm.yyyy hh:nn:ss.zzz", Now(), LogFormatSettings);
    logger.Log("two\r\n", lkPlain);
    logger.Log("three", lkInfo);
    const std::string after = FormatDateTime("dd.mm.yyyy hh:nn:ss.zzz", Now(), LogFormatSettings);

    const auto lines = SplitCrLf(ReadBytes(file));
    // The first message ends in a line break of its own; it is trimmed, or there would be an empty
    // line between the two.
    ASSERT_EQ(lines.size(), 2u);
    const std::regex stamp(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d\.\d{3})");
    for (const auto& line : lines) {
        const std::string head = line.substr(0, 23);
        // The fields have a fixed width, so comparing text compares time: "10:15:30.250" sorts
        // before "10:15:30.300". The time of day starts at position 11, after the ten characters
        // of the date and a blank.
        EXPECT_TRUE(std::regex_match(head, stamp)) << line;
        // Same day assumed within the test's few milliseconds: compare the time of day.
        EXPECT_LE(before.substr(11), head.substr(11));
        EXPECT_GE(after.substr(11), head.substr(11));
    }
    EXPECT_EQ(lines[0].substr(23), " two");
    EXPECT_EQ(lines[1].substr(23), " [\xE8\xED\xF4] three");
}

// Four reasons to drop a line, then a logger without a file name. One file name serves all the
// cases, because none of them may create it.
TEST_F(LogLineTest, WritesNothingForAnIgnoredKindADisabledLoggerOrNoFileName) {
    struct Case {
        const char* name;
        TLogKind kind;
        TLogKinds kinds;
        bool enabled;
    };
    // FKinds holds one bit per kind, at the position of the kind's number; the third case clears
    // the bit of lkError. Kinds above 7 must be dropped even with AllLogKinds.
    const std::vector<Case> cases = {
        {"kind above 7", static_cast<TLogKind>(8), AllLogKinds, true},
        {"kind 255", static_cast<TLogKind>(255), AllLogKinds, true},
        {"kind not in FKinds", lkError, static_cast<TLogKinds>(AllLogKinds & ~(1u << lkError)), true},
        {"disabled", lkInfo, AllLogKinds, false},
    };
    for (const auto& c : cases) {
        const std::string file = InFolder("none.log");
        TQLXLogger logger(file);
        logger.FKinds = c.kinds;
        logger.FEnabled = c.enabled;
        // With a window set, a line that got through would appear in the feed; without one the
        // empty feed below would prove nothing.
        logger.FFeedWindow = FeedWindow(1);
        logger.Log("message", c.kind);
        EXPECT_FALSE(FileExists(file)) << c.name;
        EXPECT_TRUE(logger.FeedLines().empty()) << c.name;
    }
    TQLXLogger unnamed("");
    EXPECT_EQ(unnamed.FileName(), "");
    unnamed.Log("message", lkInfo);
    // A missing file name is not a failure, so nothing is reported either.
    EXPECT_EQ(ReadBytes(ErrorsLog()), "");
}

TEST_F(LogLineTest, LogFmtFormatsItsArgumentsIntoTheLine) {
    const std::string file = InFolder("fmt.log");
    TQLXLogger logger(file);
    logger.FTimeFormat = kFixedStamp;
    // The number before the colon picks the argument, and .2f writes 1.5 as 1.50 with a point.
    logger.LogFmt("%0:s=%1:d, %2:.2f", {"Запись", 42, 1.5}, lkPlain);
    EXPECT_EQ(ReadBytes(file), "05.03.2012 10:15:30.250 \xC7\xE0\xEF\xE8\xF1\xFC=42, 1.50\r\n");
}

TEST_F(LogLineTest, LogFmtMismatchRaisesTheWrappedErrorAndWritesNothing) {
    const std::string file = InFolder("fmt.log");
    TQLXLogger logger(file);
    std::string formatMessage;
    try {
        // The same mistake made directly gives Format's own message, which LogFmt should pass on
        // behind its prefix.
        Format("%d", {"text"});
    } catch (const Exception& e) {
        formatMessage = e.Message();
    }
    ASSERT_FALSE(formatMessage.empty());
    // "%d" gets an argument of the wrong type, while "%s %s" gets one argument too few.
    for (const char* pattern : {"%d", "%s %s"}) {
        try {
            logger.LogFmt(pattern, {"text"}, lkInfo);
            ADD_FAILURE() << pattern << " did not raise";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message().rfind(std::string("Error args for string [") + pattern + "]: ", 0), 0u)
                << e.Message();
            // The full text is compared for this pattern alone, since formatMessage came from it.
            if (std::string(pattern) == "%d") {
                EXPECT_EQ(e.Message(), "Error args for string [%d]: " + formatMessage);
            }
        }
    }
    // Formatting comes before writing, so two failed calls have not even created the file.
    EXPECT_FALSE(FileExists(file));
}

}  // namespace
