// The console's command line: every answer of the parser in Russian, wrong command lines refused
// with status 2 and one sentence, right ones read into the options.

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

#include "app/console/ConsoleOptions.h"

namespace {

// The parser gets the log's path from its caller and prints it in the help, so the help test looks
// for this same constant. The path's words must also be among the names that test allows.
constexpr const char* kLogFileName = "/srv/raruduz/RaruduzUZ.log";

// What one parse gave. Status is empty when the parser lets the run begin, and holds an exit
// status when the command line already settles the matter: 2 for a wrong one, 0 for the help or
// the version. The tests look at Options in the first case.
struct TAnswer {
    std::optional<int> Status;
    std::string Out, Err;
    TConsoleOptions Options;
};

// Taken by value because the program's own name is put in front, where argv[0] stands; the tests
// list what the user types after it. String streams stand in for standard output and error, so a
// test sees which of the two a text went to.
TAnswer Parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "raruduz");
    TAnswer answer;
    std::ostringstream out, err;
    answer.Status = ParseConsoleOptions(arguments, kLogFileName, answer.Options, out, err);
    answer.Out = out.str();
    answer.Err = err.str();
    return answer;
}

}  // namespace

// Each row is a command line and its sentence. Err is compared whole, so a second complaint or a
// missing hint fails too: {"check", "-x"} must give "raruduz: Неизвестный параметр: -x", a line
// break, and "Подробнее: raruduz --help".
TEST(ConsoleOptionsTest, AWrongCommandLineIsOneRussianSentenceAndStatusTwo) {
    struct TCase {
        std::vector<std::string> arguments;
        const char* firstLine;
    };
    // The numbers sit at the edges of their ranges: 0 and 65536 just outside 1 to 65535, 0 just
    // below 1 to 100. 99999999999 does not fit a 32-bit integer and must still get the sentence
    // about the range. An empty value, as in "--report=", counts as none at all.
    const TCase cases[] = {
        {{}, "Не указана команда: check или restore"},
        {{"frob"}, "Неизвестная команда: frob (нужна check или restore)"},
        {{"--host", "h", "check"}, "Параметр --host пишется после команды"},
        {{"--yes", "restore"}, "Параметр --yes пишется после команды"},
        {{"check", "--password", "x"}, "Неизвестный параметр: --password"},
        {{"check", "-x"}, "Неизвестный параметр: -x"},
        {{"check", "--yes"}, "Параметр --yes есть только у команды restore"},
        {{"check", "a.fdb", "b.fdb"}, "Лишний аргумент: b.fdb"},
        {{"check", "a.fdb", "b.fdb", "c.fdb"}, "Лишние аргументы: b.fdb c.fdb"},
        {{"check", "--host"}, "После --host нужно значение"},
        {{"check", "--report="}, "После --report нужно значение"},
        {{"check", "--host", "a", "--host", "b"}, "Параметр --host указан больше одного раза"},
        {{"check", "--stations", "list.txt", "a.fdb"},
         "--stations нельзя указывать вместе с DATABASE (a.fdb): сервер, порт и базу данных каждой станции "
         "называет список"},
        {{"check", "--host", "h", "--stations", "list.txt"},
         "--stations нельзя указывать вместе с --host: сервер, порт и базу данных каждой станции называет "
         "список"},
        {{"restore", "--stations", "list.txt"},
         "restore --stations требует --yes: со списком станций программа не спрашивает, сохранять ли"},
        {{"check", "--port", "abc"}, "Порт (--port) должен быть числом от 1 до 65535, а не \"abc\""},
        {{"check", "--port", "0"}, "Порт (--port) должен быть числом от 1 до 65535, а не \"0\""},
        {{"check", "--port", "65536"}, "Порт (--port) должен быть числом от 1 до 65535, а не \"65536\""},
        {{"check", "--jobs", "0"},
         "Число станций, обрабатываемых одновременно (--jobs), должно быть целым от 1 до 100, а не \"0\""},
        {{"check", "--jobs", "-3"},
         "Число станций, обрабатываемых одновременно (--jobs), должно быть целым от 1 до 100, а не \"-3\""},
        {{"check", "--jobs", "abc"},
         "Число станций, обрабатываемых одновременно (--jobs), должно быть целым от 1 до 100, а не \"abc\""},
        {{"check", "--jobs", "1.5"},
         "Число станций, обрабатываемых одновременно (--jobs), должно быть целым от 1 до 100, а не \"1.5\""},
        {{"check", "--jobs", "99999999999"},
         "Число станций, обрабатываемых одновременно (--jobs), должно быть целым от 1 до 100, а не "
         "\"99999999999\""},
        {{"check", "--jobs", "2", "--jobs", "3"}, "Параметр --jobs указан больше одного раза"},
        {{"restore", "--yes=abc"}, "Флаг --yes пишется без значения, а не --yes=abc"},
        {{"check", "--quiet=no"}, "Флаг --quiet пишется без значения, а не --quiet=no"},
    };
    for (const TCase& c : cases) {
        // All rows share the same three checks, so the trace names the arguments of the one that
        // failed.
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const TAnswer answer = Parse(c.arguments);
        // An accepted command line leaves the status empty, and an empty optional is unequal to 2,
        // so it fails here without being dereferenced.
        EXPECT_EQ(answer.Status, 2);
        EXPECT_EQ(answer.Out, "");
        EXPECT_EQ(answer.Err, std::string("raruduz: ") + c.firstLine + "\nПодробнее: raruduz --help\n");
    }
}

