#pragma once
// The one-shot fitting behaviours the match director attaches to each new
// ship: each acts the moment it is attached, before the ship's first frame,
// and then removes itself. Until fitting from the profile lands, both leave
// the ship template's statistics as they are.
#include "platform/core/behaviour.h"

namespace game {

// The player's ship, fitted from the profile.
class SetShipSettings : public platform::Behaviour {
public:
    void onCreate() override;
};

// A bot, fitted from the player's already fitted ship.
class SetShipSettingsBot : public platform::Behaviour {
public:
    void onCreate() override;
};

}  // namespace game
