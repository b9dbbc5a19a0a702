// Any bytes as an arena file: the loader gives a sound layout or one short
// message, never an exception, a hang or undefined behaviour.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/arena_loader.h"
#include "fuzz_check.h"
#include "platform/text/unicode_text.h"

namespace {

bool finite(platform::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const game::ArenaLoad load = game::parseArena(text, "fuzz.json");
    FUZZ_CHECK(load.layout.has_value() == load.error.empty());
    if (!load.layout) {
        FUZZ_CHECK(load.error.rfind("fuzz.json: ", 0) == 0);
        FUZZ_CHECK(load.error.size() < 1000);  // values are cut, whatever their size
        FUZZ_CHECK(platform::isValidUtf8(load.error));
        for (char c : load.error) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20);  // no escapes reach a terminal
        return 0;
    }
    const game::ArenaLayout& a = *load.layout;
    FUZZ_CHECK(a.startRadial > 0 && a.minRadial > 0 && a.minRadial <= a.startRadial && a.speedZone >= 0);
    FUZZ_CHECK(!a.spawnPoints.empty() && !a.waypoints.empty());
    for (const auto& i : a.islands) FUZZ_CHECK(finite(i.position) && finite(i.size) && i.size.x > 0);
    for (const auto& p : a.spawnPoints) {
        FUZZ_CHECK(finite(p));
        for (const auto& i : a.islands) FUZZ_CHECK(!(game::shoreDistance(p, i) < game::kSpawnClearance));
    }
    for (const auto& b : a.barrels) FUZZ_CHECK(finite(b.position) && b.respawnTime > 0);
    return 0;
}
