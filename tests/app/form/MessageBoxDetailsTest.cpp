// The confirmation box with details: its own text and buttons stay, the details unfold under a
// Russian button and show the rows in a fixed-pitch font. Runs on the off-screen display that
// FormTest.cpp sets up for this executable.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include "app/form/QtMessageBoxes.h"

namespace {

QAbstractButton* ButtonNamed(const QMessageBox& box, const QString& text) {
    for (QAbstractButton* button : box.findChildren<QAbstractButton*>()) {
        if (button->text() == text) return button;
    }
    return nullptr;
}

struct TSeen {
    QString Text, Details, DetailsButtonAfterClick;
    bool Ok = false, Cancel = false, DetailsButton = false, FixedPitch = false;
};

// Looks at the box once it is up, unfolds the details and answers Cancel.
void InspectAndCancel(TSeen& seen) {
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen.Text = box->text();
        seen.Details = box->detailedText();
        seen.Ok = ButtonNamed(*box, QString::fromUtf8("ОК")) != nullptr;
        QAbstractButton* cancel = ButtonNamed(*box, QString::fromUtf8("Отмена"));
        seen.Cancel = cancel != nullptr;
        QAbstractButton* details = ButtonNamed(*box, QString::fromUtf8("Подробнее…"));
        seen.DetailsButton = details != nullptr;
        if (details) {
            details->click();
            seen.DetailsButtonAfterClick = details->text();
        }
        if (auto* view = box->findChild<QTextEdit*>()) seen.FixedPitch = QFontInfo(view->font()).fixedPitch();
        if (cancel) cancel->click();
    });
}

}  // namespace

TEST(MessageBoxDetailsTest, TheConfirmationKeepsItsButtonsAndUnfoldsTheRowsUnderARussianButton) {
    TQtMessageBoxes boxes("Raruduzuz");
    TSeen seen;
    InspectAndCancel(seen);
    const std::string details = "Контроллер  Запись\n         1       1\n";
    EXPECT_EQ(boxes.MessageBoxWithDetails("Будет вставлено 1 записей\r\nв таблицу", "Внимание!",
                                          TMsgButtons::OkCancel, TMsgIcon::Information, details),
              TModalResult::Cancel);
    EXPECT_EQ(seen.Text, QString::fromUtf8("Будет вставлено 1 записей\nв таблицу"));
    EXPECT_EQ(seen.Details.toStdString(), details);
    EXPECT_TRUE(seen.Ok);
    EXPECT_TRUE(seen.Cancel);
    EXPECT_TRUE(seen.DetailsButton);
    EXPECT_EQ(seen.DetailsButtonAfterClick, QString::fromUtf8("Скрыть подробности"));
    EXPECT_TRUE(seen.FixedPitch);
}

TEST(MessageBoxDetailsTest, ABoxWithoutDetailsHasNoDetailsButton) {
    TQtMessageBoxes boxes("Raruduzuz");
    TSeen seen;
    InspectAndCancel(seen);
    EXPECT_EQ(boxes.MessageBox("Вопрос", "Внимание!", TMsgButtons::OkCancel, TMsgIcon::Information),
              TModalResult::Cancel);
    EXPECT_TRUE(seen.Cancel);
    EXPECT_FALSE(seen.DetailsButton);
}
