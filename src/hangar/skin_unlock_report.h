#pragma once
// The report of a skin bought in the hangar: the event "skin_unlock" with
// the skin's kind and key, through the engine's event analytics service.
// Without a service nothing is reported. It leaves with the service's next
// batch; no send is asked for.
#include <string>

#include "platform/core/engine.h"

namespace game {

void reportSkinUnlock(const platform::Engine& engine, const std::string& skinType, const std::string& skinName);

}  // namespace game
