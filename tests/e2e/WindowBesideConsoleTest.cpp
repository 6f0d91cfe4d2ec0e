// The window and the console program restoring one station database at once: whichever came
// first restores, the other gives way and says who restores, and the rows are restored once.

#include <gtest/gtest.h>

#include <thread>

#include "tests/app/console/ConsoleProgram.h"
#include "tests/app/run/StationCases.h"
#include "tests/e2e/ProgramDriver.h"

namespace {

constexpr int kDone = 0, kBusy = 5;
// Only the fixed start of the message: the parenthesis stays open because the details of the
// restoring program follow in it, and the tests check those separately.
constexpr const char* kBusyText = "Базу данных уже восстанавливает другая программа (компьютер ";

// Sets up one station database and both programs, so that each test decides only which program
// starts first and where it pauses.
class WindowBesideConsoleTest : public testing::Test {
protected:
    WindowBesideConsoleTest() {
        Db.Execute(std::string(kStation) + NumberingCase());
        // The console gets the password through its environment, so ConsoleAt leaves it out of the
        // arguments.
        Console.SetEnvironment("ISC_PASSWORD", Db.Password());
    }
    // Puts the connection after the command, as in "restore --yes --host localhost --port ...
    // file". The host is a parameter so that a test can spell the server's address differently for
    // the two programs.
    std::vector<std::string> ConsoleAt(const std::string& host, std::vector<std::string> arguments) const {
        arguments.insert(arguments.end(), {"--host", host, "--port", Db.Port(), Db.FilePath()});
        return arguments;
    }
    // The database holds what one run restores, once.
    void ExpectRestoredOnce() const {
        EXPECT_EQ(Db.Query(kRestoredRows), kNumbered);
        // Groups by the pair of ids, so a pair stored twice comes back as a row and fails the
        // check.
        EXPECT_TRUE(Db.Query("SELECT TU_ID, TD_TURECID FROM TIDELOG GROUP BY TU_ID, TD_TURECID "
                             "HAVING COUNT(*) > 1")
                        .empty());
    }
    bool WaitForLog(const std::string& part) {
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (true) {
            for (const std::string& line : Window.Program.LogLines())
                if (line.find(part) != std::string::npos) return true;
            // The deadline is checked after a look at the log, so the log is read at least once.
            // Lines logged before the call count as well.
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(50ms);
        }
    }

    // Declared first and so destroyed last: the database object outlives both programs that use
    // it.
    TStationTestDatabase Db;
    TProgramDriver Window;
    TConsoleProgram Console;
};

}  // namespace

TEST_F(WindowBesideConsoleTest, AWindowAtItsConfirmationMakesAConsoleRestorationGiveWayWithFive) {
    Window.Start();
    Window.Fill(Db.FilePath(), Db.Host(), Db.Port(), Db.Password());
    Window.PressEnterInMainWindow();
    // From here the window stands at its unanswered question, which is the state in which the
    // console must find the database busy.
    ASSERT_NE(Window.BoxText("Внимание!").find("Будет вставлено 8 записей"), std::string::npos);

    EXPECT_EQ(Console.Run(ConsoleAt("localhost", {"restore", "--yes"})), kBusy)
        << Console.Out() << Console.Err();
    EXPECT_NE(Console.Err().find(kBusyText), std::string::npos) << Console.Err();
    EXPECT_NE(Console.Err().find(", программа RaruduzUZ, процесс "), std::string::npos) << Console.Err();

    // The window is answered only after the console has given up, which shows that the refusal did
    // not disturb the waiting restoration.
    ASSERT_TRUE(Window.Answer("Внимание!", "Return"));
    // The rows are read only once the save is logged; a query right after the answer could come
    // before the commit.
    ASSERT_TRUE(WaitForLog("Данные сохранены в базе данных"));
    ExpectRestoredOnce();
    ASSERT_TRUE(Window.Answer("Сообщение", "Return"));
    EXPECT_EQ(Window.Close(), 0) << Window.Program.Output();
}

TEST_F(WindowBesideConsoleTest, AConsoleRestorationAtItsQuestionMakesTheWindowShowWhoRestores) {
    Console.StartOnTerminal(ConsoleAt("127.0.0.1", {"restore"}));
    // Without "--yes" the console stops at this question. The window must not start earlier, or it
    // could be the first to restore.
    ASSERT_TRUE(Console.WaitForText("Сохранить? [y/N]", 120s)) << Console.Screen();

    Window.Start();
    Window.Fill(Db.FilePath(), "localhost", Db.Port(), Db.Password());
    Window.PressEnterInMainWindow();
    const std::string error = Window.BoxText(kErrorTitle);
    EXPECT_NE(error.find(kBusyText), std::string::npos) << error;
    // The process number ties the message to this very console run, not just to a program of that
    // name.
    EXPECT_NE(error.find(", программа raruduz, процесс " + std::to_string(Console.Pid()) + ", работает с "),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("). Повторите позже.\n"), std::string::npos) << error;
    const auto box = Window.X.Find(kErrorTitle);
    ASSERT_TRUE(box);
    EXPECT_EQ(Window.ShownOnScreen(*box, kErrorTitle, "restoration-busy-error-box"), "");
    ASSERT_TRUE(Window.Answer(kErrorTitle, "Return"));
    EXPECT_FALSE(Window.X.Find(kProgressTitle));

    Console.Type("y\n");
    // The exit is awaited before the rows are counted, so the console's work is over by then.
    EXPECT_EQ(Console.WaitExit(60s), kDone) << Console.Screen();
    ExpectRestoredOnce();
    EXPECT_EQ(Window.Close(), 0) << Window.Program.Output();
}
