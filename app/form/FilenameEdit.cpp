/*
 * Joins an edit box and a browse button into one file-name field. The edit box holds the only copy
 * of the name: FileName derives the plain name from its text, and BrowseClick starts the dialog
 * from that name and writes the chosen file back as box text. The filter is kept in its "|" form
 * and converted each time the dialog opens.
 */
#include "app/form/FilenameEdit.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStringList>
#include <QToolButton>

#include "app/form/detail/RussianFileColumns.h"
#include "app/framework/FilenameText.h"
#include "app/framework/MainFormLayout.h"

namespace {

// "Name (*.a)|*.a|Other|*.b;*.c" becomes "Name (*.a);;Other (*.b *.c)": the dialog takes its
// patterns from the brackets of each description.
QString DialogNameFilters(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList filters;
    // Parts are taken in pairs, so a last description without patterns is dropped and an empty
    // filter gives an empty result.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(';', ' ');
        const QString bracketed = "(" + patterns + ")";
        // The brackets are compared after ";" has become a blank: "Text (*.a;*.b)|*.a;*.b" does
        // not contain "(*.a *.b)" and gets it appended.
        filters << (parts[i].contains(bracketed) ? parts[i] : parts[i] + " " + bracketed);
    }
    return filters.join(";;");
}

}  // namespace

TFilenameEdit::TFilenameEdit(QWidget* parent)
    : QWidget(parent), FEdit(new QLineEdit(this)), FButton(new QToolButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FEdit);
    layout->addWidget(FButton);
    FButton->setText(QString::fromUtf8(MainFormLayout::kBrowseCaption.data(),
                                       static_cast<qsizetype>(MainFormLayout::kBrowseCaption.size())));
    // A click on the button leaves the focus where it was, and Tab passes the button by.
    FButton->setFocusPolicy(Qt::NoFocus);
    FButton->setFixedWidth(MainFormLayout::kBrowseWidth);
    setFocusProxy(FEdit);
    connect(FButton, &QToolButton::clicked, this, &TFilenameEdit::BrowseClick);
}

std::string TFilenameEdit::Text() const {
    return FEdit->text().toStdString();
}

void TFilenameEdit::SetText(const std::string& text) {
    FEdit->setText(QString::fromStdString(text));
}

std::string TFilenameEdit::FileName() const {
    return FileNameFromBoxText(Text());
}

void TFilenameEdit::SetFilter(const std::string& filter) {
    FFilter = QString::fromStdString(filter);
}

void TFilenameEdit::BrowseClick() {
    // The dialog starts where the current name points, when it points anywhere real.
    const QString start = QFileInfo(QString::fromStdString(FileName())).absolutePath();
    QFileDialog dialog(this, QString(), start, DialogNameFilters(FFilter));
    // The proxy model set below works only in Qt's own dialog, so the native one is turned off
    // first.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setProxyModel(new detail::TRussianFileColumns(&dialog));
    // A cancelled dialog leaves the box's text untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    SetText(BoxTextForChosenFile(dialog.selectedFiles().front().toStdString()));
}
