/*
 * Sets up a backdrop scene in one pass from a CalmSeaView: the view's sea level places both the
 * water and the three islands, and its position and pitch place the main camera.
 */
#include "content/calm_sea.h"

#include <array>

#include "content/arena_layout.h"
#include "content/models/arena_looks.h"
#include "platform/render/components.h"

namespace game {

using platform::SceneObject;
using platform::Vec3;

void buildCalmSea(platform::Engine& engine, const CalmSeaView& view) {
    SceneObject& sun = engine.createObject("Sun");
    sun.setEulerAngles({45, 40, 0});
    sun.add<platform::DirectionalLight>();

    SceneObject& sea = engine.createObject("Sea");
    sea.setPosition({0, view.seaLevel, 0});
    if (engine.presenting()) {  // the sea is only to be seen
        auto& water = sea.add<platform::MeshRenderer>();
        water.mesh = seaModel();
        water.material.tint = {0.16f, 0.5f, 0.68f, 1};
        water.material.water = true;
        water.material.setFloat("_WaveHeight", 0.4f);
    }

    constexpr std::array<Vec3, 3> kIslands = {Vec3{-60, 0, 90}, Vec3{45, 0, 120}, Vec3{110, 0, 70}};
    // Each entry is copied because its height is overwritten: the table's y of 0 gives way to the
    // view's sea level, so the islands rise and sink with the water.
    for (Vec3 at : kIslands) {
        at.y = view.seaLevel;
        SceneObject& island = engine.createObject("Island");
        island.setPosition(at);
        IslandPlacement placed;
        placed.position = at;
        placed.size = {18, 4, 18};
        island.add<platform::MeshRenderer>().mesh = islandModel("summer", placed);
    }

    SceneObject& cameraObject = engine.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.setPosition(view.cameraPosition);
    // Only pitch is set, so the camera faces +z, where the islands stand at z 70 to 120.
    cameraObject.setEulerAngles({view.cameraPitch, 0, 0});
    auto& camera = cameraObject.add<platform::Camera>();
    camera.background = {0.5f, 0.74f, 0.92f, 1};
    camera.fog = {0.72f, 0.85f, 0.95f, 1};
}

}  // namespace game
