#pragma once
// Arena layouts read from JSON files, one per match scene:
// <assets>/arenas/<scene>.json. A file is checked in full before anything of
// it is used: a missing file, text that is not JSON, or a field that is
// missing, of the wrong kind or out of range stops the load with one message
// naming the file, the field and what is wrong. Nothing is half-loaded.
//
// The format, with positions on the water as [x, z]:
//   {
//     "theme": "ice" | "summer" | "storm",
//     "zone": {"startRadial": 108, "minRadial": 12, "speedZone": 0.5},
//     "islands": [{"shape": "round" | "block", "position": [x, z],
//                  "size": [width, height, depth]}],
//     "spawnPoints": [[x, z], ...],
//     "waypoints": [[x, z], ...],
//     "barrels": [{"kind": "ExpBarrel" | "HpBarrel", "position": [x, z],
//                  "respawnTime": 12}],
//     "tutorialEnemy": [x, z]            (optional: the tutorial's lone target)
//   }
// Fields not listed here are refused, so a misspelt name cannot pass unseen;
// so is a field given twice. Only a regular file of at most
// kMaxArenaFileBytes is read. Values quoted in messages are escaped and cut.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "content/arena_layout.h"
#include "content/shore_index.h"

namespace game {

// Far above any real arena (a few kilobytes; 60,000 islands and as many
// waypoints take about 5 MB) and far below what would strain memory.
inline constexpr std::size_t kMaxArenaFileBytes = 16u << 20;

struct ArenaLoad {
    std::optional<ArenaLayout> layout;  // set only when the whole file is sound
    std::string error;                  // "<file>: <field>: <problem>" otherwise
};

// Checks and converts the text of one file; `fileName` only labels messages.
ArenaLoad parseArena(std::string_view text, const std::string& fileName);
// Reads and checks one file.
ArenaLoad loadArenaFile(const std::filesystem::path& file);

// Points an installed or moved binary at its data.
inline constexpr const char* kAssetsVariable = "BROADSIDE_ASSETS";
// The game's assets folder: $BROADSIDE_ASSETS when set, else the build's own.
std::filesystem::path gameAssetsFolder();
// Where the layout of a match scene lives inside an assets folder.
std::filesystem::path arenaFilePath(const std::filesystem::path& assets, std::string_view scene);

// Open water a spawn point keeps to the nearest island's edge, so that a
// ship is never born touching one.
inline constexpr float kSpawnClearance = 4;

}  // namespace game
