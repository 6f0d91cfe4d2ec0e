#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Polls until `done` holds; the bound only keeps a broken build from hanging.
inline bool WaitFor(const std::function<bool()>& done, int milliseconds = 20000) {
    for (int waited = 0; waited < milliseconds; waited += 10) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}
