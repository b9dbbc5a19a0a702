#include "hangar/skin_unlock_report.h"

#include "services/analytics_reporter.h"

namespace game {

void reportSkinUnlock(const platform::Engine& engine, const std::string& skinType, const std::string& skinName) {
    platform::SceneObject* host = engine.find(kAnalyticsHostName);
    AnalyticsReporter* reporter = host ? host->get<AnalyticsReporter>() : nullptr;
    if (reporter) reporter->skin_unlock(skinType, skinName, "common", "specific_currency");
}

}  // namespace game
