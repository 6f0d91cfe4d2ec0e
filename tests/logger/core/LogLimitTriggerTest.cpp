/*
 * Checks at which size a log is limited. A file is filled so that one more line brings it to an
 * exact size, the line is logged, and the file's content tells whether limiting took place. With
 * FTrimInPlace off, limiting moves the whole log aside, so an empty file means that it happened.
 */
#include <cstdint>
#include <limits>
#include <string>

#include "logger/QLXLogger.h"
#include "tests/logger/support/LogTestSupport.h"

namespace {

class LogLimitTriggerTest : public LoggerUnitTest {};

// "05.03.2012 10:15:30.250 x" and CR LF.
constexpr std::int64_t kLineBytes = 27;

// The bound is the limit plus its third, rounded down: 600 + 200 = 800 is still allowed and 801 is
// not; 1048576 + 349525 = 1398101. The two huge limits guard the arithmetic: four times either one
// does not fit 64 bits, and a wrapped result could make a small file look too large.
TEST_F(LogLimitTriggerTest, FileIsLimitedOnlyWhenMoreThanAThirdOverTheLimit) {
    constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
    struct Case {
        const char* name;
        std::int64_t maxSize;
        std::int64_t sizeAfterLine;
        bool limited;
    };
    const Case cases[] = {
        {"exactly a third over", 600, 800, false},
        {"one byte more", 600, 801, true},
        {"limit not divisible by three", 1048576, 1398101, false},
        {"one byte more than 1398101", 1048576, 1398102, true},
        {"no limit", 0, 801, false},
        {"largest limit", kLargest, 801, false},
        {"three quarters of the largest limit", kLargest / 4 * 3 + 1, 801, false},
    };
    for (const Case& c : cases) {
        const std::string file = InFolder("trigger.log");
        // For a size of 801 this gives 774 bytes, which is below the bound; the 27 bytes of the
        // new line carry the file over it, so the line itself must be counted.
        const std::string before(static_cast<std::size_t>(c.sizeAfterLine - kLineBytes), 'a');
        WriteBytes(file, before);
        TQLXLogger logger(file);
        logger.FTimeFormat = "\"05.03.2012 10:15:30.250\"";
        logger.FMaxSize = c.maxSize;
        logger.FTrimInPlace = false;  // limiting moves the whole log aside at once
        logger.Log("x", lkPlain);
        const std::string after = ReadBytes(file);
        EXPECT_EQ(after.empty(), c.limited) << c.name;
        if (!c.limited) {
            EXPECT_EQ(after, before + "05.03.2012 10:15:30.250 x\r\n") << c.name;
        }
    }
}

}  // namespace
