#pragma once
// How many cases a reliability harness runs: a short count by default (the
// test suite), or the one in an environment variable for the long form
// (scripts/reliability.sh).
#include <cstdlib>
#include <string>

namespace testing_harness {

inline int caseCount(const char* variable, int fallback) {
    const char* text = std::getenv(variable);
    if (!text || !*text) return fallback;
    const long value = std::strtol(text, nullptr, 10);
    return value > 0 && value < 10000000 ? static_cast<int>(value) : fallback;
}

}  // namespace testing_harness
