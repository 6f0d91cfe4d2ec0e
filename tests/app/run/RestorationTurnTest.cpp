// The parts of one restoration at a time that need no server: the mark a restoring run gives
// its attachment, whose turn it is among the attachments of one look, and how the other run is
// described to the technician.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run/RestorationMark.h"
#include "app/run/detail/RestorationTurn.h"
#include "app/run/detail/RestoringAttachment.h"
#include "platform/datetime/DateTime.h"

using detail::JudgeRestorations;
using detail::TRestorationTurn;
using detail::TRestoringAttachment;

namespace {

// An attachment that carries a restoration mark. Only the id and the computer name made from it
// differ (7 gives "pc7"); the process number is 100 for each, so the judgement can rest on nothing
// but the id.
TRestoringAttachment Restoring(std::int64_t id) {
    TRestoringAttachment attachment;
    attachment.Id = id;
    attachment.ProcessName = RestorationProcessName({"pc" + std::to_string(id), 100, "raruduz"});
    return attachment;
}

// An attachment with a plain program path for a process name. It carries no mark, so it must not
// count as a restoration, however low its id.
TRestoringAttachment Unmarked(std::int64_t id) {
    TRestoringAttachment attachment;
    attachment.Id = id;
    attachment.ProcessName = "/usr/bin/raruduz";
    return attachment;
}

}  // namespace

TEST(RestorationMarkTest, NamesTheComputerProcessAndProgramAndReadsThemBack) {
    const std::string name = RestorationProcessName({"ws-12", 4242, "RaruduzUZ"});
    EXPECT_EQ(name, "Raruduz restoration; computer=ws-12; pid=4242; program=RaruduzUZ");
    const auto mark = ReadRestorationMark(name);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->Computer, "ws-12");
    EXPECT_EQ(mark->ProcessId, 4242u);
    EXPECT_EQ(mark->Program, "RaruduzUZ");
}

TEST(RestorationMarkTest, SendsPrintableAsciiWithinTheColumnsSize) {
    const std::string name = RestorationProcessName({"ПК;1\n", 7, std::string(400, 'p')});
    EXPECT_EQ(name.size(), 255u);
    EXPECT_EQ(name.rfind("Raruduz restoration; computer=?????1?; pid=7; program=ppp", 0), 0u) << name;
    const auto mark = ReadRestorationMark(name);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->ProcessId, 7u);
    // The text before the program takes 54 bytes here, so 201 of the 400 letters remain. The cut
    // falls on the last field, which leaves the computer and the process number readable.
    EXPECT_EQ(mark->Program, std::string(255 - name.find("ppp"), 'p'));
}

TEST(RestorationMarkTest, OtherProcessNamesAreNoMarks) {
    // The last two names come close to a mark: one lacks the semicolon after the opening words,
    // the other starts with a small letter.
    for (const char* name : {"", "/usr/bin/isql-fb", "Raruduz restoration", "raruduz restoration; pid=1"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ReadRestorationMark(name));
    }
    // A mark whose fields cannot be read is still a mark: that run restores.
    const auto garbled = ReadRestorationMark("Raruduz restoration; pid=x1; computer");
    // "x1" is not a number and "computer" has no value, so these fields keep 0 and an empty text
    // while the mark itself is still recognised.
    ASSERT_TRUE(garbled);
    EXPECT_EQ(garbled->ProcessId, 0u);
    EXPECT_EQ(garbled->Computer, "");
}

