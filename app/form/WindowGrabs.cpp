#include "app/form/WindowGrabs.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

TWindowGrabs::TWindowGrabs() : FFolder(qEnvironmentVariable("RARUDUZ_GRAB_FOLDER")) {}

void TWindowGrabs::WindowShown(QWidget& window) {
    if (FFolder.isEmpty()) return;
    // A window is laid out and painted by the event loop after it is shown; a modal box runs
    // that loop itself, so the queued save happens while the box is up.
    QTimer::singleShot(0, &window, [this, shown = QPointer<QWidget>(&window)] {
        if (shown && shown->isVisible()) Save(*shown);
    });
}

void TWindowGrabs::Save(QWidget& window) {
    const QString title = window.windowTitle().replace('/', '_');
    const QString name = QString("%1-%2.png").arg(++FCount, 3, 10, QChar('0')).arg(title);
    const QString path = QDir(FFolder).filePath(name);
    // A box's text goes beside its picture, so that a check can tell what the picture shows.
    if (const auto* box = qobject_cast<QMessageBox*>(&window)) {
        QFile text(path + ".txt");
        if (text.open(QIODevice::WriteOnly)) text.write(box->text().toUtf8());
    }
    const QString aside = path + ".part";
    if (window.grab().save(aside, "PNG")) QFile::rename(aside, path);
}
