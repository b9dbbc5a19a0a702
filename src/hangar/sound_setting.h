#pragma once
// The player's sound switch, kept in "Sounds" (1 = muted). The game's global
// volume follows it: set whenever a scene starts, so a muted player stays
// muted whichever scene a run begins in, and at once when it is switched.
#include "platform/core/engine.h"

namespace game {

bool soundMuted(const platform::Engine& engine);
// Global volume 0 when muted, else 1. Does nothing without an audio output.
void applySoundSetting(platform::Engine& engine);
// Flips "Sounds", applies it and says whether sound is now muted.
bool toggleSoundSetting(platform::Engine& engine);

}  // namespace game
