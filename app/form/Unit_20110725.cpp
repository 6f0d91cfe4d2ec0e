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
#include "app/framework/MainFormLayout.h"
#include "app/framework/MessageBoxes.h"
#include "app/run/RestorationRun.h"
#include "app/run/StationComponents.h"
#include "app/run/ViewerProgress.h"
#include "logger/QLXLogger.h"
#include "platform/files/FileSystem.h"

std::unique_ptr<TQLXLogger> MainLog;

namespace {

QString QtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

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
    setWindowTitle(QtText(MainFormLayout::kCaption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(MainFormLayout::kClientWidth, MainFormLayout::kClientHeight);
    setFont(TahomaFont(MainFormLayout::kFontPixels, false));
    new TScreenCentring(this);
}

void TForm1::CreateComponents(const std::string& defaultPassword) {
    for (const TFormControl& control : MainFormLayout::kControls) {
        QWidget* widget = CreateControl(control);
        if (control.Name == "FilenameEdit1") FilenameEdit1 = static_cast<TFilenameEdit*>(widget);
        if (control.Name == "Edit1") Edit1 = static_cast<QLineEdit*>(widget);
        if (control.Name == "Edit2") Edit2 = static_cast<QLineEdit*>(widget);
        if (control.Name == "Edit3") Edit3 = static_cast<QLineEdit*>(widget);
        if (control.Name == "Button1") Button1 = static_cast<QPushButton*>(widget);
    }
    FilenameEdit1->SetText(kGdbFileName);
    FilenameEdit1->SetFilter(std::string(MainFormLayout::kDatabaseFilter));
    Edit1->setText(kDefaultHost);
    Edit2->setText(kDefaultPort);
    Edit3->setText(QString::fromStdString(defaultPassword));
}

QWidget* TForm1::CreateControl(const TFormControl& control) {
    const QRect bounds(control.Bounds.Left, control.Bounds.Top, control.Bounds.Width, control.Bounds.Height);
    switch (control.Kind) {
        case TFormControlKind::Label:
            return AddLabel(control, bounds);
        case TFormControlKind::FilenameEdit: {
            auto* edit = new TFilenameEdit(this);
            edit->setGeometry(bounds);
            return edit;
        }
        case TFormControlKind::Edit:
            return AddEdit(bounds);
        case TFormControlKind::PasswordEdit: {
            QLineEdit* edit = AddEdit(bounds);
            edit->setEchoMode(QLineEdit::Password);
            // Every character shows as "*", not as the style's own mask character.
            edit->setStyleSheet("lineedit-password-character: 42");
            return edit;
        }
        case TFormControlKind::DefaultButton: {
            auto* button = new QPushButton(QtText(control.Text), this);
            button->setGeometry(bounds);
            button->setFont(TahomaFont(control.FontPixels, control.Bold));
            button->setDefault(true);
            return button;
        }
    }
    return nullptr;
}

QLabel* TForm1::AddLabel(const TFormControl& control, QRect bounds) {
    auto* label = new QLabel(QtText(control.Text), this);
    label->setGeometry(bounds);
    label->setFont(FittedFont(TahomaFont(control.FontPixels, control.Bold), label->text(), bounds.width()));
    if (control.Red) label->setStyleSheet("color: #FF0000");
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
