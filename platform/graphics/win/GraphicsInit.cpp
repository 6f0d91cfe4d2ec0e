#include "platform/graphics/GraphicsInit.h"

// GDI needs no preparation: fonts are found through the system's own font table.
void InitializeGraphics() {}
