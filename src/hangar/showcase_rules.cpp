/*
 * Decides from an index or a model name alone what the showcase keeps. Names are tried as the two
 * prefixed kinds first, then as a plain number.
 */
#include "hangar/showcase_rules.h"

#include <charconv>

namespace game {
namespace {

// k for "<prefix>" (1) or "<prefix>k" (k of 2 and above); 0 when the name is not of that kind.
int ordinal(std::string_view name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix) return 0;
    const std::string_view rest = name.substr(prefix.size());
    if (rest.empty()) return 1;
    int k = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), k);
    // The first of a kind carries no number, so "mineCannon1" gives 0 here and is then kept as a
    // long name.
    return ec == std::errc() && end == rest.data() + rest.size() && k >= 2 ? k : 0;
}

}  // namespace

std::optional<float> showcaseScale(int index) {
    if (index == 0 || index == 1) return 0.55f;
    if (index == 2 || index == 3) return 0.4f;
    if (index == 4 || index == 5) return 0.35f;
    return std::nullopt;
}

bool showsCannon(std::string_view name, const BoughtCannons& bought) {
    if (const int k = ordinal(name, "cnippelCannon")) return bought.cnippel >= k;
    if (const int k = ordinal(name, "mineCannon")) return bought.backMine >= k;
    if (name.size() > 4) return true;
    int n = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    // The whole name must parse: "12a" is refused for its tail and an empty name for having no
    // digits.
    if (ec != std::errc() || end != name.data() + name.size()) return false;
    return n <= bought.cannons;
}

}  // namespace game
