#pragma once

#include <QString>
#include <QWidget>

// Saves what each window of the program draws by itself, when the environment variable
// RARUDUZ_GRAB_FOLDER names a folder: the screen checks of the end-to-end tests compare the
// screen with these pictures. Each window is saved once it has settled after it is shown, and again
// after it takes another size or the user has typed or clicked in it, as "<sequence
// number>-<window title>.png"; the file appears whole (written aside, then renamed). Written first beside it,
// under the same name with an ending added:
// - ".txt", for a message box: its text;
// - ".widgets", for every window: one line for each visible part that shows a text or has a
//   name, "<class>\t<name>\t<x>\t<y>\t<width>\t<height>\t<text>", placed within the window
//   (a password box gives its masked text); for a list, a "heading" line for each heading of its
//   columns and a "cell" line for each of its cells in sight, in the same form.
class TWindowGrabs {
public:
    TWindowGrabs();

    // Saves `window` once it has settled, if it is shown then; nothing when no folder is set.
    void WindowChanged(QWidget& window);

private:
    void Save(QWidget& window);

    QString FFolder;
    int FCount = 0;
};
