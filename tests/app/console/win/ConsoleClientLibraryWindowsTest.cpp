// The console program on Windows without a usable Firebird client: a missing fbclient.dll, one of the
// other bitness and one older than Firebird 3 each end the run with status 1 and a Russian sentence
// that names the file and what to install. The stand-ins are the test build's (tests/platform/db).
// The server's port refuses, so that the program goes on to load the client at once.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/app/console/ConsoleCopy.h"
#include "tests/platform/db/SilentPort.h"

namespace {

constexpr int kFailure = 1;

const std::string kBitness = sizeof(void*) == 8 ? "64-битный" : "32-битный";
const std::string kWhatToInstall = "Установите " + kBitness +
                                   " клиент Firebird 3 или новее (той же разрядности, что и программа) или "
                                   "положите его fbclient.dll рядом с программой.";

// The console program with the stand-in `kind` beside it as fbclient.dll ("" for none), checking a
// station whose server refuses.
TProgramRun CheckWithClient(const TConsoleCopy& copy, const std::string& kind) {
    if (!kind.empty())
        std::filesystem::copy_file(
            Utf8Path(ProgramFolder() + RARUDUZ_STAND_INS_RELATIVE + kind + "\\fbclient.dll"),
            Utf8Path(copy / "fbclient.dll"));
    return copy.Run(
        {"check", "--host", "127.0.0.1", "--port", ClosedPort(), "C:\\TULVO\\DataBase\\TULVOBASE.GDB"},
        {{"ISC_PASSWORD", "masterkey"}});
}

}  // namespace

TEST(ConsoleClientLibraryTest, AMissingClientIsNamedWithWhatToInstall) {
    const TConsoleCopy copy;
    const TProgramRun run = CheckWithClient(copy, "");
    EXPECT_EQ(run.ExitCode, kFailure);
    EXPECT_EQ(
        FirstLine(run.Err),
        "raruduz: Не найдена клиентская библиотека Firebird fbclient.dll: её нет ни рядом с программой, ни в "
        "папке Firebird, которую называет реестр, ни в системной папке. " +
            kWhatToInstall);
    EXPECT_EQ(run.Out, "Изменения не сохранены\n");
    // The client is looked for once the run has begun and logged its start.
    EXPECT_NE(copy.LogText().find("Запущена процедура коррекции БД"), std::string::npos) << copy.LogText();
}

TEST(ConsoleClientLibraryTest, AClientOfTheOtherBitnessIsNamedWithError193) {
    const TConsoleCopy copy;
    const TProgramRun run = CheckWithClient(copy, "other-bitness");
    EXPECT_EQ(run.ExitCode, kFailure);
    EXPECT_EQ(FirstLine(run.Err), "raruduz: Клиентская библиотека Firebird " + (copy / "fbclient.dll") +
                                      " другой разрядности (ошибка 193), а программе нужна " + kBitness +
                                      ". " + kWhatToInstall);
}

TEST(ConsoleClientLibraryTest, AClientOlderThanFirebird3IsNamedAsTooOld) {
    const TConsoleCopy copy;
    const TProgramRun run = CheckWithClient(copy, "old");
    EXPECT_EQ(run.ExitCode, kFailure);
    EXPECT_EQ(FirstLine(run.Err),
              "raruduz: Клиентская библиотека Firebird " + (copy / "fbclient.dll") +
                  " слишком старая: в ней нет fb_get_master_interface, а программе нужен клиент "
                  "Firebird 3 или новее. " +
                  kWhatToInstall);
}
