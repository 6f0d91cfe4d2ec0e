/*
 * Stands in the path of Qt's event delivery to do three things around it: set up the colormap of
 * new native windows, tell FGrabs about window changes and input, and report exceptions that leave
 * a handler. The first two happen before the event is delivered, the last after it has failed.
 */
#include "app/form/Application.h"

#include <QPlatformSurfaceEvent>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <exception>

#include "app/form/ScreenColormap.h"
#include "app/framework/MessageBoxes.h"

namespace {

// The event type is tested first: only a PlatformSurface event may be cast to read its surface
// type.
bool IsNewNativeWindow(QObject* receiver, QEvent* event) {
    return event->type() == QEvent::PlatformSurface && receiver->isWindowType() &&
           static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
               QPlatformSurfaceEvent::SurfaceCreated;
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    // Every window of the program, boxes and dialogs included, is set up here once, before
    // it is first shown.
    if (IsNewNativeWindow(receiver, event)) UseDefaultColormap(*static_cast<QWindow*>(receiver));
    if (receiver->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(receiver);
        const bool shownOrResized =
            widget->isWindow() && (event->type() == QEvent::Show || event->type() == QEvent::Resize);
        const bool input = event->type() == QEvent::KeyRelease || event->type() == QEvent::MouseButtonRelease;
        // A key or button release usually goes to a child widget, so its top-level window is
        // passed. This precedes delivery because a handler may delete the receiver.
        if (shownOrResized || input) FGrabs.WindowChanged(*widget->window());
    }
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        // Until SetMessageBoxes has been called, failures go to stderr.
        if (FBoxes) {
            FBoxes->ShowException(failure);
        } else {
            std::fprintf(stderr, "%s\n", failure.what());
        }
    }
    return false;
}
