/*
 * Turns match and skin calls into named events for the engine's event analytics service. Each
 * report looks the service up again and returns quietly when there is none, so callers need no
 * check of their own. The two level events open with the same block of parameters and are flushed
 * at once, while a skin event is only queued. The first frame also moves the run on to the menu
 * scene.
 */
#include "services/analytics_reporter.h"

#include "platform/core/engine.h"
#include "platform/sdk/event_analytics.h"

namespace game {
namespace {

using platform::AnalyticsParams;

// The keys every level event starts with, in this order.
AnalyticsParams levelParams(const std::string& level_name, int level_count) {
    // Only the name and the count vary; the other five values are the same for every match.
    return {{"level_name", level_name},
            {"level_count", level_count},
            {"level_diff", std::string("easy")},
            {"level_loop", 1},
            {"level_random", 1},
            {"level_type", std::string("normal")},
            {"game_mode", std::string("classic")}};
}

}  // namespace

void EventAnalyticsReporter::onStart() {
    // Kept before the load is requested, since the object would otherwise go away with its scene.
    engine().keepAcrossLoads(object());
    engine().loadScene("Menu");
}

void EventAnalyticsReporter::level_start(int, const std::string& level_name, int level_count) {
    auto* analytics = engine().service<platform::EventAnalytics>();
    if (!analytics) return;
    analytics->reportEvent("level_start", levelParams(level_name, level_count));
    analytics->sendBuffered();
}

void EventAnalyticsReporter::level_finish(int, const std::string& level_name, int level_count,
                                          const std::string& winlose, int progress, int timer, int continues) {
    auto* analytics = engine().service<platform::EventAnalytics>();
    if (!analytics) return;
    AnalyticsParams params = levelParams(level_name, level_count);
    params.emplace_back("result", winlose);
    // A win reports 100 whatever was passed: "win" with 40 sends 100, "lose" with 40 sends 40.
    params.emplace_back("progress", winlose == "win" ? 100 : progress);
    params.emplace_back("time", timer);
    params.emplace_back("continue", continues);
    analytics->reportEvent("level_finish", params);
    analytics->sendBuffered();
}

// A skin bought waits for the next batch: it is not worth a send of its own.
void EventAnalyticsReporter::skin_unlock(const std::string& skin_type, const std::string& skin_name,
                                         const std::string& skin_rarity, const std::string& unlock_type) {
    auto* analytics = engine().service<platform::EventAnalytics>();
    if (!analytics) return;
    analytics->reportEvent("skin_unlock", {{"skin_type", skin_type},
                                           {"skin_name", skin_name},
                                           {"skin_rarity", skin_rarity},
                                           {"unlock_type", unlock_type}});
}

}  // namespace game
