// The message boxes on the off-screen display that FormTest.cpp sets up for this executable: the
// confirmation's buttons and its details, one row a line, unfolded under a Russian button; texts
// with words wider than the box wrapped inside it; the box on the screen whatever its text; Ctrl+C;
// and a box the user can make larger.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include "app/form/MessageBoxDialog.h"
#include "app/form/QtMessageBoxes.h"
#include "app/form/detail/BoxTextView.h"
#include "app/form/detail/CharacterGridView.h"

namespace {

// A heading and two records, which makes three rows: the line break at the end does not start a
// fourth.
const QString kRows = QString::fromUtf8(
    "Контроллер  Запись  Время                Оператор             Литры\n"
    "         1       1  01.05.2024 08:00:00  Иванов И.И. (№1001)   0,01\n"
    "         2      11  01.05.2024 09:00:00  №1999                12,30\n");

// A hidden button counts as missing. isVisible() is also false while the box itself is not shown,
// so this works only once the box is up.
QAbstractButton* ButtonNamed(const QWidget& box, const QString& text) {
    for (QAbstractButton* button : box.findChildren<QAbstractButton*>()) {
        if (button->text() == text && button->isVisible()) return button;
    }
    return nullptr;
}

// The widest of the lines the view has laid out, and how many there are.
struct TLaidOut {
    qreal Widest = 0;
    int Lines = 0;
};

// Goes through the paragraphs and, in each, the lines that wrapping made of it: a paragraph broken
// into three adds three to Lines. The view must have been shown before, as a paragraph not yet
// laid out has no lines to count.
TLaidOut LaidOut(const detail::TBoxTextView& view) {
    TLaidOut laidOut;
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            // The width the text itself takes up, not the width the line was allowed.
            laidOut.Widest = std::max(laidOut.Widest, layout->lineAt(i).naturalTextWidth());
            ++laidOut.Lines;
        }
    }
    return laidOut;
}

// What was read from the box while it was up, copied out so that the test can check it after the
// modal call has returned. The defaults stand when no box was found.
struct TSeen {
    QString Text, Details, DetailsButtonAfterClick;
    bool Ok = false, Cancel = false, DetailsButton = false, DetailsShown = false, Grew = false;
    int Rows = 0;
};

// Looks at the box once it is up, unfolds the details and answers Cancel.
void InspectAndCancel(TSeen& seen) {
    // The timer fires only from an event loop, here the one the modal box runs. So this must be
    // called before the box is opened, and `seen` must outlive that call.
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<TMessageBoxDialog*>(QApplication::activeModalWidget());
        if (!box) return;
        seen.Text = box->Text();
        seen.Ok = ButtonNamed(*box, QString::fromUtf8("ОК")) != nullptr;
        QAbstractButton* cancel = ButtonNamed(*box, QString::fromUtf8("Отмена"));
        seen.Cancel = cancel != nullptr;
        QAbstractButton* details = ButtonNamed(*box, QString::fromUtf8("Подробнее…"));
        seen.DetailsButton = details != nullptr;
        if (details) {
            // Taken before the click, to tell afterwards whether unfolding made the box taller.
            const QSize folded = box->size();
            details->click();
            seen.DetailsButtonAfterClick = details->text();
            const auto* view = box->findChild<detail::TCharacterGridView*>();
            seen.DetailsShown = view && view->isVisible();
            seen.Details = view ? view->Text() : QString();
            seen.Rows = view ? view->RowCount() : 0;
            seen.Grew = box->height() > folded.height();
        }
        // Comes last because it closes the box, after which its children can no longer be relied
        // on.
        if (cancel) cancel->click();
    });
}

// Two opposite corners are enough for upright rectangles. QRect's bottomRight() is the last pixel
// inside, so a rectangle lies within itself.
bool LiesWithin(const QRect& inner, const QRect& outer) {
    return outer.contains(inner.topLeft()) && outer.contains(inner.bottomRight());
}

}  // namespace

TEST(MessageBoxDialogTest, TheConfirmationKeepsItsButtonsAndUnfoldsTheRowsUnderARussianButton) {
    TQtMessageBoxes boxes("Raruduzuz");
    TSeen seen;
    InspectAndCancel(seen);
    EXPECT_EQ(boxes.MessageBoxWithDetails("Будет вставлено 2 записей\r\nв таблицу", "Внимание!",
                                          TMsgButtons::OkCancel, TMsgIcon::Information, kRows.toStdString()),
              TModalResult::Cancel);
    // The "\r\n" passed in is shown as a single "\n".
    EXPECT_EQ(seen.Text, QString::fromUtf8("Будет вставлено 2 записей\nв таблицу"));
    EXPECT_TRUE(seen.Ok);
    EXPECT_TRUE(seen.Cancel);
    EXPECT_TRUE(seen.DetailsButton);
    EXPECT_EQ(seen.DetailsButtonAfterClick, QString::fromUtf8("Скрыть подробности"));
    EXPECT_TRUE(seen.DetailsShown);
    EXPECT_TRUE(seen.Grew);
    EXPECT_EQ(seen.Details, kRows);
    EXPECT_EQ(seen.Rows, 3);  // one row a line, none wrapped
}

