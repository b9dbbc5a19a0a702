#pragma once
// The loading hint card that Play puts up: it shows one of its hints, chosen
// at random, and after kWaitSeconds loads the match scene named by `level`.
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/scene_object.h"

namespace game {

class MiniTutor : public platform::Behaviour {
public:
    static constexpr float kWaitSeconds = 2.4f;

    std::vector<platform::ObjectRef> tutors;  // the hints inside the card, all hidden at first
    std::string level;                        // the scene to load

    void onStart() override;
    // Once the wait is over the load is asked for once.
    void onFrame() override;
    bool loadRequested() const { return requested_; }

private:
    float timer = 0;
    bool requested_ = false;
};

}  // namespace game
