/*
 * Shows one random hint, then adds up frame time until the wait is over and requests the scene.
 */
#include "hangar/mini_tutor.h"

#include "platform/core/engine.h"

namespace game {

void MiniTutor::onStart() {
    if (tutors.empty()) return;
    const int pick = engine().random().rangeInt(0, static_cast<int>(tutors.size()));
    if (platform::SceneObject* hint = tutors[static_cast<std::size_t>(pick)].get()) hint->setActive(true);
}

void MiniTutor::onFrame() {
    timer += engine().deltaTime();
    if (timer <= kWaitSeconds || requested_) return;
    // Set before the load, so a scene that cannot be loaded is not requested again every frame.
    requested_ = true;
    if (!engine().loadScene(level)) engine().log().debug("MiniTutor: no scene named '" + level + "'");
}

}  // namespace game
