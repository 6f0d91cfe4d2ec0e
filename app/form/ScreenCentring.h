#pragma once

#include <QObject>
#include <QSize>

class QWidget;

// Centres a top-level window on the screen: its frame when a window manager gives it one, the
// window itself when there is none. The frame is known only once the window is shown and the
// manager has framed it, so the window is centred when it is first shown and again whenever its
// frame takes another size; a move by the user changes no size and leaves the window where the
// user put it.
class TScreenCentring : public QObject {
public:
    // Watches `window`, which owns the centring.
    explicit TScreenCentring(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Centre();

    QWidget* FWindow;
    bool FShown = false;
    QSize FCentredFrame;  // the frame's size when the window was last centred
};
