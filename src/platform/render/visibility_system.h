#pragma once
// The visibility pass: after every frame, each mesh renderer's bounds are
// tested against the main camera's frustum (or the first enabled camera's
// when none is tagged "MainCamera"). A renderer that enters the view sends
// "became visible" to the behaviours on its object, one that leaves it (or
// is switched off, deactivated or loses its camera) "became invisible".
// Pure math: it runs headless as well, with the viewport size set here.
// Every change is found first and delivered after, so a handler that
// destroys objects cannot upset the pass.
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/components.h"
#include "platform/render/view.h"

namespace platform {

class VisibilitySystem final : public EngineSystem {
public:
    explicit VisibilitySystem(int width = 1920, int height = 1080) { setViewportSize(width, height); }
    void setViewportSize(int width, int height);
    void afterFrame(Engine& engine) override { update(engine); }
    void update(Engine& engine);

private:
    float aspect_ = 16.0f / 9.0f;
    std::vector<Handle<MeshRenderer>> changed_;
};

// The camera the game is seen through: Camera::main, else the first enabled camera.
Camera* viewingCamera(const Engine& engine);
// World-space bounding sphere of a renderer's mesh (radius 0 when it has none).
struct Sphere {
    Vec3 center;
    float radius = 0;
};
Sphere worldBounds(const MeshRenderer& renderer);

}  // namespace platform
