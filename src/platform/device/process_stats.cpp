/*
 * Reads the process's figures from the system; the clock's starting point is arbitrary, so only
 * the difference between two wallSeconds readings means anything.
 */
#include "platform/device/process_stats.h"

#include <sys/resource.h>

#include <chrono>

namespace platform {

double wallSeconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

double peakResidentMegabytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports kilobytes
}

}  // namespace platform
