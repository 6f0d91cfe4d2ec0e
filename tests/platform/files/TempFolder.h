#pragma once

#include "tests/support/system/ScratchFolder.h"

// A fresh folder for one test of the file layer, removed with everything in it afterwards.
class ScratchFolder : public TScratchFolder {
public:
    ScratchFolder() : TScratchFolder("platform_files_") {}
};
