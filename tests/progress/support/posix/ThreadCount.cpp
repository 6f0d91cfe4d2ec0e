/*
 * Counts the thread entries under /proc/self/task, or gives 0 if it cannot be opened.
 */
#include "tests/progress/support/ThreadCount.h"

#include <dirent.h>

int ThreadCount() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') ++count;
        closedir(dir);
    }
    return count;
}
