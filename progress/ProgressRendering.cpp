#include "progress/ProgressViewer.h"

// Off-screen drawing of the progress window. Until it is drawn, the window
// shows the background of its class.

void TProgressViewer::LayoutLines() {}

void TProgressViewer::DrawBackground() {}

void TProgressViewer::RenderFrame() {}

void TProgressViewer::LockCanvases() {}

void TProgressViewer::UnlockCanvases() {}
