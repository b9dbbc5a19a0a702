/*
 * Hands the analytics service one event per call, with the kind and key from the caller; rarity
 * and unlock type are the same for every skin.
 */
#include "hangar/skin_unlock_report.h"

#include "platform/sdk/event_analytics.h"

namespace game {

void reportSkinUnlock(const platform::Engine& engine, const std::string& skinType, const std::string& skinName) {
    auto* analytics = engine.service<platform::EventAnalytics>();
    if (!analytics) return;
    analytics->reportEvent("skin_unlock", {{"skin_type", skinType},
                                           {"skin_name", skinName},
                                           {"skin_rarity", std::string("common")},
                                           {"unlock_type", std::string("specific_currency")}});
}

}  // namespace game
