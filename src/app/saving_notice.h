#pragma once
// How a session tells the player, once and plainly, that progress is no
// longer being saved: a line on standard error, and in a window the notice
// banner across the top.
#include <ostream>
#include <string>

#include "platform/core/engine.h"
#include "platform/store/key_value_store.h"

namespace game {

// "Progress is not being saved: <problem>.", for standard error and the log.
std::string notSavingText(const std::string& problem);
// The banner's shorter words; the reason is on standard error and in the log.
inline constexpr char kNotSavingBanner[] = "Progress is not being saved. Play on: nothing from now on is kept.";

// Tells `err`, and the banner of `window` when given, as soon as `store`
// stops saving (at once if it already has).
void tellWhenSavingStops(platform::KeyValueStore& store, std::ostream& err, platform::Engine* window);

}  // namespace game