TEST(ConsoleOptionsTest, ARightCommandLineIsRead) {
    // restore with a list is accepted because --yes is there; without it the same line is refused.
    // 100 is the highest number of jobs allowed.
    const TAnswer restore = Parse({"restore", "--yes", "--quiet", "--stations", "list.txt", "--jobs", "100"});
    // An empty status means that the run may begin. The test stops here otherwise, since the
    // options of a refused line say nothing, and prints the parser's own complaint.
    ASSERT_EQ(restore.Status, std::nullopt) << restore.Err;
    EXPECT_EQ(restore.Options.Command, TConsoleCommand::Restore);
    EXPECT_TRUE(restore.Options.Yes);
    EXPECT_TRUE(restore.Options.Quiet);
    EXPECT_EQ(restore.Options.Stations, "list.txt");
    EXPECT_EQ(restore.Options.Jobs, 100);

    // DATABASE is the bare argument. --yes and --jobs are left out on purpose, so that the last
    // two checks see their defaults.
    const TAnswer check =
        Parse({"check", "--host", "10.0.0.5", "--port", "3051", "--ask-password", "/db/A.FDB"});
    ASSERT_EQ(check.Status, std::nullopt) << check.Err;
    EXPECT_EQ(check.Options.Command, TConsoleCommand::Check);
    EXPECT_EQ(check.Options.Host, "10.0.0.5");
    // The port stays text in the options, although the parser checks its range as a number.
    EXPECT_EQ(check.Options.Port, "3051");
    EXPECT_EQ(check.Options.Database, "/db/A.FDB");
    EXPECT_TRUE(check.Options.AskPassword);
    EXPECT_FALSE(check.Options.Yes);
    EXPECT_EQ(check.Options.Jobs, 2);
}

// Every Latin word of the help is a name the user types or reads elsewhere: nothing of CLI11's
// English ("Usage", "Options", "Print this help message and exit", "Excludes", "TEXT", ...).
TEST(ConsoleOptionsTest, TheHelpOfTheProgramAndOfEachCommandIsRussian) {
    // Compared with unbroken runs of Latin letters, case included, so a name with other characters
    // is listed in pieces: --ask-password as "ask" and "password", the log's path as "srv",
    // "raruduz", "RaruduzUZ" and "log". A new option or name in the help needs its pieces here.
    const std::set<std::string> names = {
        "raruduz",  "check",    "restore",   "host",   "port",    "database", "db",  "DATABASE",
        "stations", "jobs",     "report",    "quiet",  "ask",     "password", "yes", "h",
        "help",     "version",  "LOCALHOST", "N",      "csv",     "CSV",      "UTF", "IPv",
        "ISC",      "PASSWORD", "SIGHUP",    "SIGINT", "SIGTERM", "Ctrl",     "C",   "RaruduzUZ",
        "Windows",  "CR",       "LF",        "iconv",  "f",       "cp",       "srv", "log"};
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, {"check", "--help"}, {"restore", "-h"}}) {
        SCOPED_TRACE(arguments.front());
        const TAnswer answer = Parse(arguments);
        EXPECT_EQ(answer.Status, 0);
        EXPECT_EQ(answer.Err, "");
        // In UTF-8 a Cyrillic letter has no ASCII bytes, so Russian text merely separates the
        // words found.
        const std::regex latin("[A-Za-z]+");
        for (std::sregex_iterator word(answer.Out.begin(), answer.Out.end(), latin), end; word != end; ++word)
            EXPECT_TRUE(names.contains(word->str())) << word->str() << "\n" << answer.Out;
        EXPECT_NE(answer.Out.find("Использование: raruduz"), std::string::npos) << answer.Out;
        // The exact number of blanks is part of the check: it pins the column where the
        // descriptions begin.
        EXPECT_NE(answer.Out.find("  -h,--help                   Показать эту справку и выйти\n"),
                  std::string::npos)
            << answer.Out;
        EXPECT_NE(answer.Out.find(std::string("Лог: ") + kLogFileName), std::string::npos) << answer.Out;
    }
    // ФАЙЛ is four letters but eight bytes in UTF-8, so padding counted in bytes would leave this
    // description four blanks too far to the left.
    const std::string commandHelp = Parse({"check", "--help"}).Out;
    // Russian words in the left column keep the descriptions in their column.
    EXPECT_NE(commandHelp.find("  --report ФАЙЛ.csv           Отчёт"), std::string::npos) << commandHelp;
    // The line breaks on both sides make each title stand alone on its line.
    EXPECT_NE(commandHelp.find("\nАргументы:\n"), std::string::npos) << commandHelp;
    EXPECT_NE(commandHelp.find("\nПараметры:\n"), std::string::npos) << commandHelp;
    EXPECT_NE(Parse({"--help"}).Out.find("\nКоманды:\n  check"), std::string::npos);
}

TEST(ConsoleOptionsTest, VersionIsPrintedWithStatusZero) {
    const TAnswer answer = Parse({"--version"});
    EXPECT_EQ(answer.Status, 0);
    // rfind from position 0 can match at the very start only, so this asks whether the text begins
    // with the name. The number after it is left open, and a new version does not break the test.
    EXPECT_EQ(answer.Out.rfind("raruduz ", 0), 0u) << answer.Out;
    EXPECT_EQ(answer.Err, "");
}
