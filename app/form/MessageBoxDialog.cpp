/*
 * Builds a modal-style message box from an icon, a text, buttons and optional details, and keeps
 * its size and place within the screen's work area. The constructor adds the parts from top to
 * bottom, and FitToWorkArea then sizes the whole; ToggleDetails shows or hides the details and
 * fits the box again. FAnswer starts as Cancel and only the OK button changes it, so every other
 * way of closing answers Cancel.
 */
#include "app/form/MessageBoxDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "app/form/detail/BoxTextView.h"
#include "app/form/detail/CharacterGridView.h"

namespace {

const QString kUnfold = QString::fromUtf8("Подробнее…");
const QString kFold = QString::fromUtf8("Скрыть подробности");

}  // namespace

TMessageBoxDialog::TMessageBoxDialog(const QString& caption, const QString& text, TMsgButtons buttons,
                                     TMsgIcon icon, const QString& details, QWidget* owner)
    : QDialog(owner), FText(text), FDetails(details) {
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Must exist before the Create calls, which reach it through layout() and append to it; their
    // order is the order on the screen.
    new QVBoxLayout(this);
    CreateText(icon);
    CreateButtons(buttons);
    if (!FDetails.isEmpty()) CreateDetails();
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this,
            [this] { QApplication::clipboard()->setText(CopiedText()); });
    // The box has no size chosen by the user yet, so there is none to keep.
    FitToWorkArea(false);
}

QRect TMessageBoxDialog::WorkArea() const {
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // Without a screen (a display that went away) the box keeps to a small one's size.
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

void TMessageBoxDialog::CreateText(TMsgIcon icon) {
    auto* row = new QHBoxLayout;
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    auto* picture = new QLabel(this);
    picture->setObjectName("icon");
    picture->setPixmap(style()
                           ->standardIcon(icon == TMsgIcon::Error ? QStyle::SP_MessageBoxCritical
                                                                  : QStyle::SP_MessageBoxInformation,
                                          nullptr, this)
                           .pixmap(iconSize, iconSize));
    row->addWidget(picture, 0, Qt::AlignTop);
    FTextView = new detail::TBoxTextView(FText, this);
    const QRect area = WorkArea();
    // A work area of 800 by 600 gives min(500, 400) = 400 by 300; one 1920 wide gives min(500,
    // 960) = 500.
    FTextView->SetLimits(std::min(kTextMaxWidth, area.width() / 2), area.height() / 2);
    row->addWidget(FTextView, 1);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void TMessageBoxDialog::CreateButtons(TMsgButtons buttons) {
    auto* box = new QDialogButtonBox(this);
    // The buttons carry the Russian words that the program's texts refer to.
    QPushButton* ok = box->addButton(QDialogButtonBox::Ok);
    ok->setText(QString::fromUtf8("ОК"));
    // The answer is stored before accept() closes the box, so it is ready for whoever waits for
    // the closing.
    connect(ok, &QPushButton::clicked, this, [this] {
        FAnswer = TModalResult::Ok;
        accept();
    });
    if (buttons == TMsgButtons::OkCancel) {
        QPushButton* cancel = box->addButton(QDialogButtonBox::Cancel);
        cancel->setText(QString::fromUtf8("Отмена"));
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }
    if (!FDetails.isEmpty()) {
        FDetailsButton = box->addButton(kUnfold, QDialogButtonBox::ActionRole);
        // With auto-default on, this button would become the default when focused, and Enter would
        // fold or unfold the details instead of pressing OK.
        FDetailsButton->setAutoDefault(false);
        connect(FDetailsButton, &QPushButton::clicked, this, &TMessageBoxDialog::ToggleDetails);
    }
    ok->setDefault(true);
    ok->setFocus();
    layout()->addWidget(box);
}

void TMessageBoxDialog::CreateDetails() {
    FDetailsView = new detail::TCharacterGridView(FDetails, this);
    // The layout's side margins come off the width limit, so that view and margins together fit:
    // margins of 10 on each side in an area 800 wide leave 780.
    const int margins = layout()->contentsMargins().left() + layout()->contentsMargins().right();
    FDetailsView->SetLimits(WorkArea().width() - margins, kDetailsRows);
    // Hidden explicitly, the view stays hidden when the box is shown and takes no room in the
    // layout.
    FDetailsView->hide();
    // Room the user gives the box goes to the details while they are unfolded.
    static_cast<QVBoxLayout*>(layout())->addWidget(FDetailsView, 1);
}

void TMessageBoxDialog::ToggleDetails() {
    // Without details neither the view nor its button was created.
    if (!FDetailsView) return;
    // isHidden() tells the view's own state even before the box is shown, when isVisible() would
    // be false for folded and unfolded details alike.
    const bool unfold = FDetailsView->isHidden();
    FDetailsView->setVisible(unfold);
    FDetailsButton->setText(unfold ? kFold : kUnfold);
    // Without a window manager's frame, the grip is the way to make the box larger.
    setSizeGripEnabled(unfold);
    FitToWorkArea(true);
}

void TMessageBoxDialog::FitToWorkArea(bool keepUsersSize) {
    // Lays out again now, so that sizeHint() below already counts details that were just shown or
    // hidden.
    layout()->activate();
    const QRect area = WorkArea();
    // The frame a window manager puts around the box is known once it is shown.
    const QSize frame = isVisible() ? frameGeometry().size() - size() : QSize(0, 0);
    QSize wanted = sizeHint();
    // Unfolded details keep the width the user gave the box; folding them gives back their height.
    if (keepUsersSize) wanted.setWidth(std::max(wanted.width(), width()));
    // The minimum is applied last and wins over the work area when the two conflict. Otherwise,
    // with an area 600 high and a frame of 30, a wanted height of 700 becomes 570.
    wanted = wanted.boundedTo(area.size() - frame).expandedTo(minimumSizeHint());
    resize(wanted);
    // Before the first show there is no placement to correct.
    if (!isVisible()) return;
    const QRect placed = frameGeometry();
    // QRect::right() is left + width - 1, hence the + 1: in an area from 0 to 1919, a box 500 wide
    // may have x from 0 to 1420. A box larger than the area would put the upper bound below the
    // lower, which std::clamp does not allow; std::max prevents that and the box goes to the left
    // or top edge.
    move(std::clamp(placed.x(), area.left(), std::max(area.left(), area.right() + 1 - placed.width())),
         std::clamp(placed.y(), area.top(), std::max(area.top(), area.bottom() + 1 - placed.height())));
}

QString TMessageBoxDialog::CopiedText() const {
    const QString rule = "---------------------------\n";
    QString copied = rule + windowTitle() + "\n" + rule + FText + "\n" + rule;
    // The closing rule must start on a line of its own, so a line break is added only when the
    // details do not end with one.
    if (!FDetails.isEmpty()) copied += FDetails + (FDetails.endsWith('\n') ? "" : "\n") + rule;
    return copied;
}
