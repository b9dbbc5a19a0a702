// The visibility pass runs headless: pure math against the camera's frustum.
#include "platform/render/visibility_system.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/render/mesh_builders.h"
#include "support/case_names.h"

namespace {

using namespace platform;

// A camera at the origin looking along +z, 16:9.
View forwardView(float fov = 60, bool ortho = false) {
    // The engine and its camera are gone once this returns; the tests use only the View value.
    Engine e;
    SceneObject& o = e.createObject("cam");
    auto& c = o.add<Camera>();
    c.fieldOfView = fov;
    c.orthographic = ortho;
    c.orthographicSize = 5;
    // The far plane at 100 decides two of the sphere cases: centre 105 with radius 2 starts at 103
    // and is out, centre 101 with radius 2 starts at 99 and is in.
    c.farPlane = 100;
    return makeView(c, {0, 0, 0}, Quat::identity(), 16.0f / 9.0f);
}

struct SphereCase {
    const char* name;
    Vec3 center;
    float radius;
    bool inside;
};

class FrustumSpheres : public ::testing::TestWithParam<SphereCase> {};

TEST_P(FrustumSpheres, AreInsideOrOut) {
    const SphereCase& c = GetParam();
    EXPECT_EQ(Frustum(forwardView().viewProjection).intersectsSphere(c.center, c.radius), c.inside);
}

// The field of view is vertical: at z = 10 the view reaches 10 x tan 30 = 5.8 up and, at 16:9,
// about 10.3 to the side. A centre at 11.5 lies outside, but its radius of 2 reaches back in; a
// centre 12 up with radius 1 does not.
INSTANTIATE_TEST_SUITE_P(Cases, FrustumSpheres,
                         ::testing::Values(SphereCase{"ahead", {0, 0, 10}, 1, true},
                                           SphereCase{"behind", {0, 0, -10}, 1, false},
                                           SphereCase{"farOffToTheSide", {100, 0, 10}, 1, false},
                                           SphereCase{"straddlesTheSide", {11.5f, 0, 10}, 2, true},
                                           SphereCase{"pastTheFarPlane", {0, 0, 105}, 2, false},
                                           SphereCase{"overlapsTheFarPlane", {0, 0, 101}, 2, true},
                                           SphereCase{"aboveTheTop", {0, 12, 10}, 1, false}),
                         test_names::byDescription);

TEST(View, RightIsRightAndUpIsUpOnScreen) {
    const View v = forwardView();
    // A point straight ahead lands in the middle of the 1600 x 900 window.
    const Vec3 centre = worldToScreen(v, {0, 0, 10}, 1600, 900);
    EXPECT_NEAR(centre.x, 800, 0.01f);
    EXPECT_NEAR(centre.y, 450, 0.01f);
    EXPECT_GT(worldToScreen(v, {2, 0, 10}, 1600, 900).x, 800) << "+x lies to the camera's right";
    EXPECT_LT(worldToScreen(v, {0, 2, 10}, 1600, 900).y, 450) << "window y grows downward";
    // The z result tells front from back: a point behind the camera can still give an x and y
    // inside the window, so a caller has to look at the sign.
    EXPECT_LT(worldToScreen(v, {0, 0, -10}, 1600, 900).z, 0) << "behind the camera";
}

TEST(View, TurnedCameraLooksWhereItsForwardPoints) {
    Engine e;
    auto& c = e.createObject("cam").add<Camera>();
    const View v = makeView(c, {0, 0, 0}, Quat::yaw(90), 1);  // now facing +x
    const Frustum f(v.viewProjection);
    EXPECT_TRUE(f.intersectsSphere({10, 0, 0}, 0.5f));
    EXPECT_FALSE(f.intersectsSphere({0, 0, 10}, 0.5f));
    // The window is 100 wide, so anything below 50 is in its left half.
    EXPECT_LT(worldToScreen(v, {10, 0, 3}, 100, 100).x, 50) << "+z is on the left when facing +x";
}

TEST(View, OrthographicSizeIsHalfTheHeight) {
    const Frustum f(forwardView(60, true).viewProjection);
    // Half the height is 5 at any distance, so 4.9 is in and 5.2 is out even at z = 50, where a
    // perspective view would take in both.
    EXPECT_TRUE(f.intersectsSphere({0, 4.9f, 50}, 0.01f));
    EXPECT_FALSE(f.intersectsSphere({0, 5.2f, 50}, 0.01f));
    EXPECT_TRUE(f.intersectsSphere({8.8f, 0, 50}, 0.01f)) << "5 x 16/9 wide each side";
    EXPECT_FALSE(f.intersectsSphere({9.0f, 0, 50}, 0.01f));
}

// Records what the pass tells an object.
class Watcher : public Behaviour {
public:
    // One entry for each call in the order received, true for visible and false for invisible, so
    // a repeated call shows as an extra entry.
    std::vector<bool> calls;
    // Runs after the call is recorded, letting a test change the scene in the middle of a pass.
    std::function<void()> onChange;
    void onBecameVisible() override {
        calls.push_back(true);
        if (onChange) onChange();
    }
    void onBecameInvisible() override {
        calls.push_back(false);
        if (onChange) onChange();
    }
};

class Visibility : public ::testing::Test {
protected:
    // The camera stays at its default place and carries the tag the pass looks for first.
    Visibility() {
        SceneObject& cam = engine.createObject("Main Camera");
        cam.setTag("MainCamera");
        camera = &cam.add<Camera>();
        camera->fieldOfView = 60;
    }
    // Makes an object with a renderer to be judged and a watcher to be told. Both sit on the same
    // object, which is how the pass's verdict on one reaches the other.
    std::pair<MeshRenderer*, Watcher*> watched(Vec3 at) {
        SceneObject& o = engine.createObject("watched");
        o.setPosition(at);
        auto& r = o.add<MeshRenderer>();
        r.mesh = share(boxMesh({1, 1, 1}, {}));
        return {&r, &o.add<Watcher>()};
    }
    void pass() { system.update(engine); }

