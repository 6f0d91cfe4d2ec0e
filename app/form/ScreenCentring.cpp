#include "app/form/ScreenCentring.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

TScreenCentring::TScreenCentring(QWidget* window) : QObject(window), FWindow(window) {
    window->installEventFilter(this);
}

bool TScreenCentring::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FWindow && event->type() == QEvent::Show && !FShown) {
        FShown = true;
        // The window on the screen, which tells when it is mapped: framed by then, if at all.
        if (QWindow* handle = FWindow->windowHandle()) handle->installEventFilter(this);
        Centre();
    } else if ((event->type() == QEvent::Expose || event->type() == QEvent::Move) && FShown &&
               FWindow->frameGeometry().size() != FCentredFrame) {
        // The window manager has framed the window (or framed it anew).
        Centre();
    }
    return false;
}

void TScreenCentring::Centre() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    FCentredFrame = FWindow->frameGeometry().size();
    // A window's position is that of its frame.
    FWindow->move(area.x() + (area.width() - FCentredFrame.width()) / 2,
                  area.y() + (area.height() - FCentredFrame.height()) / 2);
}
