#include "battle/ship_fitting.h"

#include "platform/core/engine.h"

namespace game {

void SetShipSettings::onCreate() { engine().destroy(*this); }

void SetShipSettingsBot::onCreate() { engine().destroy(*this); }

}  // namespace game
