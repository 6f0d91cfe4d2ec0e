#pragma once

class QWindow;

// Gives a native window of the default visual the screen's default colormap.
//
// Qt's X11 plugin creates a colormap of its own for every window, even for the default visual.
// The pixels are the same, but screen readers that honour each window's colormap (xwd, and the
// tools built on its multi-visual reader) then read the areas where two such windows overlap
// through the wrong window and show them black: a message box over the main window looked
// unpainted on every screen capture. With the default colormap, the screen reads as one image.
// Does nothing off X11, or for a window of another visual (a colormap must match the visual).
void UseDefaultColormap(QWindow& window);
