#include "battle/cannons.h"

namespace game {

void Cannons::SetTargetCannons(platform::ObjectRef target) { target_ = target; }

void Cannons::Fire() { ++fireOrders_; }

}  // namespace game
