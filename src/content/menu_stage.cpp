// The hangar's 3D stage: a calm bay at the height of the hangar's camera
// views, a round dock with lanterns where the selected ship floats, and a
// plinth off to the side where the captain stands on show.
#include "content/menu_stage.h"

#include <cmath>

#include "battle/scene_utils/motion.h"
#include "content/calm_sea.h"
#include "content/models/model_kit.h"
#include "platform/render/components.h"
#include "platform/render/mesh_builders.h"

namespace game {
namespace {

using platform::Color;
using platform::Engine;
using platform::Mesh;
using platform::SceneObject;
using platform::Vec3;

constexpr Color kPlanks{0.55f, 0.38f, 0.22f, 1};
constexpr Color kBrass{0.95f, 0.75f, 0.3f, 1};
constexpr Color kStone{0.62f, 0.6f, 0.66f, 1};

// A ring of planks on the water with posts and lanterns: the ship's stage.
constexpr int kPosts = 8;
constexpr float kDeckHeight = 0.35f;  // above the water, clear of its swell
constexpr float kPostHeight = 0.8f;

platform::MeshPtr dockModel(float radius) {
    Mesh m = platform::ringMesh(radius, radius + 0.9f, 48, kPlanks);
    for (platform::Vertex& v : m.vertices) v.position.y += kDeckHeight;
    addPart(m, platform::ringMesh(radius + 0.9f, radius + 1.05f, 48, kBrass), {0, kDeckHeight + 0.01f, 0});
    addPart(m, platform::cylinderMesh(radius + 1.05f, kDeckHeight + 0.4f, 48, shade(kPlanks, 0.7f), false),
            {0, -0.4f, 0});
    addPart(m, platform::cylinderMesh(radius, kDeckHeight + 0.4f, 48, shade(kPlanks, 0.6f), false), {0, -0.4f, 0});
    for (int i = 0; i < kPosts; ++i) {
        const float a = (static_cast<float>(i) + 0.5f) / kPosts * 2 * platform::kPi;
        const Vec3 at{std::sin(a) * (radius + 0.45f), kDeckHeight, std::cos(a) * (radius + 0.45f)};
        addPart(m, platform::cylinderMesh(0.12f, kPostHeight, 6, shade(kPlanks, 0.8f)), at);
    }
    return platform::share(std::move(m));
}

platform::MeshPtr lanternModel() {
    static const platform::MeshPtr mesh = platform::share(platform::icosphereMesh(0.17f, 1, {1, 0.86f, 0.45f, 1}));
    return mesh;
}

void addLanterns(Engine& engine, SceneObject& dock, float radius) {
    for (int i = 0; i < kPosts; ++i) {
        const float a = (static_cast<float>(i) + 0.5f) / kPosts * 2 * platform::kPi;
        SceneObject& lantern = engine.createObject("Lantern", &dock);
        lantern.setLocalPosition(
            {std::sin(a) * (radius + 0.45f), kDeckHeight + kPostHeight + 0.12f, std::cos(a) * (radius + 0.45f)});
        auto& r = lantern.add<platform::MeshRenderer>();
        r.mesh = lanternModel();
        r.material.unlit = true;  // they glow
    }
}

// A stepped stone plinth with a brass rim; its top is at y = 0.
platform::MeshPtr plinthModel() {
    Mesh m = platform::cylinderMesh(1.5f, 0.5f, 24, kStone);
    addPart(m, platform::cylinderMesh(1.15f, 0.5f, 24, shade(kStone, 1.1f)), {0, 0.5f, 0});
    addPart(m, platform::cylinderMesh(1.2f, 0.06f, 24, kBrass), {0, 0.97f, 0});
    for (platform::Vertex& v : m.vertices) v.position.y -= 1.03f;
    return platform::share(std::move(m));
}

}  // namespace

void buildMenuStage(Engine& engine, const MenuStageLayout& layout) {
    CalmSeaView view;
    view.cameraPosition = layout.mainView;
    view.cameraPitch = layout.cameraPitch;
    view.seaLevel = layout.seaLevel;
    buildCalmSea(engine, view);
    // An upright phone still sees the whole stage across, if from farther off.
    if (platform::Camera* camera = platform::Camera::main(engine)) camera->minAspect = layout.minAspect;

    SceneObject& dock = engine.createObject("Dock");
    dock.setPosition({layout.ship.x, layout.seaLevel, layout.ship.z});
    dock.add<platform::MeshRenderer>().mesh = dockModel(layout.dockRadius);
    addLanterns(engine, dock, layout.dockRadius);

    // The ship turns slowly on its anchor, so the whole of it is seen.
    SceneObject& ship = engine.createObject("ShipResp");
    ship.setPosition({layout.ship.x, layout.seaLevel, layout.ship.z});
    ship.setEulerAngles({0, 200, 0});
    ship.add<Rotate>().RotVector3 = {0, 8, 0};

    SceneObject& plinth = engine.createObject("CapitanStand");
    plinth.setPosition(layout.capitan);
    plinth.add<platform::MeshRenderer>().mesh = plinthModel();
    SceneObject& captain = engine.createObject("CapitanResp");
    captain.setPosition(layout.capitan);
    captain.setEulerAngles({0, 200, 0});
    captain.setLocalScale({layout.capitanScale, layout.capitanScale, layout.capitanScale});
    captain.add<Rotate>().RotVector3 = {0, 14, 0};
}

}  // namespace game
