#pragma once
// Figures about the running process, for benchmarks and run reports: a
// monotonic wall clock and the peak of resident memory. Game logic never
// reads them; the simulation runs on game time alone.
namespace platform {

// Seconds on a monotonic clock from an arbitrary start.
double wallSeconds();
// The most memory the process has held resident so far, in megabytes (2^20
// bytes); 0 when the system does not say.
double peakResidentMegabytes();

}  // namespace platform
