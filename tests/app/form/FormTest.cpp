// The main window on an off-screen display: its layout and texts, the masked password, Enter in
// every box, the file-name default, and the start and exit lines of its log and of its runs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/form/FilenameEdit.h"
#include "app/form/Unit_20110725.h"
#include "app/framework/MessageBoxes.h"
#include "logger/QLXLogger.h"
#include "platform/db/IBErrorCauses.h"
#include "platform/sysutils/System.h"
#include "tests/app/support/LogMessages.h"

namespace {

class TRecordedBoxes : public TMessageBoxes {
public:
    // Returns Cancel at once instead of waiting for a person, so a run that ends in an error box
    // comes straight back to the test. Each call adds one entry, so the size of Texts is the
    // number of boxes shown.
    TModalResult MessageBox(const std::string& text, const std::string&, TMsgButtons, TMsgIcon) override {
        Texts.push_back(text);
        return TModalResult::Cancel;
    }
    std::vector<std::string> Texts;

protected:
    std::string ApplicationTitle() const override { return "Raruduzuz"; }
};

// One application object on the off-screen display for every test, gone before the process ends.
class TQtEnvironment : public testing::Environment {
public:
    // The platform has to be chosen first, because QApplication reads QT_QPA_PLATFORM while it is
    // being constructed.
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        FApplication = std::make_unique<QApplication>(FArgc, FArgv);
        FLoggerUnit = std::make_unique<TQLXLoggerUnit>();
    }
    // Takes things down in the reverse of SetUp: the logger unit goes while the application still
    // exists.
    void TearDown() override {
        FLoggerUnit.reset();
        FApplication.reset();
    }

private:
    // QApplication keeps a reference to argc and the argv pointers for its whole life. That is why
    // they are fields, declared ahead of FApplication, and not locals of SetUp.
    int FArgc = 1;
    char FName[16] = "app_form_tests";
    char* FArgv[2] = {FName, nullptr};
    std::unique_ptr<QApplication> FApplication;
    std::unique_ptr<TQLXLoggerUnit> FLoggerUnit;
};

// The initialiser registers the environment before main runs. googletest takes ownership of the
// object and deletes it, so nothing here does.
[[maybe_unused]] testing::Environment* const gQtEnvironment =
    testing::AddGlobalTestEnvironment(new TQtEnvironment);

class FormTest : public testing::Test {
protected:
    // A log left by an earlier test would add lines to the ones checked here. Removing a file that
    // is not there is no error.
    void SetUp() override { std::filesystem::remove(ProgramFolder() + "RaruduzUZ.log"); }
    void TearDown() override { std::filesystem::remove(ProgramFolder() + "RaruduzUZ.log"); }

    // Finds a child by its type and its exact rectangle, in its parent's coordinates, so a box
    // that moved by one pixel is not found. Gives nullptr then, which callers check with
    // ASSERT_TRUE before using the pointer.
    template <typename T>
    static T* At(const QWidget& form, QRect bounds) {
        for (T* child : form.findChildren<T*>()) {
            if (child->geometry() == bounds) return child;
        }
        return nullptr;
    }

    TRecordedBoxes Boxes;
};

}  // namespace

TEST_F(FormTest, TheWindowHoldsItsBoxesWithTheirTextsAndBounds) {
    TForm1 form(Boxes, "s3cret", "RaruduzUZ.log");
    EXPECT_EQ(form.windowTitle().toStdString(), "Исправление базы данных TULVO");
    EXPECT_EQ(form.size(), QSize(537, 199));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());

    const struct {
        QRect bounds;
        const char* text;
    } labels[] = {
        {{16, 8, 293, 16}, "Укажите имя файла рабочей базы данных:"},
        {{16, 72, 81, 16}, "Компьютер:"},
        {{217, 72, 38, 16}, "Порт:"},
        {{349, 72, 77, 16}, "Пароль БД:"},
        {{16, 106, 395, 16}, "Будут восстановлены записи отливов по таблице событий"},
    };
    for (const auto& l : labels) {
        const QLabel* label = At<QLabel>(form, l.bounds);
        ASSERT_TRUE(label) << l.text;
        EXPECT_EQ(label->text().toStdString(), l.text);
        EXPECT_TRUE(label->font().bold()) << l.text;
    }

    const QLineEdit* host = At<QLineEdit>(form, {103, 71, 97, 21});
    const QLineEdit* port = At<QLineEdit>(form, {261, 71, 66, 21});
    const QLineEdit* password = At<QLineEdit>(form, {432, 71, 81, 21});
    ASSERT_TRUE(host && port && password);
    EXPECT_EQ(host->text().toStdString(), "LOCALHOST");
    EXPECT_EQ(port->text().toStdString(), "3050");
    EXPECT_EQ(password->text().toStdString(), "s3cret");
    // text() gives the real password and displayText() what is drawn: the six characters of
    // "s3cret" become six asterisks.
    EXPECT_EQ(password->displayText().toStdString(), "******");
    ASSERT_TRUE(At<TFilenameEdit>(form, {16, 30, 497, 21}));

    const QPushButton* button = At<QPushButton>(form, {144, 136, 257, 55});
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text().toStdString(), "Выполнить");
    EXPECT_TRUE(button->isDefault());
}