TEST(RestorationTurnTest, TheOldestRestorationGoesOnAndEveryOtherGivesWay) {
    struct TCase {
        const char* what;
        std::int64_t own;
        std::vector<TRestoringAttachment> attachments;
        TRestorationTurn turn;
        std::int64_t other;  // 0: none
    };
    // A lower id means an older attachment. The lists are deliberately out of order, so the
    // position in the list cannot decide. The other run reported is the one with the lowest id
    // besides our own: 2 out of 5 and 2, 9 out of 12 and 9. Without our own mark in the list there
    // is no verdict on the others, and none is reported.
    const TCase cases[] = {
        {"alone", 7, {Restoring(7)}, TRestorationTurn::Ours, 0},
        {"an older one", 7, {Restoring(3), Restoring(7)}, TRestorationTurn::OlderRuns, 3},
        {"the oldest of two older ones",
         7,
         {Restoring(5), Restoring(7), Restoring(2)},
         TRestorationTurn::OlderRuns,
         2},
        {"older and younger", 7, {Restoring(9), Restoring(7), Restoring(5)}, TRestorationTurn::OlderRuns, 5},
        {"younger ones only",
         7,
         {Restoring(12), Restoring(7), Restoring(9)},
         TRestorationTurn::YoungerRuns,
         9},
        {"other programs' attachments",
         7,
         {Unmarked(2), Restoring(7), Unmarked(9)},
         TRestorationTurn::Ours,
         0},
        {"own attachment unmarked", 7, {Unmarked(7), Restoring(9)}, TRestorationTurn::OwnMarkMissing, 0},
        {"own attachment not seen", 7, {Restoring(3)}, TRestorationTurn::OwnMarkMissing, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto judgement = JudgeRestorations(c.own, c.attachments);
        EXPECT_EQ(judgement.Turn, c.turn);
        // No attachment in the cases has the id 0, so it can stand for "no other run".
        EXPECT_EQ(judgement.Other ? judgement.Other->Id : 0, c.other);
    }
}

TEST(RestorationTurnTest, OfTwoRunsThatSeeEachOtherExactlyOneGoesOnAtOnce) {
    // Both runs judge the same list, each from its own id. If both got the same answer, either two
    // restorations would go on together or neither would.
    const std::vector<TRestoringAttachment> both = {Restoring(4), Restoring(8)};
    EXPECT_EQ(JudgeRestorations(4, both).Turn, TRestorationTurn::YoungerRuns);
    EXPECT_EQ(JudgeRestorations(8, both).Turn, TRestorationTurn::OlderRuns);
}

TEST(DescribeRestorationTest, SaysWhereTheOtherRunIsAndSinceWhen) {
    TRestoringAttachment other;
    other.ProcessName = RestorationProcessName({"azs-office", 4242, "raruduz"});
    other.Address = "10.0.0.5/51234";
    // Differs from the 4242 in the mark, to show that the mark's process number takes precedence
    // over the server's.
    other.RemotePid = 1;
    other.Id = 17;
    // The 300 milliseconds must not appear in the description, which stops at whole seconds.
    other.Since = EncodeDate(2026, 12, 16) + EncodeTime(8, 7, 5, 300);
    EXPECT_EQ(detail::DescribeRestoration(other),
              "компьютер azs-office, адрес 10.0.0.5, программа raruduz, процесс 4242, "
              "работает с 16.12.2026 08:07:05, подключение №17");
}

TEST(DescribeRestorationTest, TakesTheServersProcessIdWithoutOneInTheMarkAndShowsNoControlCharacters) {
    TRestoringAttachment other;
    other.Id = 3;
    // The carriage return and the escape character each come out as a question mark; the printable
    // "[2J" after the escape stays. With no pid field in the mark, the number 77 below is used.
    other.ProcessName = "Raruduz restoration; computer=ws\r7; program=x\x1b[2Jy";
    // The port is cut off at the slash, not at a colon, which an IPv6 address contains itself.
    other.Address = "::1/5000";
    other.RemotePid = 77;
    EXPECT_EQ(detail::DescribeRestoration(other),
              "компьютер ws?7, адрес ::1, программа x?[2Jy, процесс 77, подключение №3");
    // An attachment made without a network knows nothing but its mark.
    TRestoringAttachment bare;
    // Fields without a value are left out together with their labels, so only the connection
    // number remains.
    bare.Id = 5;
    bare.ProcessName = "Raruduz restoration;";
    EXPECT_EQ(detail::DescribeRestoration(bare), "подключение №5");
}
