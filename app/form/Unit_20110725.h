#pragma once

#include <QDialog>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QFont;
class TFilenameEdit;
class TMessageBoxes;
class TQLXLogger;
class TStationComponents;
struct TFormControl;

// The program's log "RaruduzUZ.log": created by the main window's creation on the file the window
// is given, and alive until the process ends.
extern std::unique_ptr<TQLXLogger> MainLog;

// The main window: the four inputs of a restoration run, the run button and the database
// components that the run works with. Enter in any box presses the run button.
class TForm1 : public QDialog {
    Q_OBJECT
public:
    // `boxes` shows the run's message boxes and its failures; `defaultPassword` fills the password box;
    // `logFileName` is the log's file (a name without folder lies in the program's folder).
    TForm1(TMessageBoxes& boxes, const std::string& defaultPassword, const std::string& logFileName);
    ~TForm1() override;

    // The run button's click: one restoration run with the boxes' values of this moment.
    void Button1Click();

protected:
    // Esc does not close the main window (only its close box and Alt+F4 do).
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateWindowFrame();
    void CreateComponents(const std::string& defaultPassword);
    void CreateDatabaseComponents();
    void SetTabOrder();
    void FormCreate();
    void FormDestroy();
    void DiscardQueuedInput();

    QWidget* CreateControl(const TFormControl& control);
    QLabel* AddLabel(const TFormControl& control, QRect bounds);
    QLineEdit* AddEdit(QRect bounds);

    TMessageBoxes& FBoxes;
    TFilenameEdit* FilenameEdit1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QPushButton* Button1 = nullptr;
    std::unique_ptr<TStationComponents> FComponents;
    const std::string FLogFileName;
    bool FRunning = false;
};
