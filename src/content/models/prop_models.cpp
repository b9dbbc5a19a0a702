/*
 * Assembles the cannons, shells and barrels from simple solids and the model kit's bars and faces,
 * with colours stored in the vertices. Each builder returns a plain mesh in its own local space.
 * The public functions keep the finished meshes in static tables indexed by the enum's value, so
 * the first call builds a whole table and later calls hand out the same shared meshes.
 */
#include "content/models/prop_models.h"

#include <cmath>

#include "content/models/model_kit.h"
#include "platform/render/mesh_builders.h"

namespace game {
namespace {

using platform::Color;
using platform::Mesh;
using platform::MeshPtr;
using platform::Vec3;

constexpr Color kIron{0.14f, 0.14f, 0.15f, 1};
constexpr Color kBrass{0.88f, 0.66f, 0.24f, 1};
constexpr Color kWood{0.5f, 0.32f, 0.18f, 1};
constexpr Color kDarkWood{0.32f, 0.2f, 0.12f, 1};
constexpr Color kMineRed{0.85f, 0.15f, 0.12f, 1};

// A gun barrel lying along +z with a muzzle ring and a knob at the breech.
void addBarrel(Mesh& m, float y, float back, float front, float radius, Color color) {
    platform::appendMesh(m, barMesh({0, y, back}, {0, y, front}, radius, radius * 0.8f, 8, color), {});
    // The barrel has narrowed to 0.8 of its radius here, so a ring of 1.05 stands clear of it: for
    // a radius of 0.14 that is 0.147 against 0.112. It runs from 0.08 behind the muzzle to 0.02
    // past it.
    platform::appendMesh(
        m, barMesh({0, y, front - 0.08f}, {0, y, front + 0.02f}, radius * 1.05f, radius * 1.05f, 8, color), {});
    addPart(m, platform::boxMesh({radius, radius, radius}, color), {0, y, back - radius * 0.4f});
}

Mesh broadsideCannon() {
    Mesh m;
    addPart(m, platform::boxMesh({0.46f, 0.2f, 0.7f}, kWood), {0, 0.16f, -0.02f});
    // Each wheel is pulled 0.03 toward the middle, to x = 0.22 or -0.22, and rolled a quarter turn
    // so its axle lies across the gun. Its centre is as high as its radius, 0.11, which keeps the
    // rim from dipping below the base plane.
    for (float x : {-0.25f, 0.25f})
        for (float z : {-0.24f, 0.22f})
            addPart(m, platform::cylinderMesh(0.11f, 0.06f, 6, kDarkWood), {x + (x > 0 ? -0.03f : 0.03f), 0.11f, z},
                    {0, 0, 90});
    addBarrel(m, 0.36f, -0.3f, 0.62f, 0.14f, kIron);
    return m;
}

Mesh chainShotCannon() {
    Mesh m;
    addPart(m, platform::cylinderMesh(0.09f, 0.36f, 6, kDarkWood), {});
    addPart(m, platform::boxMesh({0.34f, 0.08f, 0.12f}, kIron), {0, 0.38f, 0});
    addBarrel(m, 0.48f, -0.42f, 0.8f, 0.12f, kBrass);
    return m;
}

Mesh mineDropper() {
    Mesh m;
    // A chute sloping down toward +z, with rails, and a mine waiting on it.
    addPart(m, platform::boxMesh({0.56f, 0.06f, 0.95f}, kWood), {0, 0.28f, 0.05f}, {14, 0, 0});
    for (float x : {-0.27f, 0.27f})
        addPart(m, platform::boxMesh({0.05f, 0.14f, 0.95f}, kDarkWood), {x, 0.34f, 0.05f}, {14, 0, 0});
    addPart(m, platform::boxMesh({0.5f, 0.26f, 0.08f}, kDarkWood), {0, 0.13f, -0.4f});
    addPart(m, platform::icosphereMesh(0.2f, 0, kIron), {0, 0.53f, -0.18f});
    // The band is 0.005 wider than the ball's 0.2, so it shows outside the ball instead of sinking
    // into it.
    addPart(m, platform::cylinderMesh(0.205f, 0.07f, 8, kMineRed, false), {0, 0.5f, -0.18f});
    return m;
}

Mesh cannonball() { return platform::icosphereMesh(0.28f, 1, kIron); }

Mesh chainShot() {
    Mesh m;
    for (float x : {-0.38f, 0.38f}) addPart(m, platform::icosphereMesh(0.19f, 0, kIron), {x, 0, 0});
    const Color chain{0.42f, 0.36f, 0.32f, 1};
    // Links sit at x = -0.27, -0.09, 0.09 and 0.27. At 0.17 long on a step of 0.18 they nearly
    // touch, and every second one is turned a quarter about x, as in a real chain. The balls reach
    // in to 0.19 from the middle, so they hide the chain's ends.
    for (int i = 0; i < 4; ++i) {
        const float x = -0.27f + 0.18f * static_cast<float>(i);
        addPart(m, platform::boxMesh({0.17f, 0.05f, 0.09f}, chain), {x, 0, 0}, {i % 2 ? 90.0f : 0.0f, 0, 0});
    }
    return m;
}

// Horns round the upper half and one on top, where they show above the water.
Mesh mineWithHorns() {
    Mesh m = platform::icosphereMesh(0.46f, 1, {0.17f, 0.17f, 0.19f, 1});
    addPart(m, platform::cylinderMesh(0.47f, 0.14f, 12, kMineRed, false), {0, -0.07f, 0});
    const Mesh spike = platform::coneMesh(0.07f, 0.24f, 5, {0.32f, 0.32f, 0.34f, 1});
    for (int i = 0; i < 5; ++i) {
        // The trigonometry wants radians while addPart takes degrees, so the yaw appears in both
        // units. Five horns, 72 degrees apart, all rise 35 degrees above the horizon.
        const float yaw = 72.0f * static_cast<float>(i) / platform::kDegPerRad, up = 35 / platform::kDegPerRad;
        const Vec3 dir{std::sin(yaw) * std::cos(up), std::sin(up), std::cos(yaw) * std::cos(up)};
        // Cone axis +y turned onto dir: pitch toward z, then yaw.
        const float pitch = std::acos(dir.y) * platform::kDegPerRad;
        // An elevation of 35 degrees gives a pitch of 55 from the vertical. The horn starts at
        // 0.42, inside the ball's 0.46, so no gap shows at its foot.
        addPart(m, spike, dir * 0.42f, {pitch, 72.0f * static_cast<float>(i), 0});
    }
    addPart(m, spike, {0, 0.42f, 0});
    addPart(m, platform::boxMesh({0.12f, 0.1f, 0.12f}, {1, 0.85f, 0.2f, 1}), {0, 0.5f, 0});
    return m;
}

// A barrel's staves bulge at the middle; two hoops bind it.
Mesh barrelBody(float radius, float height, Color wood, Color hoop) {
    constexpr int kSides = 10;
    // Each pair is a share of the height, then a share of the radius. For a barrel 1.25 high and
    // 0.58 in radius the second ring lies at y = 0.275 with a radius of about 0.557.
    constexpr float kRings[][2] = {{0, 0.84f}, {0.22f, 0.96f}, {0.5f, 1}, {0.78f, 0.96f}, {1, 0.84f}};
    Mesh m;
    // `i` may equal kSides, which comes round to the first corner again, so callers need no
    // modulo.
    auto at = [&](int ring, int i) {
        const float a = 2 * platform::kPi * static_cast<float>(i) / kSides;
        const float r = radius * kRings[ring][1];
        return Vec3{r * std::sin(a), height * kRings[ring][0], r * std::cos(a)};
    };
    // The 5 here is the number of rows in kRings, and the lids below use row 4 as the top; adding
    // a row means changing both.
    for (int ring = 0; ring + 1 < 5; ++ring)
        for (int i = 0; i < kSides; ++i) {
            // Staves alternate between two shades, which closes evenly round the barrel only while
            // kSides is even.
            const Color c = i % 2 ? wood : shade(wood, 0.9f);
            addFace(m, at(ring, i), at(ring, i + 1), at(ring + 1, i + 1), at(ring + 1, i), c);
        }
    for (int i = 0; i < kSides; ++i) {
        addFace(m, {0, height, 0}, at(4, i + 1), at(4, i), shade(wood, 0.8f));
        addFace(m, {0, 0, 0}, at(0, i), at(0, i + 1), shade(wood, 0.8f));
    }
    // At the hoops' heights the staves are at most about 0.97 of the full radius, so hoops of
    // 0.985 stand just outside them.
    for (float y : {0.18f, 0.74f})
        addPart(m, platform::cylinderMesh(radius * 0.985f, height * 0.08f, kSides, hoop, false), {0, height * y, 0});
    return m;
}

Mesh starMesh(float outer, float inner, Color color) {
    Mesh m;
    // Ten triangles of 36 degrees share the centre. Even corners lie on the outer radius and odd
    // ones on the inner, so the first tip points along +z and the tips are 72 degrees apart.
    for (int i = 0; i < 10; ++i) {
        const float a0 = platform::kPi * static_cast<float>(i) / 5, a1 = platform::kPi * static_cast<float>(i + 1) / 5;
        const float r0 = i % 2 ? inner : outer, r1 = i % 2 ? outer : inner;
        addFace(m, {0, 0, 0}, {r1 * std::sin(a1), 0, r1 * std::cos(a1)}, {r0 * std::sin(a0), 0, r0 * std::cos(a0)},
                color);
    }
    return m;
}

constexpr float kBarrelRadius = 0.58f, kBarrelHeight = 1.25f;

Mesh experienceBarrel() {
    Mesh m = barrelBody(kBarrelRadius, kBarrelHeight, {0.98f, 0.74f, 0.14f, 1}, {0.45f, 0.26f, 0.1f, 1});
    // The star is flat, so it is lifted 0.01 above the lid; in the same plane the two would
    // flicker.
    addPart(m, starMesh(0.42f, 0.18f, {1, 0.98f, 0.8f, 1}), {0, kBarrelHeight + 0.01f, 0});
    return m;
}

Mesh healthBarrel() {
    constexpr Color kWhite{0.98f, 0.98f, 0.96f, 1};
    Mesh m = barrelBody(kBarrelRadius, kBarrelHeight, {0.86f, 0.13f, 0.13f, 1}, {0.95f, 0.92f, 0.88f, 1});
    const float top = kBarrelHeight + 0.03f;
    addPart(m, platform::boxMesh({0.62f, 0.05f, 0.2f}, kWhite), {0, top, 0});
    addPart(m, platform::boxMesh({0.2f, 0.05f, 0.62f}, kWhite), {0, top, 0});
    // A cross on each of four sides, standing just proud of the staves.
    for (int i = 0; i < 4; ++i) {
        const float yaw = 90.0f * static_cast<float>(i);
        const float a = yaw / platform::kDegPerRad;
        // For i = 1 the cross lands at x = 0.574, y = 0.575, and the same yaw turns its thin side
        // outward.
        const Vec3 at = Vec3{std::sin(a), 0, std::cos(a)} * (kBarrelRadius * 0.99f) + Vec3{0, kBarrelHeight * 0.46f, 0};
        addPart(m, platform::boxMesh({0.16f, 0.44f, 0.06f}, kWhite), at, {0, yaw, 0});
        addPart(m, platform::boxMesh({0.44f, 0.16f, 0.06f}, kWhite), at, {0, yaw, 0});
    }
    return m;
}

}  // namespace

MeshPtr cannonModel(CannonKind kind) {
    // The entries must stay in the order of CannonKind, since the cast value is used as the index
    // unchecked. The same holds for the two tables below and their enums.
    static const MeshPtr meshes[] = {platform::share(broadsideCannon()), platform::share(chainShotCannon()),
                                     platform::share(mineDropper())};
    return meshes[static_cast<int>(kind)];
}

MeshPtr shellModel(ShellKind kind) {
    static const MeshPtr meshes[] = {platform::share(cannonball()), platform::share(chainShot()),
                                     platform::share(mineWithHorns())};
    return meshes[static_cast<int>(kind)];
}

MeshPtr barrelModel(BarrelLook look) {
    static const MeshPtr meshes[] = {platform::share(experienceBarrel()), platform::share(healthBarrel())};
    return meshes[static_cast<int>(look)];
}

}  // namespace game
