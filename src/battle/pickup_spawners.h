#pragma once
// Barrel spawn points: each keeps one barrel of its kind on the water and,
// once that barrel is gone (taken by a ship or removed any other way),
// counts down its respawn time and puts out a new one.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace game {

class PickupRespawn : public platform::Behaviour {
public:
    platform::Template box;          // the barrel template
    float respawnTime = 0;           // seconds between a barrel going and the next one
    platform::ObjectRef boxCurrent;  // the barrel on the water, if any
    float timer = 0;                 // countdown to the next barrel

    void onFrame() override;
    // Ships tell barrels apart by this object name.
    const std::string& barrelName() const { return barrelName_; }

protected:
    explicit PickupRespawn(std::string barrelName) : barrelName_(std::move(barrelName)) {}

private:
    std::string barrelName_;
};

// Experience barrels.
class BoxRespawn final : public PickupRespawn {
public:
    BoxRespawn() : PickupRespawn("ExpBarrel") {}
};

// Health barrels.
class HpRespawn final : public PickupRespawn {
public:
    HpRespawn() : PickupRespawn("HpBarrel") {}
};

}  // namespace game
