#pragma once

// Prepares font configuration and the text machinery once per process. Call it
// on the main thread before any thread draws text: the first initialisation of
// the font configuration is not safe to run from several threads at once.
// Later calls do nothing; text drawing calls it itself if it was never called.
void InitializeGraphics();
