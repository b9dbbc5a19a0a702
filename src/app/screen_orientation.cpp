/*
 * Tells by exact, case-sensitive comparison whether a scene needs the wide view; an unlisted name
 * gives false.
 */
#include "app/screen_orientation.h"

#include "content/arena_scenes.h"
#include "content/tutorial_scene.h"

namespace game {

bool playedSideways(std::string_view sceneName) {
    if (sceneName == kTutorialScene) return true;
    for (const char* arena : kArenaScenes)
        if (sceneName == arena) return true;
    return false;
}

}  // namespace game
