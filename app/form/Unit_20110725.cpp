#include "app/form/Unit_20110725.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "app/form/FilenameEdit.h"
#include "app/form/ScreenCentring.h"
#include "app/framework/DefaultDatabase.h"
#include "app/framework/MessageBoxes.h"
#include "app/run/RestorationRun.h"
#include "app/run/StationComponents.h"
#include "app/run/ViewerProgress.h"
#include "logger/QLXLogger.h"
#include "platform/files/FileSystem.h"

std::unique_ptr<TQLXLogger> MainLog;

namespace {

constexpr const char* kDatabaseFilter = "База данных (*.gdb)|*.gdb|База данных (*.fdb)|*.fdb";

// Tahoma where installed; the font matcher picks the closest face otherwise.
QFont TahomaFont(int pixelSize, bool bold) {
    QFont font("Tahoma");
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The bounds were measured with Tahoma; a wider face that stands in for it is narrowed until
// the caption fits them, so that no caption is cut and none runs into the box beside it.
QFont FittedFont(QFont font, const QString& text, int width) {
    const int natural = QFontMetrics(font).horizontalAdvance(text);
    if (natural > width) font.setStretch(std::max(50, width * 100 / natural));
    // Where the face cannot be narrowed enough, a smaller size makes up the rest.
    while (QFontMetrics(font).horizontalAdvance(text) > width && font.pixelSize() > 8) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    return font;
}

}  // namespace

TForm1::TForm1(TMessageBoxes& boxes, const std::string& defaultPassword, const std::string& logFileName)
    : FBoxes(boxes), FLogFileName(logFileName) {
    CreateWindowFrame();
    CreateComponents(defaultPassword);
    CreateDatabaseComponents();
    SetTabOrder();
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    FormCreate();
}

TForm1::~TForm1() {
    FormDestroy();
}

void TForm1::CreateWindowFrame() {
    setWindowTitle(QString::fromUtf8("Исправление базы данных TULVO"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(537, 199);
    setFont(TahomaFont(11, false));
    new TScreenCentring(this);
}

void TForm1::CreateComponents(const std::string& defaultPassword) {
    AddLabel("Укажите имя файла рабочей базы данных:", {16, 8, 293, 16}, 13);
    FilenameEdit1 = new TFilenameEdit(this);
    FilenameEdit1->setGeometry(16, 30, 497, 21);
    FilenameEdit1->SetText(kGdbFileName);
    FilenameEdit1->SetFilter(kDatabaseFilter);

    AddLabel("Компьютер:", {16, 72, 81, 16}, 13);
    Edit1 = AddEdit({103, 71, 97, 21});
    Edit1->setText(kDefaultHost);
    AddLabel("Порт:", {217, 72, 38, 16}, 13);
    Edit2 = AddEdit({261, 71, 66, 21});
    Edit2->setText(kDefaultPort);
    AddLabel("Пароль БД:", {349, 72, 77, 16}, 13);
    Edit3 = AddEdit({432, 71, 81, 21});
    Edit3->setEchoMode(QLineEdit::Password);
    // Every character shows as "*", not as the style's own mask character.
    Edit3->setStyleSheet("lineedit-password-character: 42");
    Edit3->setText(QString::fromStdString(defaultPassword));
    AddLabel("Будут восстановлены записи отливов по таблице событий", {16, 106, 395, 16}, 13, true);

    Button1 = new QPushButton(QString::fromUtf8("Выполнить"), this);
    Button1->setGeometry(144, 136, 257, 55);
    Button1->setFont(TahomaFont(16, true));
    Button1->setDefault(true);
}

QLabel* TForm1::AddLabel(const char* text, QRect bounds, int pixelSize, bool red) {
    auto* label = new QLabel(QString::fromUtf8(text), this);
    label->setGeometry(bounds);
    label->setFont(FittedFont(TahomaFont(pixelSize, true), label->text(), bounds.width()));
    if (red) label->setStyleSheet("color: #FF0000");
    return label;
}

QLineEdit* TForm1::AddEdit(QRect bounds) {
    auto* edit = new QLineEdit(this);
    edit->setGeometry(bounds);
    return edit;
}

void TForm1::CreateDatabaseComponents() {
    FComponents = std::make_unique<TStationComponents>();
}

void TForm1::SetTabOrder() {
    setTabOrder(FilenameEdit1->Editor(), Edit1);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, Button1);
    FilenameEdit1->Editor()->setFocus();
}

void TForm1::FormCreate() {
    if (FileExists(kFdbFileName)) FilenameEdit1->SetText(kFdbFileName);
    MainLog = std::make_unique<TQLXLogger>(FLogFileName);
    MainLog->Log("", lkPlain);
    MainLog->Log("Программа запущенна", lkPlain);
}

void TForm1::FormDestroy() {
    if (MainLog) MainLog->Log("Выход из программы", lkPlain);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm1::Button1Click() {
    // A click or Enter that queued up while a run held the main thread belongs to that run.
    if (FRunning) return;
    FRunning = true;
    const TRunInputs inputs{FilenameEdit1->FileName(), Edit1->text().toStdString(),
                            Edit2->text().toStdString(), Edit3->text().toStdString()};
    try {
        TRestorationRun run(*FComponents, FBoxes, *MainLog, ViewerProgressFactory());
        run.Execute(inputs);
    } catch (const std::exception& failure) {
        FBoxes.ShowException(failure);
    }
    DiscardQueuedInput();
    FRunning = false;
}

void TForm1::DiscardQueuedInput() {
    // Fetch whatever input the display server holds for us and dispatch it while the run is still
    // marked busy, so that clicks and Enter given during the run start nothing afterwards.
    QGuiApplication::sync();
    QApplication::processEvents();
}
