#pragma once
// How the autopilot picks a level-up card: as a player might, mostly after
// the skills that hit harder (more shots, more damage, faster reloads), but
// not always the same one. A newcomer cannot yet tell the cards apart.
#include "platform/core/random.h"
#include "platform/ui/widgets.h"

namespace platform {
class Engine;
}

namespace game {

// The button of the card to press on the oldest open skill panel, or none
// when no panel is open. Draws from `random`, never from the game's own.
// `judgement` runs from 0 (every card alike) to 1 (the full liking for the strong ones).
platform::Button* chooseSkillCard(const platform::Engine& engine, platform::Random& random, float judgement = 1);

}  // namespace game
