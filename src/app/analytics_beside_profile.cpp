// The analytics a player's run keeps beside its profile file, in an SQLite
// outbox: only where there are files to keep it in (not in a browser, which
// keeps its own).
#include <ostream>

#include "app/game_session.h"
#include "app/run_analytics.h"
#include "platform/sdk/sqlite_outbox.h"

namespace app {
namespace fs = std::filesystem;

AnalyticsStorage analyticsBeside(const fs::path& profilePath, const platform::AnalyticsSettings& settings) {
    platform::RecoveredOutbox opened =
        platform::openOrRecoverOutbox(outboxPathFor(profilePath), settings.keptSentEvents);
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

namespace game {

void GameSession::useAnalyticsBeside(const std::filesystem::path& profilePath, std::ostream& err) {
    app::AnalyticsStorage storage = app::analyticsBeside(profilePath);
    if (!storage.notice.empty()) {
        err << "broadside: " << storage.notice << '\n';
        engine_.log().debug(storage.notice);
    }
    useAnalytics(std::move(storage));
}

}  // namespace game
