#pragma once

#include <QApplication>

#include "app/form/WindowGrabs.h"

class TMessageBoxes;

// The application object: its default exception handler shows a failure that leaves any event
// handler in the error box, and the program goes on. Every native window it creates reads
// correctly from the screen (see ScreenColormap.h).
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);

    // The boxes that show the failures; set once the boxes exist.
    void SetMessageBoxes(TMessageBoxes* boxes) { FBoxes = boxes; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    TMessageBoxes* FBoxes = nullptr;
    TWindowGrabs FGrabs;
};
