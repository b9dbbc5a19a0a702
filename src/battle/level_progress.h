#pragma once
// The experience bar on the object "levelProgress". The match director sets
// the fill level to reach after every gain of experience; this first version
// keeps that level, and the bar's animation toward it comes later.
#include "platform/core/behaviour.h"

namespace game {

class LevelProgress : public platform::Behaviour {
public:
    float curFill = 0;  // fill level to reach, 0 to 1

    void SetFill(float fl) { curFill = fl; }
};

}  // namespace game
