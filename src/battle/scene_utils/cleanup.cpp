#include "battle/scene_utils/cleanup.h"

#include "battle/game_manager.h"
#include "platform/core/engine.h"

namespace game {

// Outside a match (the hangar's showcase, or no director at all) the object
// has no ship to follow and goes at once.
void DelParentNull::onStart() {
    platform::SceneObject* obj = engine().find("GameManager");
    const auto* director = obj ? obj->get<GameManager>() : nullptr;
    if (!director || !director->GameScene) {
        engine().destroyImmediate(object());
        return;
    }
    platform::SceneObject* up = &object();
    for (int i = 0; i < 3 && up; ++i) up = up->parent();
    prn = up;
}

void DelParentNull::onFrame() {
    if (!prn) engine().destroy(object());
}

}  // namespace game
