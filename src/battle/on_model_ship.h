#pragma once
// The behaviour on every hull model: what the shop shows (icon, price), how
// many cannons of each kind the hull offers, and the markers where its
// cannons and captain go. Once a match ship takes the hull, SetCannonsPos
// moves the ship's cannons and captain mount onto the markers.
#include <array>
#include <string>

#include "battle/on_cannon.h"
#include "platform/core/behaviour.h"
#include "platform/core/scene_object.h"

namespace game {

class OnModelShip : public platform::Behaviour {
public:
    int maxCannons = 0;
    int maxCnippel = 0;
    int maxBackMine = 0;
    std::string Icon;     // the shop's picture of the hull
    int Price = 0;        // gold
    float hitRadius = 0;  // the ship's trigger radius on this hull; 0 keeps the template's
    // Holds the cannon markers; in the hangar its children are the cannon models.
    platform::ObjectRef CannonsPos;
    platform::ObjectRef Capitan;  // where the captain stands
    // Markers by ordinal: cnippelCannon[0] is the marker of "cnippelCannon",
    // cnippelCannon[1] of "cnippelCannon2" and so on; c[0] is the marker of
    // main cannon "1". Only the first of each kind is required.
    std::array<platform::ObjectRef, kMaxOtherCannons> cnippelCannon;
    std::array<platform::ObjectRef, kMaxOtherCannons> mineCannon;
    std::array<platform::ObjectRef, kMaxMainCannons> c;

    // On the hull just placed under a ship's body: gives the ship this hull's
    // limits and model, moves its cannons and captain mount onto the markers,
    // and removes the markers.
    void SetCannonsPos();

    // The marker for a battery child of this name, or none.
    const platform::ObjectRef* markerFor(const std::string& cannonName) const;
};

}  // namespace game
