#pragma once

#include <QString>

class QWidget;

// Saves what each window of the program draws by itself, when the environment variable
// RARUDUZ_GRAB_FOLDER names a folder: the screen checks of the end-to-end tests compare the
// screen with these pictures. Each window is saved once it is shown, as
// "<sequence number>-<window title>.png"; the file appears whole (written aside, then renamed).
// A message box's text is saved beside it first, as the same name with ".txt" added.
class TWindowGrabs {
public:
    TWindowGrabs();

    // Saves `window` once the event loop has drawn it; nothing when no folder is set.
    void WindowShown(QWidget& window);

private:
    void Save(QWidget& window);

    QString FFolder;
    int FCount = 0;
};
