// The six hull models, from a small sloop to a man-of-war. Each is authored
// with its bow along +x: the fitting turns it a quarter (local yaw -90) under
// the ship's body, so the bow ends up along the ship's forward axis.
#include <cmath>
#include <string>

#include "battle/on_model_ship.h"
#include "content/balance.h"
#include "content/skin_catalog.h"
#include "platform/render/components.h"
#include "platform/render/mesh_builders.h"

namespace game {
namespace {

using platform::Color;
using platform::Engine;
using platform::Mat4;
using platform::Mesh;
using platform::MeshPtr;
using platform::Quat;
using platform::SceneObject;
using platform::Vec3;

struct HullLook {
    float length, beam, depth, freeboard;
    int sails;  // one to three, named "Sail", "Sail (1)", "Sail (2)"
    Color hull, trim, sail;
};

// Indexed like balance::hulls: each hull longer, broader and taller.
constexpr HullLook kLooks[] = {
    {6.0f, 2.0f, 1.1f, 0.6f, 1, {0.55f, 0.36f, 0.2f, 1}, {0.9f, 0.8f, 0.5f, 1}, {0.95f, 0.93f, 0.86f, 1}},
    {7.0f, 2.4f, 1.2f, 0.65f, 2, {0.45f, 0.28f, 0.16f, 1}, {0.8f, 0.2f, 0.2f, 1}, {0.95f, 0.92f, 0.82f, 1}},
    {8.0f, 2.8f, 1.3f, 0.7f, 2, {0.25f, 0.22f, 0.2f, 1}, {0.85f, 0.7f, 0.3f, 1}, {0.9f, 0.88f, 0.8f, 1}},
    {9.5f, 3.2f, 1.45f, 0.8f, 3, {0.3f, 0.2f, 0.14f, 1}, {0.2f, 0.35f, 0.7f, 1}, {0.96f, 0.95f, 0.9f, 1}},
    {11.0f, 3.7f, 1.6f, 0.9f, 3, {0.5f, 0.3f, 0.12f, 1}, {0.95f, 0.75f, 0.2f, 1}, {0.92f, 0.85f, 0.7f, 1}},
    {12.5f, 4.2f, 1.8f, 1.0f, 3, {0.18f, 0.16f, 0.16f, 1}, {0.9f, 0.85f, 0.75f, 1}, {0.85f, 0.2f, 0.18f, 1}},
};
static_assert(sizeof(kLooks) / sizeof(kLooks[0]) == balance::hullCount);

constexpr const char* kSailNames[] = {"Sail", "Sail (1)", "Sail (2)"};

const Mat4 kBowAlongX = Mat4::trs({}, Quat::yaw(90), {1, 1, 1});

// Hull and masts in one mesh, so the hull is one draw.
MeshPtr hullBodyMesh(const HullLook& look) {
    platform::HullShape shape;
    shape.length = look.length;
    shape.beam = look.beam;
    shape.depth = look.depth;
    shape.freeboard = look.freeboard;
    shape.hull = look.hull;
    shape.trim = look.trim;
    Mesh hull = platform::hullMesh(shape);
    const Mesh mast = platform::cylinderMesh(0.09f + 0.01f * look.length, look.length * 0.85f, 6,
                                             {0.4f, 0.28f, 0.18f, 1});
    for (int i = 0; i < look.sails; ++i) {
        const float z = (static_cast<float>(i) - 0.5f * static_cast<float>(look.sails - 1)) * look.length * 0.28f;
        platform::appendMesh(hull, mast, Mat4::trs({0, look.freeboard, z}, Quat::identity(), {1, 1, 1}));
    }
    Mesh turned;
    platform::appendMesh(turned, hull, kBowAlongX);
    return platform::share(std::move(turned));
}

float sailX(const HullLook& look, int i) {
    return (static_cast<float>(i) - 0.5f * static_cast<float>(look.sails - 1)) * look.length * 0.28f;
}

// Markers of the main cannons: alternately starboard and port, in evenly
// spaced rows from forward of amidships aft, facing outboard. Model +z is
// the ship's port side once the hull is turned under the body.
Vec3 mainCannonSpot(const HullLook& look, int maxCannons, int k) {
    const int rows = (maxCannons + 1) / 2;
    const int row = (k - 1) / 2;
    const float t = rows > 1 ? static_cast<float>(row) / static_cast<float>(rows - 1) : 0.5f;
    const float x = look.length * (0.25f - 0.55f * t);
    const float side = (k % 2 == 1) ? -1.0f : 1.0f;
    return {x, look.freeboard + 0.1f, side * look.beam * 0.45f};
}

// Chain-shot cannons across the bow and mine droppers across the stern,
// first on the centre line, then outward in pairs.
float acrossOffset(const HullLook& look, int k) {
    constexpr float kSpread[] = {0, -0.22f, 0.22f, -0.4f, 0.4f};
    return kSpread[k - 1] * look.beam;
}

SceneObject& marker(Engine& engine, SceneObject& parent, const std::string& name, Vec3 at, float yaw,
                    const MeshPtr& mesh) {
    SceneObject& o = engine.createObject(name, &parent);
    o.setLocalPosition(at);
    o.setLocalRotation(Quat::yaw(yaw));
    o.add<platform::MeshRenderer>().mesh = mesh;  // seen in the hangar only
    return o;
}

struct HullMeshes {
    MeshPtr body, sail, barrel, drum;
};

SceneObject& buildHull(Engine& engine, int index, const HullMeshes& meshes) {
    const HullLook& look = kLooks[index];
    const balance::HullValues& values = balance::hulls[index];
    SceneObject& root = engine.createObject(hullTemplateName(index));
    root.add<platform::MeshRenderer>().mesh = meshes.body;

    for (int i = 0; i < look.sails; ++i) {
        SceneObject& sail = engine.createObject(kSailNames[i], &root);
        sail.setLocalPosition({sailX(look, i), look.freeboard + 0.8f, 0});
        sail.setLocalRotation(Quat::yaw(90));  // faces the bow
        sail.add<platform::MeshRenderer>().mesh = meshes.sail;
    }

    auto& hull = root.add<OnModelShip>();
    hull.maxCannons = values.maxCannons;
    hull.maxCnippel = values.maxCnippel;
    hull.maxBackMine = values.maxBackMine;
    hull.Price = values.price;
    hull.hitRadius = values.hitRadius;
    hull.Icon = "hull" + std::to_string(index);

    SceneObject& spots = engine.createObject("CannonsPos", &root);
    hull.CannonsPos = &spots;
    for (int k = 1; k <= values.maxCannons; ++k) {
        const Vec3 at = mainCannonSpot(look, values.maxCannons, k);
        hull.c[static_cast<std::size_t>(k - 1)] = &marker(engine, spots, std::to_string(k), at, at.z > 0 ? 0 : 180,
                                                          meshes.barrel);
    }
    for (int k = 1; k <= values.maxCnippel; ++k) {
        const std::string name = k == 1 ? "cnippelCannon" : "cnippelCannon" + std::to_string(k);
        const Vec3 at{look.length * 0.4f, look.freeboard + 0.15f, acrossOffset(look, k)};
        hull.cnippelCannon[static_cast<std::size_t>(k - 1)] = &marker(engine, spots, name, at, 90, meshes.barrel);
    }
    for (int k = 1; k <= values.maxBackMine; ++k) {
        const std::string name = k == 1 ? "mineCannon" : "mineCannon" + std::to_string(k);
        const Vec3 at{-look.length * 0.44f, look.freeboard + 0.1f, acrossOffset(look, k)};
        hull.mineCannon[static_cast<std::size_t>(k - 1)] = &marker(engine, spots, name, at, -90, meshes.drum);
    }

    SceneObject& seat = engine.createObject("Capitan", &root);
    seat.setLocalPosition({-look.length * 0.3f, look.freeboard, 0});
    hull.Capitan = &seat;
    return root;
}

}  // namespace

std::string hullTemplateName(int hull) { return "HullModel" + std::to_string(hull); }

void registerHullTemplates(Engine& engine) {
    for (int i = 0; i < balance::hullCount; ++i) {
        const HullLook& look = kLooks[i];
        HullMeshes meshes;
        meshes.body = hullBodyMesh(look);
        meshes.sail = platform::share(platform::sailMesh(look.beam * 1.5f, look.length * 0.5f, 0.35f, 4, look.sail));
        Mesh barrel;
        platform::appendMesh(barrel, platform::cylinderMesh(0.12f, 0.7f, 8, {0.15f, 0.15f, 0.17f, 1}),
                             Mat4::trs({}, Quat::euler(90, 0, 0), {1, 1, 1}));
        meshes.barrel = platform::share(std::move(barrel));
        meshes.drum = platform::share(platform::cylinderMesh(0.25f, 0.5f, 8, {0.3f, 0.25f, 0.2f, 1}));
        engine.templates().add(hullTemplateName(i),
                               [i, meshes](Engine& e) -> SceneObject& { return buildHull(e, i, meshes); });
    }
}

}  // namespace game
