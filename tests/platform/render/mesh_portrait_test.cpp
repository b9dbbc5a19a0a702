/*
 * Draws one or two flat squares into small pictures with drawPortrait and reads pixels back to
 * check fitting, depth, tint, light and edge smoothing. The squares are built by hand with their
 * normal along negative z, which is the side seen through kStraightOn. Tests that change the light
 * or the sampling first turn that view into a camera with turnedCamera. Brightness is mostly
 * compared between two pictures, so that few checks depend on the default light.
 */
#include "platform/render/mesh_portrait.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using namespace platform;

// A square of one colour facing the viewer, `depth` toward it.
MeshPtr square(Color c, float depth, float half = 1) {
    auto m = std::make_shared<Mesh>();
    // The viewer is on the negative z side, so both the normal and the depth offset are negated:
    // depth 1 puts the square at z = -1.
    const Vec3 n{0, 0, -1};
    for (Vec3 p :
         {Vec3{-half, -half, -depth}, Vec3{half, -half, -depth}, Vec3{half, half, -depth}, Vec3{-half, half, -depth}})
        m->vertices.push_back({p, n, c});
    m->indices = {0, 1, 2, 0, 2, 3};
    // The mesh is filled by hand here, so its bounds have to be computed after the last vertex is
    // in.
    m->computeBounds();
    return m;
}

const PortraitView kStraightOn{0, 0, 0.1f};

TEST(MeshPortrait, FitsThePartsAndLeavesTheRestClear) {
    const Picture p = drawPortrait({{square({1, 0, 0, 1}, 0), {}}}, 40, 40, kStraightOn);
    ASSERT_EQ(p.width, 40);
    EXPECT_GT(p.colorAt(20, 20).r, 0.3f);
    EXPECT_EQ(p.colorAt(20, 20).a, 1.0f);
    // A margin of 0.1 on 40 pixels is 4 pixels, so pixel 1 lies in the clear border and pixel 5,
    // checked next, is already on the square.
    EXPECT_EQ(p.colorAt(1, 1).a, 0.0f) << "the margin stays transparent";
    EXPECT_GT(p.colorAt(5, 20).a, 0.0f) << "the square reaches the margin's edge";
}

TEST(MeshPortrait, TheNearerFaceHidesTheFartherWhicheverIsDrawnFirst) {
    const MeshPtr farRed = square({1, 0, 0, 1}, 0, 1);
    // Half the size of the red square and one unit nearer, so it covers the middle and leaves the
    // red corners in view.
    const MeshPtr nearBlue = square({0, 0, 1, 1}, 1, 0.5f);
    // With the far square first, plain overdrawing would also give the right picture; the
    // near-first order is the one that needs a real depth comparison.
    for (bool blueFirst : {false, true}) {
        SCOPED_TRACE(blueFirst ? "near first" : "far first");
        std::vector<PortraitPart> parts{{farRed, {}}, {nearBlue, {}}};
        if (blueFirst) std::swap(parts[0], parts[1]);
        const Picture p = drawPortrait(parts, 40, 40, kStraightOn);
        EXPECT_GT(p.colorAt(20, 20).b, p.colorAt(20, 20).r) << "the middle is the near square's";
        EXPECT_GT(p.colorAt(6, 6).r, p.colorAt(6, 6).b) << "the corner is only the far one's";
    }
}

// A square turned `yaw` degrees about the vertical, its colour tinted.
PortraitPart turnedSquare(Color c, float yaw, Color tint = {1, 1, 1, 1}) {
    return {square(c, 0), Mat4::trs({0, 0, 0}, Quat::yaw(yaw), {1, 1, 1}), tint};
}

Color middle(const Picture& p) { return p.colorAt(p.width / 2, p.height / 2); }

