#pragma once
// On an island with a collider: a shell or a mine that reaches it bursts
// against it.
#include "platform/core/behaviour.h"

namespace game {

class GameManager;

class OnIslandBulletDestroy : public platform::Behaviour {
public:
    void onTriggerEnter(platform::SceneObject& other) override;

private:
    platform::Handle<GameManager> director_;
};

}  // namespace game
