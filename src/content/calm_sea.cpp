#include "content/calm_sea.h"

#include <array>

#include "content/placeholder_meshes.h"
#include "platform/render/components.h"

namespace game {

using platform::Color;
using platform::SceneObject;
using platform::Vec3;

void buildCalmSea(platform::Engine& engine, const CalmSeaView& view) {
    SceneObject& sun = engine.createObject("Sun");
    sun.setEulerAngles({45, 40, 0});
    sun.add<platform::DirectionalLight>();

    SceneObject& sea = engine.createObject("Sea");
    auto& water = sea.add<platform::MeshRenderer>();
    water.mesh = placeholderBox({600, 0.01f, 600}, {0.16f, 0.5f, 0.68f, 1});
    water.material.water = true;
    water.material.setFloat("_WaveHeight", 0.4f);

    constexpr std::array<Vec3, 3> kIslands = {Vec3{-60, 0, 90}, Vec3{45, 0, 120}, Vec3{110, 0, 70}};
    for (Vec3 at : kIslands) {
        SceneObject& island = engine.createObject("Island");
        island.setPosition(at);
        island.add<platform::MeshRenderer>().mesh = placeholderCylinder(9, 4, 10, {0.85f, 0.8f, 0.55f, 1}, true);
    }

    SceneObject& cameraObject = engine.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.setPosition(view.cameraPosition);
    cameraObject.setEulerAngles({view.cameraPitch, 0, 0});
    auto& camera = cameraObject.add<platform::Camera>();
    camera.background = {0.5f, 0.74f, 0.92f, 1};
    camera.fog = {0.72f, 0.85f, 0.95f, 1};
}

}  // namespace game
