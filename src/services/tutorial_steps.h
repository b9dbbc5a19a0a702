#pragma once
// The tutorials' step reports: the event "tutorial" with the one parameter
// "step_name", sent at once. They go straight to the event analytics service,
// so they are reported even where the AnalyticsHost object is absent.
#include <string>

#include "platform/core/engine.h"

namespace game {

void reportTutorialStep(const platform::Engine& engine, const std::string& stepName);

}  // namespace game
