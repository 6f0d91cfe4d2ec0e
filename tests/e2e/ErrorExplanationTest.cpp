// The built program on the test display: an error box says in Russian what happened and what to
// check, above the client's own text; a station whose folder and file name are Cyrillic.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/db/IBErrorCauses.h"
#include "tests/app/run/StationCases.h"
#include "tests/e2e/ProgramDriver.h"
#include "tests/support/firebird/ServerFolder.h"

namespace {

// Reads the log again on each call, so it can be polled while the program is still writing.
bool LogHas(const TProgramDriver& driver, const std::string& part) {
    for (const auto& line : driver.Program.LogLines())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// One program goes through all the cases in turn, so this also shows that a failed connection
// leaves the window ready for another try. Each box must be answered before the next case can fill
// in the fields.
TEST(ErrorExplanationTest, EachErrorBoxSaysWhatHappenedAndWhatToCheckAboveTheClientsText) {
    TStationTestDatabase db;
    const TServerFolder folder(db.Server(), "errors");
    const std::string textFile = folder.Path() + "/notes.fdb";
    {
        // The inner block closes the stream, so the whole text is on the disk before the server is
        // asked to open the file.
        std::ofstream file(textFile);
        for (int i = 0; i < 100; ++i) file << "Это текстовый файл, а не база данных.\n";
    }
    // The server opens this file and may run as another user. If it could not read it, the error
    // would be about opening the file and not about its contents.
    std::filesystem::permissions(textFile, std::filesystem::perms::all, std::filesystem::perm_options::add);
    // Each case differs from a working connection in one setting: the password, the port or the
    // file. The cause picks the expected Russian sentence, and the name labels the trace and the
    // picture.
    const struct {
        const char* name;
        std::string file, port, password;
        TIBErrorCause cause;
        const char* clientText;  // how the client's own text begins
    } cases[] = {
        {"wrong-password", db.FilePath(), db.Port(), db.Password() + "x", TIBErrorCause::WrongLogin,
         "Your user name and password are not defined."},
        {"refused-port", db.FilePath(), "1", db.Password(), TIBErrorCause::ServerUnreachable,
         "Unable to complete network request to host"},
        {"missing-file", folder.Path() + "/missing.fdb", db.Port(), db.Password(),
         TIBErrorCause::FileNotOpened, "I/O error during \"open\" operation"},
        {"not-a-database", textFile, db.Port(), db.Password(), TIBErrorCause::NotADatabase, "file "},
    };
    TProgramDriver P;
    P.Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        P.Fill(c.file, db.Host(), c.port, c.password);
        P.PressEnterInMainWindow();
        const std::string text = P.BoxText(kErrorTitle);
        // The box's lines: the sentence, then the client's text as it was.
        EXPECT_NE(text.find("---\n" + IBErrorAdvice(c.cause) + "\n" + c.clientText), std::string::npos)
            << text;
        const auto box = P.X.Find(kErrorTitle);
        ASSERT_TRUE(box);
        EXPECT_EQ(P.ShownOnScreen(*box, kErrorTitle, std::string("explained-error-box-") + c.name), "");
        ASSERT_TRUE(P.Answer(kErrorTitle, "Return"));
    }
    EXPECT_EQ(P.Close(), 0) << P.Program.Output();
}

// The folder and the database name are both Cyrillic, so the path has to survive the window, the
// client and the server for the run to reach its confirmation.
TEST(ErrorExplanationTest, AStationInACyrillicFolderIsRestoredFromTheWindow) {
    const TFbServerSettings server = TFbServerSettings::FromEnvironment();
    const TServerFolder folder(server, "азс");
    const TStationTestDatabase db(folder.Server(), TTestSchema::Station, "база");
    db.Execute(std::string(kStation) + NumberingCase());
    TProgramDriver P;
    // As a session without LANG starts it.
    P.Program.SetEnvironment("LC_ALL", "C");
    P.Start();
    P.Fill(db.FilePath(), db.Host(), db.Port(), db.Password());
    EXPECT_EQ(P.ShownOnScreen(P.Main, kMainTitle, "main-window-cyrillic-path"), "");
    P.PressEnterInMainWindow();
    const std::string question = P.BoxText("Внимание!");
    EXPECT_NE(question.find("Будет вставлено 8 записей в таблицу отливов."), std::string::npos) << question;
    ASSERT_TRUE(P.Answer("Внимание!", "Return"));
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!LogHas(P, "Данные сохранены в базе данных") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    // The same rows as for a database with a Latin path: the path must have no effect on what is
    // restored.
    EXPECT_EQ(db.Query(kRestoredRows), kNumbered);
    ASSERT_TRUE(P.Answer("Сообщение", "Return"));
    EXPECT_EQ(P.Close(), 0) << P.Program.Output();
}

}  // namespace
