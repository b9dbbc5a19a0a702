#pragma once
// The status bar that floats over a ship. It starts as a direct child of its
// ship and registers itself as that ship controller's `infoBar` the moment it
// is created, so the ship finds it at its own set-up. This first version keeps
// what the ship tells it; the hit-point bar, name texts, slowed icon and
// reload gauge come with the status bar's visuals.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/scene_object.h"

namespace game {

class InfoBar : public platform::Behaviour {
public:
    float MaxHp = 0;            // maximum hit points last shown
    float shownHp = 0;          // current hit points last shown
    float atkDelayTime = 0;     // reload time of the last shot, seconds
    std::string shownName;      // the name on the bar
    platform::ObjectRef parnt;  // the ship this bar belongs to

    void onCreate() override;

    void SetHp(float maxHp, float curHp);
    void SetAttackDelay(float Delays);
    // A random bot name.
    std::string RandomNickname();
    void setNick(const std::string& str);
};

}  // namespace game
