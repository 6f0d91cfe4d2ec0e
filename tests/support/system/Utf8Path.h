#pragma once

// The tests take Utf8Path and Utf8Name from the platform's files.
#include "platform/files/Utf8Path.h"
