#include "battle/camera_movement.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/render/components.h"

namespace game {

void CameraMovement::onFixedStep() {
    if (const platform::SceneObject* ship = hero.get()) follow(*ship);
    if (doview) changeView();
}

void CameraMovement::follow(const platform::SceneObject& ship) {
    const platform::Vec3 p = object().position();
    const platform::Vec3 goal = ship.position() + kOffset;
    const float t = std::clamp(engine().fixedDeltaTime() * speed, 0.0f, 1.0f);
    object().setPosition(p + (goal - p) * t);
}

void CameraMovement::SetFieldView(platform::Vec2 vec) {
    view = vec.x;
    correct = vec.y;
    doview = true;
}

// A positive correct grows the size up to view, a negative one shrinks it
// down to view; either way the change ends on view. A zero rate could never
// get there, so it lands at once.
void CameraMovement::changeView() {
    platform::Camera* camera = object().get<platform::Camera>();
    if (!camera) return;
    float& size = camera->orthographicSize;
    size += engine().fixedDeltaTime() * correct * kViewRate;
    const bool arrived = correct > 0 ? size >= view : correct < 0 ? size <= view : true;
    if (arrived) {
        size = view;
        doview = false;
    }
}

}  // namespace game
