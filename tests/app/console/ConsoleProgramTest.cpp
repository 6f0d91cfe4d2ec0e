// The built console program without a server, on both systems: its exit statuses and usage errors,
// Cyrillic in its arguments and in its redirected output, and its log beside it.

#include <gtest/gtest.h>

#include "tests/app/console/ConsoleCopy.h"

namespace {

constexpr int kDone = 0, kFailure = 1, kUsage = 2;

}  // namespace

TEST(ConsoleProgramTest, AWrongCommandLineEndsWithTwoAndOneRussianSentenceAndWritesNoLog) {
    const TConsoleCopy copy;
    struct TCase {
        std::vector<std::string> arguments;
        const char* firstLine;
    };
    for (const TCase& c : {
             TCase{{}, "raruduz: Не указана команда: check или restore"},
             TCase{{"проверить"}, "raruduz: Неизвестная команда: проверить (нужна check или restore)"},
             TCase{{"check", "--port", "abc"},
                   "raruduz: Порт (--port) должен быть числом от 1 до 65535, а не \"abc\""},
             TCase{{"check", "--jobs", "0"},
                   "raruduz: Число станций, обрабатываемых одновременно (--jobs), должно быть целым от 1 до "
                   "100, а не "
                   "\"0\""},
             TCase{{"restore", "--stations", "Станции.txt"},
                   "raruduz: restore --stations требует --yes: со списком станций программа не спрашивает, "
                   "сохранять "
                   "ли"},
             TCase{{"check", "a.fdb", "б.fdb"}, "raruduz: Лишний аргумент: б.fdb"},
         }) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const TProgramRun run = copy.Run(c.arguments);
        EXPECT_EQ(run.ExitCode, kUsage);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, std::string(c.firstLine) + "\nПодробнее: raruduz --help\n");
    }
    EXPECT_EQ(copy.LogText(), "");
}

TEST(ConsoleProgramTest, HelpAndVersionEndWithZeroAndTheHelpNamesTheLogBesideTheProgram) {
    const TConsoleCopy copy;
    const TProgramRun help = copy.Run({"--help"});
    EXPECT_EQ(help.ExitCode, kDone);
    EXPECT_EQ(help.Err, "");
    for (const std::string& text :
         std::vector<std::string>{"Использование: raruduz", "Коды выхода:", "\n  129, 130, 143 ",
                                  "\nЛог: " + (copy / "RaruduzUZ.log") + "\n"})
        EXPECT_NE(help.Out.find(text), std::string::npos) << text << "\n" << help.Out;
    const TProgramRun version = copy.Run({"--version"});
    EXPECT_EQ(version.ExitCode, kDone);
    EXPECT_EQ(version.Out, "raruduz " RARUDUZ_VERSION "\n");
}

// A Cyrillic name comes through the command line and the file system whole (on Windows: UTF-16 both
// ways), and the redirected output carries it as UTF-8.
TEST(ConsoleProgramTest, ACyrillicListNameIsReadAndNamedInUtf8) {
    const TConsoleCopy copy("Папка АЗС");
    const std::string list = copy / "Станции №1.txt";
    WriteBytes(list, "# только комментарии, ни одной станции\r\n");
    const TProgramRun run = copy.Run({"check", "--stations", list, "--report", copy / "Отчёт.csv"});
    EXPECT_EQ(run.ExitCode, kFailure);
    EXPECT_EQ(FirstLine(run.Err), "raruduz: " + list + ": В списке станций нет ни одной станции");
    EXPECT_EQ(run.Out, "");
    // Refused before anything connects; the log beside the program says that the program ran.
    EXPECT_EQ(ReadBytes(copy / "Отчёт.csv"), "");
    const std::string log = copy.LogText();
    EXPECT_NE(log.find("Программа запущенна"), std::string::npos) << log;
    EXPECT_NE(log.find("Выход из программы"), std::string::npos) << log;
}

TEST(ConsoleProgramTest, AMissingListIsAFailureNamingIt) {
    const TConsoleCopy copy;
    const std::string list = copy / "нет такого списка.txt";
    const TProgramRun run = copy.Run({"check", "--stations", list});
    EXPECT_EQ(run.ExitCode, kFailure);
    EXPECT_EQ(run.Err, "raruduz: Не удалось прочитать список станций " + list + "\n");
}
