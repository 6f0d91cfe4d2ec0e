#pragma once

#include <QWidget>
#include <string>

class QLineEdit;
class QToolButton;

// A file-name box: an edit box with a browse button that opens the open-file dialog. Only an
// existing file can be chosen there; a chosen name with a blank is put in double quotes.
class TFilenameEdit : public QWidget {
    Q_OBJECT
public:
    explicit TFilenameEdit(QWidget* parent = nullptr);

    // The box's text as shown, UTF-8.
    std::string Text() const;
    void SetText(const std::string& text);

    // The file name the text stands for (see FileNameFromBoxText).
    std::string FileName() const;

    // The dialog's filter in the "description|patterns|description|patterns" form.
    void SetFilter(const std::string& filter);

    // The edit box inside, to place the focus and the tab order.
    QLineEdit* Editor() const { return FEdit; }

private:
    void BrowseClick();

    QLineEdit* FEdit;
    QToolButton* FButton;
    QString FFilter;
};
