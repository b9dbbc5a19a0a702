#pragma once
// The experience bar: a filled image that glides to the level the match
// director sets. A change takes a third of a second; a new target during a
// change starts from what is on screen, so the bar never jumps.
#include "platform/core/behaviour.h"

namespace platform {
class Image;
}

namespace game {

class LevelProgress : public platform::Behaviour {
public:
    static constexpr float kChangeRate = 3;  // changes per second

    // Starts gliding to fl (0 to 1).
    void SetFill(float fl);

    void onFrame() override;

    // What the bar shows now.
    float shownFill() const;

    float curFill = 0;
    float curFillStart = 0;
    float timer = 0;

private:
    platform::Image* image() const;
};

}  // namespace game
