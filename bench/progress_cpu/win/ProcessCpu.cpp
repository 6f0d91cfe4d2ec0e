/*
 * Adds the kernel and user times GetProcessTimes reports for the current process.
 */
#include "bench/progress_cpu/ProcessCpu.h"

#include "platform/sysutils/win/WinApi.h"

namespace {

// A FILETIME span counts 100 ns steps.
double Seconds(const FILETIME& time) {
    ULARGE_INTEGER steps{};
    // The union joins both 32-bit halves into one count; 10,000,000 steps give 1.0 second.
    steps.LowPart = time.dwLowDateTime;
    steps.HighPart = time.dwHighDateTime;
    return static_cast<double>(steps.QuadPart) / 1e7;
}

}  // namespace

double ProcessCpuSeconds() {
    FILETIME created{}, ended{}, kernel{}, user{};
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    return Seconds(kernel) + Seconds(user);
}
