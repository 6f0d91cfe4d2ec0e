// The console program against the test server: a failure says in Russian what happened and what
// to check, above the client's own text; a station whose folder and file name are Cyrillic.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/db/IBErrorCauses.h"
#include "tests/app/console/ConsoleCases.h"
#include "tests/app/console/ConsoleProgram.h"
#include "tests/support/firebird/ServerFolder.h"

namespace {

constexpr int kDone = 0, kFailure = 1, kNotSaved = 3;

// A text file the server can read, named as a database.
std::string TextFileNamedAsADatabase(const TServerFolder& folder) {
    const std::string path = folder.Path() + "/notes.fdb";
    std::ofstream file(path);
    for (int i = 0; i < 100; ++i) file << "Это текстовый файл, а не база данных.\n";
    file.close();
    std::filesystem::permissions(path, std::filesystem::perms::all, std::filesystem::perm_options::add);
    return path;
}

TEST(ConsoleErrorsTest, AFailureSaysWhatHappenedAndWhatToCheckAboveTheClientsText) {
    const TNumberingStation db;
    const TServerFolder folder(db.Server(), "errors");
    const struct {
        const char* name;
        std::string port, file, password;
        TIBErrorCause cause;
        const char* clientText;  // how the client's own text begins
    } cases[] = {
        {"wrong password", db.Port(), db.FilePath(), db.Password() + "x", TIBErrorCause::WrongLogin,
         "Your user name and password are not defined."},
        {"refused port", "1", db.FilePath(), db.Password(), TIBErrorCause::ServerUnreachable,
         "Unable to complete network request to host"},
        {"missing file", db.Port(), folder.Path() + "/missing.fdb", db.Password(),
         TIBErrorCause::FileNotOpened, "I/O error during \"open\" operation"},
        {"a text file named as a database", db.Port(), TextFileNamedAsADatabase(folder), db.Password(),
         TIBErrorCause::NotADatabase, "file "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TConsoleProgram program;
        program.SetEnvironment("ISC_PASSWORD", c.password);
        EXPECT_EQ(program.Run({"check", "--quiet", "--host", db.Host(), "--port", c.port, c.file}), kFailure)
            << program.Err();
        EXPECT_NE(program.Err().find("raruduz: " + IBErrorAdvice(c.cause) + "\r\n" + c.clientText),
                  std::string::npos)
            << program.Err();
        // The log, all a scheduled run leaves, keeps the same failure as an error line.
        EXPECT_NE(program.LogText().find(" [ошиб] " + IBErrorAdvice(c.cause) + "\r\n" + c.clientText),
                  std::string::npos)
            << program.LogText();
    }
}

// Cron and services start programs without LANG: the POSIX locale must not stop a Cyrillic path.
class ConsoleCyrillicPathTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ConsoleCyrillicPathTest, AStationInACyrillicFolderIsCheckedAndRestoredAloneAndFromAList) {
    const TFbServerSettings server = TFbServerSettings::FromEnvironment();
    const TServerFolder folder(server, "азс");
    const TStationTestDatabase db(folder.Server(), TTestSchema::Station, "база");
    db.Execute(std::string(kStation) + NumberingCase());
    TConsoleProgram P;
    P.SetEnvironment("ISC_PASSWORD", db.Password());
    if (*GetParam() != '\0') P.SetEnvironment("LC_ALL", GetParam());

    EXPECT_EQ(P.Run({"check", "--host", db.Host(), "--port", db.Port(), db.FilePath()}), kNotSaved)
        << P.Err();
    EXPECT_NE(P.Out().find("Найдено записей: 8"), std::string::npos) << P.Out() << P.Err();
    EXPECT_TRUE(db.Query(kRestoredRows).empty());

    const std::string unreachable = db.Host() + "/1:" + db.FilePath();
    const auto list = P.Folder() / "stations.txt";
    std::ofstream(list) << StationName(db) << "\n" << unreachable << "\n";
    EXPECT_EQ(P.Run({"restore", "--yes", "--quiet", "--stations", list.string()}), kFailure) << P.Err();
    EXPECT_EQ(db.Query(kRestoredRows), kNumbered);
    const auto summary = Split(P.Out(), "\n");
    ASSERT_EQ(summary.size(), 4u) << P.Out();
    EXPECT_NE(summary[1].find(StationName(db)), std::string::npos) << P.Out();
    EXPECT_NE(summary[1].find("сохранено"), std::string::npos) << P.Out();
    // A station's failure keeps to its line: the sentence, then the client's text.
    EXPECT_NE(summary[2].find("ошибка: " + IBErrorAdvice(TIBErrorCause::ServerUnreachable) +
                              "  Unable to complete network request"),
              std::string::npos)
        << P.Out();
    EXPECT_EQ(summary.back(), "Сохранено записей: 8");
}

INSTANTIATE_TEST_SUITE_P(Locales, ConsoleCyrillicPathTest, ::testing::Values("", "C"), [](const auto& info) {
    return *info.param ? std::string("LC_ALL_") + info.param : std::string("Inherited");
});

}  // namespace
