#pragma once
// Behaviours that only carry data, or mark an object, and do nothing.
#include <string>

#include "platform/core/behaviour.h"

namespace game {

// Carried by every captain template: the shop's picture and price of it.
class CharacterIcon : public platform::Behaviour {
public:
    std::string Icon;  // sprite name
    int Price = 0;
};

// Markers kept on a few hangar objects; they have no fields and no actions.
class InfoText : public platform::Behaviour {};
class OnButtonUpgrade : public platform::Behaviour {};

}  // namespace game
