#include "app/run_analytics.h"

#include "platform/sdk/sqlite_outbox.h"

namespace app {
namespace fs = std::filesystem;

fs::path outboxPathFor(const fs::path& profilePath) {
    fs::path p = profilePath;
    return p.replace_extension(".analytics.sqlite");
}

fs::path sentLogPathFor(const fs::path& profilePath) {
    fs::path p = profilePath;
    return p.replace_extension(".analytics-sent.jsonl");
}

AnalyticsStorage analyticsInMemory(const platform::AnalyticsSettings& settings) {
    return {std::make_unique<platform::MemoryOutbox>(settings.keptSentEvents),
            std::make_unique<platform::MemorySentLog>(), {}};
}

AnalyticsStorage analyticsBeside(const fs::path& profilePath, const platform::AnalyticsSettings& settings) {
    platform::RecoveredOutbox opened = platform::openOrRecoverOutbox(outboxPathFor(profilePath), settings.keptSentEvents);
    if (!opened.outbox) {
        AnalyticsStorage memory = analyticsInMemory(settings);
        memory.notice = opened.error + "; this run keeps its analytics in memory";
        return memory;
    }
    return {std::move(opened.outbox),
            std::make_unique<platform::JsonLinesFile>(sentLogPathFor(profilePath), settings.sentLogMaxBytes,
                                                      settings.sentLogFilesKept),
            opened.notice};
}

}  // namespace app
