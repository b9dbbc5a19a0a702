#pragma once
// The settings of the local analytics back-end. The defaults suit a player's
// machine: a few years of play stay well inside them.
#include <cstdint>

namespace platform {

struct AnalyticsSettings {
    // Sent events the outbox keeps for support to look at; the oldest beyond
    // this go at the next send. A match reports two events of about a dozen
    // parameters, so this is some thousands of matches and a few megabytes.
    int keptSentEvents = 10000;
    // The sent-events file is moved aside before it would grow past this.
    // A batch line is about 300 bytes, so this holds some thousands of sends.
    std::uintmax_t sentLogMaxBytes = 1024 * 1024;
    // Files moved aside that are kept ("….1" newest); older ones go.
    int sentLogFilesKept = 3;
};

}  // namespace platform