TEST(MessageBoxDialogTest, ABoxWithoutDetailsHasNoDetailsButton) {
    TQtMessageBoxes boxes("Raruduzuz");
    TSeen seen;
    InspectAndCancel(seen);
    EXPECT_EQ(boxes.MessageBox("Вопрос", "Внимание!", TMsgButtons::OkCancel, TMsgIcon::Information),
              TModalResult::Cancel);
    // True only if the timer found the box, so the check below means a missing button and not a
    // missing box.
    EXPECT_TRUE(seen.Cancel);
    EXPECT_FALSE(seen.DetailsButton);
}

TEST(MessageBoxDialogTest, EveryTextIsWrappedInsideABoxThatLiesOnTheScreenAndCopiesWhole) {
    // 5 + 295 = 300 characters without a blank, so wrapping at blanks alone could not fit it.
    const QString path = "/srv/" + QString(295, 'a');
    const struct {
        const char* name;
        QString text;
        bool scrolls;
    } cases[] = {
        {"the confirmation",
         QString::fromUtf8("Будет вставлено 8 записей в таблицу отливов.\nНажмите \"ОК\""), false},
        {"a path of 300 characters", "I/O error during \"open\" operation for file \"" + path + "\"", false},
        {"a host of 10,000 characters",
         "Unable to complete network request to host \"" + QString(10000, 'h') + "\".", true},
        {"300 lines", QString("line\n").repeated(300), true},
    };
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMessageBoxDialog box("Raruduzuz", c.text, TMsgButtons::Ok, TMsgIcon::Error, {}, nullptr);
        // show() does not block as a modal call would, so the test can measure the box while it is
        // up.
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        EXPECT_TRUE(LiesWithin(box.frameGeometry(), screen))
            << box.frameGeometry().width() << "x" << box.frameGeometry().height();
        const auto* view = box.findChild<detail::TBoxTextView*>();
        ASSERT_TRUE(view);
        // The view may sit inside other widgets, so its corner is converted to the box's
        // coordinates before comparing.
        EXPECT_TRUE(LiesWithin(QRect(view->mapTo(&box, QPoint(0, 0)), view->size()), box.rect()));
        // No line is wider than the place it is shown in.
        const TLaidOut laidOut = LaidOut(*view);
        EXPECT_LE(laidOut.Widest, view->viewport()->width());
        // The limit is on the text; a scroll bar may add its own width to the view.
        EXPECT_LE(view->width(), TMessageBoxDialog::kTextMaxWidth + view->verticalScrollBar()->width());
        // The whole text is in sight, or a scroll bar says there is more.
        EXPECT_EQ(view->verticalScrollBar()->isVisible(), c.scrolls);
        if (!c.scrolls) {
            EXPECT_LE(view->document()->size().height(), view->viewport()->height());
        }
        // Picks the path and the host name: long texts with no line break of their own, where a
        // second line can come only from wrapping. The 300 lines are left out, as they would pass
        // without any.
        if (c.text.size() > 250 && !c.text.contains('\n')) {
            EXPECT_GT(laidOut.Lines, 1);
        }

        // The key press is meant for the active window. Clearing the clipboard first proves that
        // the text read below was put there by this key press.
        box.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        QApplication::clipboard()->clear();
        QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
        const QString rule = "---------------------------\n";
        // The copy holds the title and the whole text between rules, including what is scrolled
        // out of sight. The 300 lines end in a break already, so there an empty line precedes the
        // last rule.
        EXPECT_EQ(QApplication::clipboard()->text(), rule + "Raruduzuz\n" + rule + c.text + "\n" + rule);
    }
}

TEST(MessageBoxDialogTest, TheUserMayEnlargeTheBoxAndTheDetailsTakeTheRoom) {
    QString manyRows;
    // Section 1 is the first record, after the heading at 0. section() drops the separator, so the
    // break is added again.
    for (int i = 0; i < 200; ++i) manyRows += kRows.section('\n', 1, 1) + "\n";
    TMessageBoxDialog box(QString::fromUtf8("Внимание!"), "?", TMsgButtons::OkCancel, TMsgIcon::Information,
                          manyRows, nullptr);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    box.ToggleDetails();
    auto* view = box.findChild<detail::TCharacterGridView*>();
    ASSERT_TRUE(view && view->isVisible());
    EXPECT_NE(box.minimumSize(), box.maximumSize());
    // 200 rows do not fit: the view shows some and scrolls, without wrapping any.
    EXPECT_EQ(view->RowCount(), 200);
    EXPECT_TRUE(view->verticalScrollBar()->isVisible());
    const QSize before = view->size();
    box.resize(box.size() + QSize(100, 150));
    // Lets the layout act on the new size before the view is measured.
    QApplication::processEvents();
    // The view grows by exactly what the box grew, so the text and the buttons take none of the
    // added height.
    EXPECT_EQ(view->size(), before + QSize(100, 150));
}
