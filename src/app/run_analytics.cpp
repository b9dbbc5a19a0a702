/*
 * Builds the analytics paths from the profile's path, and storage that lives only in memory.
 */
#include "app/run_analytics.h"

namespace app {
namespace fs = std::filesystem;

fs::path outboxPathFor(const fs::path& profilePath) {
    // Only the last extension is replaced, in this copy: "a.b.sqlite" gives
    // "a.b.analytics.sqlite".
    fs::path p = profilePath;
    return p.replace_extension(".analytics.sqlite");
}

fs::path sentLogPathFor(const fs::path& profilePath) {
    fs::path p = profilePath;
    return p.replace_extension(".analytics-sent.jsonl");
}

AnalyticsStorage analyticsInMemory(const platform::AnalyticsSettings& settings) {
    return {std::make_unique<platform::MemoryOutbox>(settings.keptSentEvents),
            std::make_unique<platform::MemorySentLog>(),
            {}};
}

}  // namespace app
