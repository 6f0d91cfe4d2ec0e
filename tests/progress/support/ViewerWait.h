#pragma once

#include <dirent.h>

#include <chrono>
#include <functional>
#include <thread>

// Counts the entries of a /proc folder: threads or open descriptors of this process.
inline int CountEntries(const char* folder) {
    int count = 0;
    if (DIR* dir = opendir(folder)) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') ++count;
        closedir(dir);
    }
    return count;
}

// Polls until `done` holds; the bound only keeps a broken build from hanging.
inline bool WaitFor(const std::function<bool()>& done, int milliseconds = 20000) {
    for (int waited = 0; waited < milliseconds; waited += 10) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}
