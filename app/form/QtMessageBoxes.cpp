#include "app/form/QtMessageBoxes.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTextEdit>

TQtMessageBoxes::TQtMessageBoxes(std::string title) : FTitle(std::move(title)) {
    QCoreApplication::installTranslator(&FWording);
}

TModalResult TQtMessageBoxes::MessageBox(const std::string& text, const std::string& caption,
                                         TMsgButtons buttons, TMsgIcon icon) {
    return MessageBoxWithDetails(text, caption, buttons, icon, {});
}

TModalResult TQtMessageBoxes::MessageBoxWithDetails(const std::string& text, const std::string& caption,
                                                    TMsgButtons buttons, TMsgIcon icon,
                                                    const std::string& details) {
    // Texts break their lines with CR LF; the box wants bare line feeds.
    const QString shown = QString::fromStdString(text).replace("\r\n", "\n");
    QMessageBox box(icon == TMsgIcon::Error ? QMessageBox::Critical : QMessageBox::Information,
                    QString::fromStdString(caption), shown, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    // The buttons carry the Russian words that the program's texts refer to.
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    ok->setText(QString::fromUtf8("ОК"));
    if (buttons == TMsgButtons::OkCancel) {
        QPushButton* cancel = box.addButton(QMessageBox::Cancel);
        cancel->setText(QString::fromUtf8("Отмена"));
        box.setEscapeButton(cancel);
    }
    box.setDefaultButton(ok);
    if (!details.empty()) {
        box.setDetailedText(QString::fromStdString(details));
        if (auto* detailsView = box.findChild<QTextEdit*>())
            detailsView->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    }
    // Ctrl+C copies the box, caption and text, as the message boxes of the system do, so that a
    // user can paste a failure into a report.
    QObject::connect(new QShortcut(QKeySequence::Copy, &box), &QShortcut::activated, &box, [&box] {
        const QString rule = "---------------------------\n";
        QApplication::clipboard()->setText(rule + box.windowTitle() + "\n" + rule + box.text() + "\n" + rule);
    });
    box.exec();
    return box.clickedButton() == ok ? TModalResult::Ok : TModalResult::Cancel;
}
