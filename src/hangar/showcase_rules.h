#pragma once
// The showcase's rules as plain functions: how big each hull stands on the
// stage, which cannon models of a hull it keeps, and the grid cells' colours.
#include <optional>
#include <string_view>

#include "platform/core/color.h"

namespace game {

inline constexpr platform::Color kNormalCell{0.24f, 0.1f, 0.41f, 1};
inline constexpr platform::Color kMarkedCell{1, 0.85f, 0.4f, 1};

// What the profile says a hull has bought: main cannons, chain-shot cannons
// and mine droppers.
struct BoughtCannons {
    int cannons = 0;
    int cnippel = 0;
    int backMine = 0;
};

// The uniform scale of hull `index` on the stage, bigger hulls smaller so
// that each fills about the same space; none for a hull outside the six,
// which keeps its own.
std::optional<float> showcaseScale(int index);

// Whether the cannon model of this name stays on show. Chain-shot cannon k
// ("cnippelCannon", "cnippelCannon2" ...) and mine dropper k ("mineCannon" ...)
// stay while k is at most the bought count; main cannon N (a name of up to
// four characters) while N is at most the bought main cannons; any longer
// name is a decoration and stays. A short name that is not a number is not
// a cannon the profile can have bought, and goes.
bool showsCannon(std::string_view name, const BoughtCannons& bought);

}  // namespace game
