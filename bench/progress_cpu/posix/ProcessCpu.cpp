/*
 * Adds getrusage's user and system times, which cover all threads of the process.
 */
#include "bench/progress_cpu/ProcessCpu.h"

#include <sys/resource.h>

namespace {

double Seconds(const timeval& time) {
    // 2 s and 500000 µs give 2.5.
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

}  // namespace

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}
