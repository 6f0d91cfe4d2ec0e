#include "platform/sysutils/Exception.h"

// Anchors the class's type information in the platform library.
