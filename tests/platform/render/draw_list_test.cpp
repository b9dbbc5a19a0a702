// Gathering the scene into draw lists: passes, order, poses and particles.
#include "platform/render/draw_list.h"

#include <gtest/gtest.h>

#include "platform/render/mesh_builders.h"

namespace {

using namespace platform;

// Gives each test a fresh engine with one untouched camera, which sits at the origin and looks
// along +z: a mesh at z 10 is seen and one at -10 is behind it. Tests add objects, then gather.
class Gather : public ::testing::Test {
protected:
    Gather() {
        SceneObject& cam = engine.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.add<Camera>();
    }
    // Without a mesh argument the shared box is used, so meshes made this way count as the same
    // one when draws are grouped.
    MeshRenderer& mesh(Vec3 at, MeshPtr m = nullptr) {
        SceneObject& o = engine.createObject("m");
        o.setPosition(at);
        auto& r = o.add<MeshRenderer>();
        r.mesh = m ? m : box;
        return r;
    }
    SpriteRenderer& sprite(Vec3 at, int order) {
        SceneObject& o = engine.createObject("s");
        o.setPosition(at);
        auto& s = o.add<SpriteRenderer>();
        s.sortingOrder = order;
        return s;
    }
    DrawList gather() { return gatherDrawList(engine, 1600, 900); }

