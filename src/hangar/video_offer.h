#pragma once
// Keeps a rewarded-video button pressable only while a video is loaded and
// none is on screen, so that a tap always plays something: offline, or
// while the next video is still loading, the button stays dimmed rather
// than silently doing nothing.
#include "platform/core/behaviour.h"

namespace game {

class VideoOffer : public platform::Behaviour {
public:
    void onFrame() override;
};

}  // namespace game
