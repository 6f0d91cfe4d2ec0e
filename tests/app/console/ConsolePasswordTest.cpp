// --ask-password: it asks even when ISC_PASSWORD is set, refuses to run without a terminal, keeps
// what is typed unseen across Ctrl+Z and fg, and gives the terminal back on every way out.

#include <gtest/gtest.h>
#include <signal.h>

#include <thread>

#include "tests/app/console/ConsoleCases.h"
#include "tests/app/console/ConsoleProgram.h"

using namespace std::chrono_literals;

namespace {

// A check that finds missing rows saves nothing, so kNotSaved is how a good run ends in these
// tests.
constexpr int kUsage = 2, kNotSaved = 3;
constexpr const char* kPrompt = "Пароль БД: ";

// Waits until `holds` is true; false after ten seconds.
template <typename TCondition>
bool Eventually(TCondition holds) {
    // The steady clock does not jump when the system's time is set.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!holds()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// Each test gets a new database and a new program folder.
class ConsolePasswordTest : public ::testing::Test {
protected:
    // The password is not among the arguments, so it can come only from the prompt or the
    // environment.
    std::vector<std::string> Check() const {
        return {"check", "--ask-password", "--host", Db.Host(), "--port", Db.Port(), Db.FilePath()};
    }

    TNumberingStation Db;
    TConsoleProgram P;
};

}  // namespace

TEST_F(ConsolePasswordTest, TheOptionAsksEvenWhenIscPasswordIsSet) {
    // A wrong value: finding the rows proves that the typed password was the one used.
    P.SetEnvironment("ISC_PASSWORD", "not-the-password");
    P.StartAsTerminalJob(Check());
    ASSERT_TRUE(P.WaitForText(kPrompt, 60s)) << P.Screen();
    P.Type(Db.Password() + "\n");
    EXPECT_EQ(P.WaitExit(120s), kNotSaved) << P.Screen();
    EXPECT_NE(P.Screen().find("Найдено записей: 8"), std::string::npos) << P.Screen();
}

TEST_F(ConsolePasswordTest, WithoutATerminalTheOptionIsAWrongCommandLine) {
    // The right password is at hand, so the missing terminal is the one reason left to refuse.
    P.SetEnvironment("ISC_PASSWORD", Db.Password());
    EXPECT_EQ(P.Run(Check()), kUsage);
    EXPECT_NE(P.Err().find("raruduz: --ask-password: пароль можно ввести только на терминале"),
              std::string::npos)
        << P.Err();
    // The refusal must come before the log is opened.
    EXPECT_FALSE(std::filesystem::exists(P.Folder() / "RaruduzUZ.log")) << "the run began";
}

TEST_F(ConsolePasswordTest, EchoStaysOffAfterCtrlZAndFgAndComesBackAtTheEnd) {
    P.StartAsTerminalJob(Check());
    ASSERT_TRUE(P.WaitForText(kPrompt, 60s)) << P.Screen();
    EXPECT_FALSE(P.TerminalEchoes());

    P.Type("\x1a");  // Ctrl+Z
    // The stop comes some time after the key, so the echo is looked at once the program has
    // stopped.
    ASSERT_TRUE(Eventually([&] { return P.Stopped(); }));
    EXPECT_TRUE(P.TerminalEchoes()) << "the shell got the terminal back without echo";

    // The signal is enough: the shell here does not take the foreground away from a stopped job.
    kill(P.Pid(), SIGCONT);  // fg
    EXPECT_TRUE(Eventually([&] { return !P.TerminalEchoes(); })) << "echo stayed on after fg";
    // Typed once the echo is off again; earlier, the terminal itself would show the password and
    // fail the search below.
    P.Type(Db.Password() + "\n");
    EXPECT_EQ(P.WaitExit(120s), kNotSaved) << P.Screen();
    EXPECT_EQ(P.Screen().find(Db.Password()), std::string::npos);
    EXPECT_TRUE(P.TerminalEchoes());
}

TEST_F(ConsolePasswordTest, EveryWayOutOfThePromptGivesTheTerminalBack) {
    struct TCase {
        const char* Way;
        const char* Keys;  // typed on the terminal; none: the signal is sent
        int Signal;
        // 130, 143 and 129 are 128 plus the signal's number, given by a program that exits by
        // itself. 1000 + SIGQUIT is a death by the signal.
        int Status;
    };
    for (const TCase& c :
         {TCase{"Ctrl+C", "\x03", 0, 130}, TCase{"SIGTERM", nullptr, SIGTERM, 143},
          TCase{"SIGHUP", nullptr, SIGHUP, 129}, TCase{"Ctrl+\\", "\x1c", 0, 1000 + SIGQUIT}}) {
        SCOPED_TRACE(c.Way);
        TConsoleProgram program;
        program.StartAsTerminalJob(Check());
        ASSERT_TRUE(program.WaitForText(kPrompt, 60s)) << program.Screen();
        // Without this the last check would hold even if the echo had never been turned off.
        ASSERT_FALSE(program.TerminalEchoes());
        if (c.Keys)
            program.Type(c.Keys);
        else
            program.Signal(c.Signal);
        EXPECT_EQ(program.WaitExit(60s), c.Status) << program.Screen();
        // The terminal outlives the program because the test holds its other end.
        EXPECT_TRUE(program.TerminalEchoes());
    }
}
