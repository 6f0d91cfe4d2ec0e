/*
 * Checks the list parser on output built in memory, so it needs neither isql nor a server.
 */
#include <gtest/gtest.h>

#include "tests/support/firebird/IsqlListOutput.h"

namespace {

// Lines as isql writes them: the name padded to 32 characters, then the value.
std::string Line(const std::string& name, const std::string& value) {
    // The name must not exceed 32 characters, as the unsigned subtraction would wrap.
    return name + std::string(32 - name.size(), ' ') + value + "\n";
}

TEST(IsqlListOutputTest, SplitsRecordsAndKeepsValuesAsShown) {
    // The empty CAR_NUMBER makes a line of exactly 32 characters, the shortest that still counts
    // as a column. Trailing blanks go, leading ones stay.
    std::string output = "\n" + Line("TU_ID", "1") + Line("OP_SHORTNAME", "Иванов И.И.   ") +
                         Line("CAR_ID", "<null>") + Line("CAR_NUMBER", "") + "\n" + Line("TU_ID", "2") +
                         Line("OP_SHORTNAME", "  two leading") + Line("CAR_ID", "7") +
                         Line("CAR_NUMBER", "А123ВС 77") + "\n\n";
    TTextRows expected{{"1", "Иванов И.И.", std::string(kIsqlNull), ""},
                       {"2", "  two leading", "7", "А123ВС 77"}};
    EXPECT_EQ(ParseIsqlList(output), expected);
}

TEST(IsqlListOutputTest, ALineThatIsNoColumnContinuesTheValueBefore) {
    // "second line" has 11 characters, too few for a column line, so it joins "first".
    std::string output = "\n" + Line("NOTE", "first") + "second line\n" + Line("N", "3") + "\n";
    EXPECT_EQ(ParseIsqlList(output), (TTextRows{{"first\nsecond line", "3"}}));
}

TEST(IsqlListOutputTest, NoRecordsGiveNoRows) {
    EXPECT_TRUE(ParseIsqlList("").empty());
    EXPECT_TRUE(ParseIsqlList("\n\n").empty());
}

}  // namespace
