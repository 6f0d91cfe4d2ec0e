#pragma once

#include "app/run/RunProgress.h"

// Viewers of the program: each a real progress window (TProgressViewer) with percent mode on and
// the cancel button shown. The viewer unit must have been started.
TViewerFactory ViewerProgressFactory();
