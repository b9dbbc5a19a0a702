/*
 * Small movers that act on their own object each frame; turning and growing are scaled by the
 * frame time, so their pace does not depend on the frame rate.
 */
#include "battle/scene_utils/motion.h"

#include "platform/core/engine.h"
#include "platform/render/components.h"

namespace game {

void Rotate::onFrame() {
    const float dt = engine().deltaTime();
    auto& self = object();
    self.setLocalRotation(self.localRotation() * platform::Quat::euler(RotVector3 * dt));
}

void TileMove::onFrame() {
    if (auto* sprite = object().get<platform::SpriteRenderer>()) sprite->size.y += engine().deltaTime();
}

void PosToPos::onStart() {
    // Stored before the object is detached, since afterwards parent() no longer leads to it.
    prt = object().parent();
    object().setParent(nullptr, true);
}

void PosToPos::onFrame() {
    if (platform::SceneObject* target = prt.get()) {
        object().setPosition(target->position());
        return;
    }
    engine().destroy(*this);
}

}  // namespace game
