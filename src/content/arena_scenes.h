#pragma once
// The arena scenes "1", "2" and "3", each built from its layout file in the
// assets folder each time it loads. When the file cannot be used, the scene
// is a bare stand-in (no ships, no match) that reports why and heads back to
// the hangar after a few seconds.
#include <string>

#include "platform/core/engine.h"

namespace game {

inline constexpr const char* kArenaScenes[] = {"1", "2", "3"};
// Seconds the stand-in waits before going back to "Menu".
inline constexpr float kBrokenArenaExitDelay = 3;

void registerArenaScenes(platform::Engine& engine);

// Builds one arena scene from <assets>/arenas/<scene>.json; false (with the
// stand-in built and the fault reported) when the file cannot be used.
bool buildArenaFromFile(platform::Engine& engine, const std::string& scene);

}  // namespace game
