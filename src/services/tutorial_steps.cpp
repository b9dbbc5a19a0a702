/*
 * Queues one tutorial event and flushes the buffer straight away; without an analytics service the
 * step is dropped.
 */
#include "services/tutorial_steps.h"

#include "platform/sdk/event_analytics.h"

namespace game {

void reportTutorialStep(const platform::Engine& engine, const std::string& stepName) {
    auto* analytics = engine.service<platform::EventAnalytics>();
    if (!analytics) return;
    analytics->reportEvent("tutorial", {{"step_name", stepName}});
    analytics->sendBuffered();
}

}  // namespace game