    Engine engine;
    MeshPtr box = share(boxMesh({1, 1, 1}, {1, 1, 1, 1}));
};

TEST_F(Gather, PassesFollowTheMaterial) {
    // One mesh for each way into a pass. A tint alpha below 1 is enough to make a mesh transparent
    // without the flag, which is why two land in that list, and water goes to a list of its own.
    mesh({0, 0, 10});
    mesh({0, 0, 12}).material.transparent = true;
    mesh({0, 0, 14}).material.tint.a = 0.5f;
    mesh({0, -2, 20}).material.water = true;
    const DrawList l = gather();
    EXPECT_EQ(l.opaque.size(), 1u);
    EXPECT_EQ(l.transparentMeshes.size(), 2u);
    EXPECT_EQ(l.water.size(), 1u);
}

TEST_F(Gather, SkipsWhatCannotBeSeen) {
    // Each of the four has a single reason to be left out, so a check that stops working lets
    // exactly one through.
    mesh({0, 0, -10});                   // behind
    mesh({0, 0, 10}).setEnabled(false);  // switched off
    mesh({0, 0, 10}).object().setActive(false);
    // No step runs before the gather, so the destroyed object is still in the engine and has to be
    // recognised as going.
    engine.destroy(mesh({0, 0, 10}).object());  // going at the end of the frame
    EXPECT_TRUE(gather().opaque.empty());
}

TEST_F(Gather, OpaqueDrawsOfOneMeshSitTogether) {
    const MeshPtr ball = share(icosphereMesh(0.3f, 1, {}));
    for (int i = 0; i < 50; ++i) {
        // The two meshes alternate with growing distance, so a list in creation or depth order
        // would change mesh at every item and give 50 runs instead of 2.
        mesh({static_cast<float>(i % 5), 0, 10.0f + i}, i % 2 ? ball : box);
    }
    const DrawList l = gather();
    ASSERT_EQ(l.opaque.size(), 50u);
    int runs = 1;
    for (std::size_t i = 1; i < l.opaque.size(); ++i)
        if (l.opaque[i].mesh != l.opaque[i - 1].mesh) ++runs;
    EXPECT_EQ(runs, 2) << "one instanced draw per mesh";
}

TEST_F(Gather, MaterialFloatsReachTheDraw) {
    auto& r = mesh({0, 0, 10});
    r.material.setFloat("_Metallic", 0.3f);
    r.material.setFloat("_Glossiness", 0.5f);
    const DrawList l = gather();
    EXPECT_FLOAT_EQ(l.opaque[0].metallic, 0.3f);
    EXPECT_FLOAT_EQ(l.opaque[0].glossiness, 0.5f);
}

TEST_F(Gather, TransparentOrderIsSortingOrderThenFarToNear) {
    // Created out of order on purpose. This one is nearest as well, so its place at the end could
    // come from depth alone; the three at order 0 show the sorting by distance, with a mesh
    // between two sprites.
    sprite({0, 0, 10}, 600);  // text-like, on top of all
    sprite({0, 0, 30}, 0);    // far
    sprite({0, 0, 20}, 0);    // near
    mesh({0, 0, 25}).material.transparent = true;
    const DrawList l = gather();
    ASSERT_EQ(l.transparent.size(), 4u);
    std::vector<float> depths;
    std::vector<int> orders;
    for (const TransparentItem& t : l.transparent) {
        // An item holds just an index, and the quad flag says into which of the two lists it
        // points. Reading the wrong list would give the depth of another item or run past the end.
        depths.push_back(t.quad ? l.quads[t.index].depth : l.transparentMeshes[t.index].depth);
        orders.push_back(t.quad ? l.quads[t.index].sortingOrder : 0);
    }
    EXPECT_FLOAT_EQ(depths[0], 30);
    EXPECT_FLOAT_EQ(depths[1], 25);
    EXPECT_FLOAT_EQ(depths[2], 20);
    EXPECT_EQ(orders[3], 600);
}

// A mesh left to be built is built the first time the renderer is
// gathered for drawing, once, and is drawn like any other.
TEST_F(Gather, ADeferredMeshIsBuiltOnceWhenFirstDrawn) {
    int built = 0;
    auto deferred = [&](Vec3 at) -> MeshRenderer& {
        MeshRenderer& r = mesh(at);
        // The helper has already put the shared box in, so it is cleared; the builder is then the
        // only source of a mesh.
        r.mesh = nullptr;
        r.buildMesh = [&] {
            ++built;
            return box;
        };
        return r;
    };
    MeshRenderer& ahead = deferred({0, 0, 10});
    // A renderer with nothing but a builder already counts as having a mesh, and asking must not
    // set the builder off.
    EXPECT_TRUE(ahead.hasMesh());
    EXPECT_EQ(built, 0) << "nothing built before anything is drawn";
    DrawList l = gather();
    ASSERT_EQ(l.opaque.size(), 1u);
    EXPECT_EQ(l.opaque[0].mesh, box);
    EXPECT_EQ(built, 1);
    gather();
    EXPECT_EQ(built, 1) << "built once";
    // The result is stored in the renderer, so later gathers find a mesh there and have no need of
    // the builder.
    EXPECT_EQ(ahead.mesh, box);
}

TEST_F(Gather, TextFollowsTheRendererOnItsObject) {
    SceneObject& o = engine.createObject("t_name1");
    o.setPosition({0, 0, 10});
    auto& t = o.add<TextMesh>();
    t.text = "Kraken";
    auto& r = o.add<MeshRenderer>();  // no mesh: the text's renderer
    // Set on the renderer, not on the text, yet the quad must carry it: the renderer next to a
    // text decides its order and whether it is shown.
    r.sortingOrder = 600;
    DrawList l = gather();
    ASSERT_EQ(l.quads.size(), 1u);
    EXPECT_EQ(l.quads[0].sortingOrder, 600);
    EXPECT_EQ(l.quads[0].kind, QuadKind::Text);
    r.setEnabled(false);
    EXPECT_TRUE(gather().quads.empty()) << "a switched-off renderer hides its text";
}

TEST_F(Gather, FacingSpritesUseTheCameraAxesAndTheObjectScale) {
    SpriteRenderer& s = sprite({0, 0, 10}, 0);
    s.size = {4, 0.5f};
    // Size times scale gives 4 * 0.25 = 1 across and 0.5 * 1 = 0.5 up. The axes below therefore
    // span the full width and height, not half of them.
    s.object().setLocalScale({0.25f, 1, 1});  // a hit-point bar at a quarter
    s.pivot = {0, 0.5f};
    const DrawList l = gather();
    ASSERT_EQ(l.quads.size(), 1u);
    EXPECT_NEAR(l.quads[0].axisX.x, 1, 1e-5f);
    EXPECT_NEAR(l.quads[0].axisY.y, 0.5f, 1e-5f);
    EXPECT_EQ(l.quads[0].pivot, (Vec2{0, 0.5f}));
}

TEST_F(Gather, SunAndCameraSetTheScene) {
    SceneObject& sun = engine.createObject("Sun");
    sun.setEulerAngles({90, 0, 0});  // straight down
    DirectionalLight& light = sun.add<DirectionalLight>();
    light.intensity = 2;
    Camera* cam = Camera::main(engine);
    cam->fogStart = 11;
    const DrawList l = gather();
    EXPECT_NEAR(l.lightDirection.y, -1, 1e-5f);
    // Intensity is already multiplied into the colour in the list, so whoever draws from it must
    // not apply it again.
    EXPECT_FLOAT_EQ(l.lightColor.r, 2 * light.color.r);
    EXPECT_FLOAT_EQ(l.fogStart, 11);
    EXPECT_TRUE(l.hasCamera);
}

TEST(GatherNoCamera, DrawsNothing) {
    Engine e;
    // There is something to draw, so the empty list comes from the absent camera and not from an
    // empty scene.
    e.createObject("m").add<MeshRenderer>().mesh = share(boxMesh({1, 1, 1}, {}));
    const DrawList l = gatherDrawList(e, 100, 100);
    EXPECT_FALSE(l.hasCamera);
    EXPECT_TRUE(l.opaque.empty());
}

TEST(AnimatorPose, BlendsInWhileTheBoolIsOn) {
    Engine e;
    SceneObject& root = e.createObject("root");
    root.setPosition({10, 0, 0});
    SceneObject& child = e.createObject("child", &root);
    child.setLocalPosition({0, 1, 0});
    auto& a = root.add<Animator>();
    // The pose sinks the root by 4 and rolls it 30 degrees over a blend of 2 seconds.
    a.poses["death"] = {{0, -4, 0}, {0, 0, 30}, 2, 0};
    EXPECT_FLOAT_EQ(drawnWorldMatrix(child).at(1, 3), 1) << "no pose while off";
    a.setBool("death", true);
    e.step(1.0f);  // one second of two
    const Mat4 half = drawnWorldMatrix(child);
    // Halfway the root is about 2 down, which puts the child near 1 - 2 = -1. The bounds of -0.5
    // and -1.5 leave room for the small drop that the roll adds.
    EXPECT_LT(half.at(1, 3), 1 - 1.5f);
    EXPECT_GT(half.at(1, 3), 1 - 2.5f);
    // Well past the 2 seconds: the blend must stop at the full pose and not run on beyond it.
    e.step(5.0f);
    const Mat4 full = drawnWorldMatrix(child);
    // The child sits 1 above the root, so a roll of 30 degrees moves it to -0.5 across and 0.866
    // up: x is 10 - 0.5 = 9.5 and y is -4 + 0.866 = -3.134.
    EXPECT_NEAR(full.at(0, 3), 10 - std::sin(30 / kDegPerRad), 1e-4f) << "the roll carries the child sideways";
    EXPECT_NEAR(full.at(1, 3), -4 + std::cos(30 / kDegPerRad), 1e-4f);
    EXPECT_FLOAT_EQ(root.position().y, 0) << "drawing only: the transform stays";
}

TEST(AnimatorPose, TheClockRestartsEachTimeTheBoolTurnsOn) {
    Engine e;
    auto& a = e.createObject("root").add<Animator>();
    // Time passes before the bool is first set, so a clock counted from the start of the engine
    // would be 3 seconds ahead below.
    e.step(3.0f);
    EXPECT_EQ(a.secondsOn("death"), 0) << "never set";
    a.setBool("death", true);
    e.step(1.0f);
    a.setBool("death", true);  // already on: the clock runs on
    e.step(0.5f);
    // 1 + 0.5: setting a bool that is already on must not restart it, or this would read 0.5.
    EXPECT_FLOAT_EQ(a.secondsOn("death"), 1.5f);
    a.setBool("death", false);
    EXPECT_EQ(a.secondsOn("death"), 0);
    e.step(2.0f);
    a.setBool("death", true);
    // After two seconds switched off the count begins again from zero, so neither the earlier 1.5
    // nor the pause may show.
    e.step(0.25f);
    EXPECT_FLOAT_EQ(a.secondsOn("death"), 0.25f);
}

TEST(Particles, RiseFallAndFade) {
    Engine e;
    SceneObject& o = e.createObject("splash");
    auto& b = o.add<ParticleBurst>();
    b.count = 16;
    b.lifetime = 1;
    b.spreadDegrees = 20;
    std::vector<Particle> early(16), late(16);
    e.step(0.05f);
    // A particle is asked for by its number at the engine's present time, and the same number
    // means the same particle later on. That lets early and late be compared index by index.
    for (int i = 0; i < 16; ++i) ASSERT_TRUE(burstParticle(b, o.worldMatrix(), i, early[i]));
    e.step(0.5f);
    int alive = 0;
    for (int i = 0; i < 16; ++i) {
        // At 0.55 seconds some may already be gone, and burstParticle says so by returning false;
        // those have no late state to compare.
        if (!burstParticle(b, o.worldMatrix(), i, late[i])) continue;
        ++alive;
        EXPECT_LT(late[i].alpha, early[i].alpha);
        EXPECT_GT(late[i].position.y, early[i].position.y) << "upward at first";
    }
    // Without this the loop above would pass even if no particle were left to check.
    EXPECT_GT(alive, 0);
    // The total is now 1.55 seconds, past the lifetime of 1.
    e.step(1.0f);
    Particle p;
    for (int i = 0; i < 16; ++i) EXPECT_FALSE(burstParticle(b, o.worldMatrix(), i, p)) << "all gone after the lifetime";
}

}  // namespace