TEST(MeshPortrait, TheTintColoursEachPart) {
    const Picture plain = drawPortrait({turnedSquare({1, 1, 1, 1}, 0)}, 20, 20, kStraightOn);
    const Picture tinted = drawPortrait({turnedSquare({1, 1, 1, 1}, 0, {1, 0.5f, 0, 1})}, 20, 20, kStraightOn);
    // Both squares are white and lit alike, so the ratio between the two pictures is the tint
    // alone, whatever the light's strength.
    EXPECT_NEAR(middle(tinted).r, middle(plain).r, 0.01f);
    EXPECT_NEAR(middle(tinted).g, middle(plain).g * 0.5f, 0.01f);
    EXPECT_EQ(middle(tinted).b, 0.0f);
}

// How a face is lit depends on how it is turned, not on the picture's size.
TEST(MeshPortrait, LightFollowsTheFaceNotThePictureSize) {
    PortraitLight light;
    light.toLight = {1, 0, 0.2f};  // from the right
    auto shadeOf = [&](float yaw, int size) {
        PortraitCamera camera = turnedCamera(kStraightOn);
        return middle(drawPortrait({turnedSquare({1, 1, 1, 1}, yaw)}, size, size, camera, light)).r;
    };
    // Yaws of -60 and 60 turn the square by the same amount to either side, so the difference in
    // brightness comes from the light's direction.
    EXPECT_GT(shadeOf(-60, 40), shadeOf(60, 40) + 0.2f) << "turned to the light, brighter";
    // The same turn drawn at 16 and at 200 pixels must shade alike, which fails if the fitting
    // scale leaks into the normals.
    for (float yaw : {-60.0f, 0.0f, 60.0f}) EXPECT_NEAR(shadeOf(yaw, 16), shadeOf(yaw, 200), 0.01f) << yaw;
}

TEST(MeshPortrait, BothSidesLitTakesTheLightFromWhicheverSideItIs) {
    PortraitLight front, both;
    // The light's z axis runs opposite to the mesh's: the visible face has a normal of negative z,
    // yet a light toward negative z leaves it in shadow.
    front.toLight = both.toLight = {0, 0, -1};  // behind the square
    front.ambient = both.ambient = 0.2f;
    both.bothSides = true;
    const PortraitCamera camera = turnedCamera(kStraightOn);
    const std::vector<PortraitPart> parts{turnedSquare({1, 1, 1, 1}, 0)};
    EXPECT_NEAR(middle(drawPortrait(parts, 20, 20, camera, front)).r, 0.2f, 0.01f) << "the seen side is in shadow";
    // With both sides lit, the light behind adds 0.6 to the 0.2 of ambient; with one side lit, the
    // ambient is all that remains.
    EXPECT_NEAR(middle(drawPortrait(parts, 20, 20, camera, both)).r, 0.8f, 0.01f);
}

// Finer sampling smooths an edge: a slanted edge crossing a pixel leaves it
// partly covered at more than one level.
TEST(MeshPortrait, SupersamplingSoftensEdges) {
    auto partialLevels = [](int samples) {
        PortraitCamera camera = turnedCamera({0, 0, 0.1f});
        // Rolling the view by 20 degrees makes the square's edges cross the pixel grid at a slant,
        // so that coverage varies from pixel to pixel.
        camera.view = camera.view * Mat4::trs({0, 0, 0}, Quat::euler(0, 0, 20), {1, 1, 1});
        camera.supersample = samples;
        const Picture p = drawPortrait({turnedSquare({1, 1, 1, 1}, 0)}, 24, 24, camera);
        std::set<int> levels;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                if (const float a = p.colorAt(x, y).a; a > 0 && a < 1) levels.insert(static_cast<int>(a * 100));
        return levels.size();
    };
    EXPECT_EQ(partialLevels(1), 0u) << "one sample a pixel: covered or not";
    EXPECT_GT(partialLevels(3), partialLevels(2));
}

TEST(MeshPortrait, NothingToDrawGivesAClearPicture) {
    // A part without a mesh must be passed over, and with nothing left to fit, the picture still
    // has to come out fully transparent.
    const Picture p = drawPortrait({{nullptr, {}}}, 8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(p.colorAt(x, y).a, 0.0f);
}

}  // namespace
