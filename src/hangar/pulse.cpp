/*
 * Swells an object's x and y scale along a cosine, from 1 up to 1 + amount and back.
 */
#include "hangar/pulse.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace game {

void Pulse::onFrame() {
    phase_ = std::fmod(phase_ + engine().deltaTime() * perSecond, 1.0f);
    const float s = 1 + amount * 0.5f * (1 - std::cos(phase_ * 2 * platform::kPi));
    object().setLocalScale({s, s, 1});
}

}  // namespace game
