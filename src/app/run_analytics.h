#pragma once
// Where a run keeps its analytics: beside the profile file when it has one,
// in memory otherwise, so that simulations never touch the player's files.
// The outbox of "DIR/NAME.sqlite" is "DIR/NAME.analytics.sqlite" and its
// sent batches go to "DIR/NAME.analytics-sent.jsonl": each profile has its
// own, even when several share a folder.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/sdk/analytics_outbox.h"
#include "platform/sdk/analytics_settings.h"
#include "platform/sdk/sent_batch_log.h"

namespace app {

struct AnalyticsStorage {
    std::unique_ptr<platform::AnalyticsOutbox> outbox;
    std::unique_ptr<platform::SentBatchLog> sent;
    // For the player and the log: a damaged outbox was set aside, or the file
    // could not be used and this run keeps its analytics in memory.
    std::string notice;
};

std::filesystem::path outboxPathFor(const std::filesystem::path& profilePath);
std::filesystem::path sentLogPathFor(const std::filesystem::path& profilePath);

AnalyticsStorage analyticsInMemory(const platform::AnalyticsSettings& settings = {});
// Opens (or starts) the outbox beside the profile; falls back to memory,
// with a notice, when the file cannot be used.
AnalyticsStorage analyticsBeside(const std::filesystem::path& profilePath,
                                 const platform::AnalyticsSettings& settings = {});

}  // namespace app