TEST_F(FormTest, EnterInEveryBoxStartsARun) {
    {
        // The inner block destroys the form before the log is read, since the exit line checked
        // below must already be in it.
        TForm1 form(Boxes, "s3cret", "RaruduzUZ.log");
        form.show();
        // Nothing listens on port 1: every run ends in the error box of a refused connection.
        QLineEdit* port = At<QLineEdit>(form, {261, 71, 66, 21});
        ASSERT_TRUE(port);
        port->setText("1");
        const QList<QLineEdit*> boxes = form.findChildren<QLineEdit*>();
        // The file name, host, port and password boxes. The count also fixes the number of runs
        // expected below.
        ASSERT_EQ(boxes.size(), 4);
        for (QLineEdit* box : boxes) QTest::keyClick(box, Qt::Key_Return);
    }
    ASSERT_EQ(Boxes.Texts.size(), 4u);
    const auto log = LogMessagesOf(ProgramFolder() + "RaruduzUZ.log");
    // Guards the iterator range below, which needs at least two lines, and leaves one more for the
    // exit line.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 2),
              (std::vector<std::string>{"", "Программа запущенна"}));
    EXPECT_EQ(log.back(), "Выход из программы");
    // Every run: its start, then its failure as its error box shows it (the sentence on the line
    // of the time stamp, the client's text on lines of its own, which carry no kind tag).
    const std::string start = "[инф] Запущена процедура коррекции БД";
    const std::string failure = "[ошиб] " + IBErrorAdvice(TIBErrorCause::ServerUnreachable);
    // Keeps only the tagged lines, so the start and exit lines and the client's own text drop out
    // and four start and failure pairs remain.
    std::vector<std::string> runLines;
    for (const std::string& line : log)
        if (line.starts_with("[")) runLines.push_back(line);
    EXPECT_EQ(runLines,
              (std::vector<std::string>{start, failure, start, failure, start, failure, start, failure}));
}

TEST_F(FormTest, TheFileBoxStartsWithTheFdbNameOnlyWhenThatFileExists) {
    // The process id in the name keeps test programs running at the same time out of each other's
    // folder.
    const auto folder = std::filesystem::temp_directory_path() / ("raruduz-form-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto previous = std::filesystem::current_path();
    // On a POSIX system backslash and colon are ordinary characters, so the Windows path used
    // below is one long relative file name. Changing the working directory makes that file land in
    // the temporary folder.
    std::filesystem::current_path(folder);
    std::ofstream("C:\\TULVO\\DataBase\\TULVOBASE.GDB") << "x";
    std::string withoutFdb, withFdb;
    {
        TForm1 form(Boxes, "", "RaruduzUZ.log");
        withoutFdb = form.findChild<TFilenameEdit*>()->Text();
    }
    // The GDB file is still there, so the second form sees both names and has to prefer the FDB
    // one.
    std::ofstream("C:\\TULVO\\DataBase\\TULVOBASE.FDB") << "x";
    {
        // A new form is needed because the test is about the text the box starts with.
        TForm1 form(Boxes, "", "RaruduzUZ.log");
        withFdb = form.findChild<TFilenameEdit*>()->Text();
    }
    // The working directory is put back before the folder it pointed to is removed.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(withoutFdb, "C:\\TULVO\\DataBase\\TULVOBASE.GDB");
    EXPECT_EQ(withFdb, "C:\\TULVO\\DataBase\\TULVOBASE.FDB");
}
