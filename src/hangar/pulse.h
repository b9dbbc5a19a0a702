#pragma once
// Makes an on-screen element beat gently (its scale swells and eases back),
// so that a purchase arrow catches the eye.
#include "platform/core/behaviour.h"

namespace game {

class Pulse : public platform::Behaviour {
public:
    float amount = 0.18f;  // share of its size it swells by
    float perSecond = 1.6f;

    void onFrame() override;

private:
    float phase_ = 0;
};

}  // namespace game
