#include "app/form/WindowGrabs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTextStream>
#include <QTimer>

#include "app/form/MessageBoxDialog.h"

namespace {

constexpr const char* kGrabTimerName = "raruduz_grab_timer";
constexpr int kSettleMilliseconds = 100;

// The text a part of a window shows, as far as a check needs it.
QString ShownText(const QWidget& part) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(&part)) return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(&part)) return label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(&part)) return edit->displayText();
    if (const auto* combo = qobject_cast<const QComboBox*>(&part)) return combo->currentText();
    return {};
}

void WriteLine(QTextStream& out, const QString& kind, const QString& name, const QRect& place, QString text) {
    text.replace('\n', ' ').replace('\t', ' ');
    out << kind << '\t' << name << '\t' << place.x() << '\t' << place.y() << '\t' << place.width() << '\t'
        << place.height() << '\t' << text << '\n';
}

// The headings of a list's columns, or the cells of its rows that are in sight, as "heading" and
// "cell" lines.
void WriteItems(QTextStream& out, const QWidget& window, const QAbstractItemView& view) {
    const QAbstractItemModel* model = view.model();
    if (!model) return;
    const QWidget* shown = view.viewport();
    if (const auto* header = qobject_cast<const QHeaderView*>(&view)) {
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section)) continue;
            const QRect place(shown->mapTo(&window, QPoint(header->sectionViewportPosition(section), 0)),
                              QSize(header->sectionSize(section), shown->height()));
            WriteLine(out, "heading", view.objectName(), place,
                      model->headerData(section, header->orientation()).toString());
        }
        return;
    }
    for (int row = 0; row < model->rowCount(view.rootIndex()); ++row) {
        for (int column = 0; column < model->columnCount(view.rootIndex()); ++column) {
            const QModelIndex item = model->index(row, column, view.rootIndex());
            const QRect place = view.visualRect(item);
            if (place.isEmpty() || !shown->rect().intersects(place)) continue;
            WriteLine(out, "cell", view.objectName(),
                      QRect(shown->mapTo(&window, place.topLeft()), place.size()), item.data().toString());
        }
    }
}

void WriteParts(const QWidget& window, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    QTextStream out(&file);
    for (const QWidget* part : window.findChildren<QWidget*>()) {
        if (!part->isVisibleTo(&window)) continue;
        const QString text = ShownText(*part);
        if (!text.isEmpty() || !part->objectName().isEmpty())
            WriteLine(out, part->metaObject()->className(), part->objectName(),
                      QRect(part->mapTo(&window, QPoint(0, 0)), part->size()), text);
        if (const auto* view = qobject_cast<const QAbstractItemView*>(part)) WriteItems(out, window, *view);
    }
}

}  // namespace

TWindowGrabs::TWindowGrabs() : FFolder(qEnvironmentVariable("RARUDUZ_GRAB_FOLDER")) {}

void TWindowGrabs::WindowChanged(QWidget& window) {
    if (FFolder.isEmpty()) return;
    // A window is laid out and painted by the event loop after it is shown or resized, and its
    // scroll areas show or hide their bars a turn of the loop later still; a modal box runs that
    // loop itself. A timer of the window's own waits until that is done, and a change that comes
    // meanwhile (another size, the next key) starts it anew, so that one picture is saved once
    // the window has settled.
    auto* timer = window.findChild<QTimer*>(kGrabTimerName, Qt::FindDirectChildrenOnly);
    if (!timer) {
        timer = new QTimer(&window);
        timer->setObjectName(kGrabTimerName);
        timer->setSingleShot(true);
        timer->setInterval(kSettleMilliseconds);
        QObject::connect(timer, &QTimer::timeout, &window, [this, &window] {
            if (window.isVisible()) Save(window);
        });
    }
    timer->start();
}

void TWindowGrabs::Save(QWidget& window) {
    const QString title = window.windowTitle().replace('/', '_');
    const QString name = QString("%1-%2.png").arg(++FCount, 3, 10, QChar('0')).arg(title);
    const QString path = QDir(FFolder).filePath(name);
    // A box's text goes beside its picture, so that a check can tell what the picture shows.
    if (const auto* box = qobject_cast<const TMessageBoxDialog*>(&window)) {
        QFile text(path + ".txt");
        if (text.open(QIODevice::WriteOnly)) text.write(box->Text().toUtf8());
    }
    WriteParts(window, path + ".widgets");
    const QString aside = path + ".part";
    if (window.grab().save(aside, "PNG")) QFile::rename(aside, path);
}