    Engine engine;
    Camera* camera = nullptr;
    VisibilitySystem system{1920, 1080};
};

TEST_F(Visibility, EnteringAndLeavingTheViewAreToldOnce) {
    auto [renderer, watcher] = watched({0, 0, 20});
    pass();
    // Nothing moved since the first pass, so this one must stay silent.
    pass();
    EXPECT_EQ(watcher->calls, (std::vector<bool>{true}));
    EXPECT_TRUE(renderer->isVisible());
    renderer->object().setPosition({0, 0, -20});
    pass();
    pass();
    EXPECT_EQ(watcher->calls, (std::vector<bool>{true, false}));
}

TEST_F(Visibility, NeverSeenMeansNeverTold) {
    auto [renderer, watcher] = watched({0, 0, -20});
    // A renderer starts out invisible, so staying out of view is no change and brings no call.
    pass();
    EXPECT_TRUE(watcher->calls.empty());
    EXPECT_FALSE(renderer->isVisible());
}

TEST_F(Visibility, NarrowerFieldOfViewLosesSideObjects) {
    // 20 degrees off the axis: seen at 60 degrees of view, not at 25 (a short attack range).
    auto [renderer, watcher] = watched({0, 20 * 0.364f, 20});
    pass();
    ASSERT_EQ(watcher->calls, (std::vector<bool>{true}));
    // Half of 25 is 12.5 degrees, which at z = 20 reaches only 4.4 up, while the object sits at
    // about 7.3. At 60 degrees the reach was 11.5.
    camera->fieldOfView = 25;
    pass();
    EXPECT_EQ(watcher->calls, (std::vector<bool>{true, false}));
}

TEST_F(Visibility, SwitchedOffRendererOrLostCameraTurnsInvisible) {
    auto [renderer, watcher] = watched({0, 0, 20});
    pass();
    // Takes the renderer away, gives it back, then takes the only camera away; each step flips the
    // state once, which gives the four calls expected below.
    renderer->setEnabled(false);
    pass();
    renderer->setEnabled(true);
    pass();
    camera->object().setActive(false);
    pass();
    EXPECT_EQ(watcher->calls, (std::vector<bool>{true, false, true, false}));
}

TEST_F(Visibility, WithoutMainCameraAnyEnabledCameraCounts) {
    // With the tag gone the pass has no main camera and must settle for one that is merely
    // enabled.
    camera->object().setTag("Untagged");
    auto [renderer, watcher] = watched({0, 0, 20});
    pass();
    EXPECT_EQ(watcher->calls, (std::vector<bool>{true}));
}

TEST_F(Visibility, ScaleGrowsTheBounds) {
    auto [renderer, watcher] = watched({0, 0, -1.5f});  // just behind the near plane
    pass();
    EXPECT_TRUE(watcher->calls.empty());
    // The centre stays behind the camera; only the larger bounds now reach forward past the near
    // plane.
    renderer->object().setLocalScale({6, 6, 6});
    pass();
    EXPECT_EQ(watcher->calls, (std::vector<bool>{true}));
}

TEST_F(Visibility, HandlerDestroyingAnotherObjectIsSafe) {
    auto [r1, w1] = watched({0, 0, 20});
    auto [r2, w2] = watched({1, 0, 20});
    SceneObject* second = &r2->object();
    // The first object's handler changes the scene while the pass is still going through it.
    w1->onChange = [&] { engine.destroyImmediate(*second); };
    pass();
    EXPECT_EQ(w1->calls, (std::vector<bool>{true}));
    EXPECT_TRUE(w2->calls.empty()) << "a renderer destroyed before its turn hears nothing";
}

TEST_F(Visibility, RunsAsAnEngineSystem) {
    auto [renderer, watcher] = watched({0, 0, 20});
    // Here the engine's own step runs the pass, not a direct call to update.
    engine.addSystem(&system);
    engine.step(1.0f / 60);
    // Members are destroyed in reverse order, so the system goes before the engine. Taking it out
    // first keeps the engine from holding a pointer to a system that is gone.
    engine.removeSystem(&system);
    EXPECT_EQ(watcher->calls, (std::vector<bool>{true}));
}

}  // namespace
