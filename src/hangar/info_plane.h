#pragma once
// The hangar's message popup ("NOT ENOUGH MONEY"): it grows from nothing to
// full height at `speed` a second, holds about 1.4 s, then vanishes. A new
// message while one shows starts the growth again with the new text.
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/color.h"
#include "platform/core/scene_object.h"

namespace game {

class InfoPlane : public platform::Behaviour {
public:
    static constexpr float kHoldSeconds = 1.4f;

    platform::ObjectRef t_info;                  // carries the message's text
    std::vector<platform::Color> ColorTemplate;  // a message picks its colour by index
    float speed = 4;                             // height factor per second while growing

    // An index outside ColorTemplate keeps the text's colour and is logged.
    void ShowText(const std::string& txt, int clr);
    void onFrame() override;

private:
    void setHeight(float factor);

    bool doit = false;
    float cordY = 0;
    float timer = 0;
};

}  // namespace game
