#include "platform/render/mesh_portrait.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace platform;

// A square of one colour facing the viewer, `depth` toward it.
MeshPtr square(Color c, float depth, float half = 1) {
    auto m = std::make_shared<Mesh>();
    const Vec3 n{0, 0, -1};
    for (Vec3 p : {Vec3{-half, -half, -depth}, Vec3{half, -half, -depth}, Vec3{half, half, -depth},
                   Vec3{-half, half, -depth}})
        m->vertices.push_back({p, n, c});
    m->indices = {0, 1, 2, 0, 2, 3};
    m->computeBounds();
    return m;
}

const PortraitView kStraightOn{0, 0, 0.1f};

TEST(MeshPortrait, FitsThePartsAndLeavesTheRestClear) {
    const Picture p = drawPortrait({{square({1, 0, 0, 1}, 0), {}}}, 40, 40, kStraightOn);
    ASSERT_EQ(p.width, 40);
    EXPECT_GT(p.colorAt(20, 20).r, 0.3f);
    EXPECT_EQ(p.colorAt(20, 20).a, 1.0f);
    EXPECT_EQ(p.colorAt(1, 1).a, 0.0f) << "the margin stays transparent";
    EXPECT_GT(p.colorAt(5, 20).a, 0.0f) << "the square reaches the margin's edge";
}

TEST(MeshPortrait, TheNearerFaceHidesTheFartherWhicheverIsDrawnFirst) {
    const MeshPtr farRed = square({1, 0, 0, 1}, 0, 1);
    const MeshPtr nearBlue = square({0, 0, 1, 1}, 1, 0.5f);
    for (bool blueFirst : {false, true}) {
        SCOPED_TRACE(blueFirst ? "near first" : "far first");
        std::vector<PortraitPart> parts{{farRed, {}}, {nearBlue, {}}};
        if (blueFirst) std::swap(parts[0], parts[1]);
        const Picture p = drawPortrait(parts, 40, 40, kStraightOn);
        EXPECT_GT(p.colorAt(20, 20).b, p.colorAt(20, 20).r) << "the middle is the near square's";
        EXPECT_GT(p.colorAt(6, 6).r, p.colorAt(6, 6).b) << "the corner is only the far one's";
    }
}

TEST(MeshPortrait, NothingToDrawGivesAClearPicture) {
    const Picture p = drawPortrait({{nullptr, {}}}, 8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(p.colorAt(x, y).a, 0.0f);
}

}  // namespace
