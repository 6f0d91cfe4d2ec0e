/*
 * Checks the disk on each call, so the answer can change.
 */
#include "app/framework/DefaultDatabase.h"

#include "platform/files/FileSystem.h"

std::string DefaultDatabaseFileName() {
    return FileExists(kFdbFileName) ? kFdbFileName : kGdbFileName;
}
