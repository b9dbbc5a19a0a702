#pragma once
// The effects a match shows. The match director's Effects holds their
// templates in this order; their template names and looks follow it too.
#include <cstddef>

namespace game {

enum class EffectKind : std::size_t {
    Splash,       // a shell falls into the water
    MuzzleFlash,  // a cannon fires
    Hit,          // a shell hits a ship or an island
    Pickup,       // a barrel is taken
    Sinking,      // a ship sinks
};
inline constexpr std::size_t kEffectKindCount = 5;

constexpr std::size_t indexOf(EffectKind kind) { return static_cast<std::size_t>(kind); }

}  // namespace game
