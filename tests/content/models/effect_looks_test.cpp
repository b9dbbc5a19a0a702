// The effects, the zone wall and the floating barrels as the match builds them.
#include "content/models/effect_looks.h"

#include <gtest/gtest.h>

#include <set>

#include "content/battle_templates.h"
#include "content/models/prop_models.h"
#include "platform/physics/collider.h"
#include "platform/render/visibility_system.h"

namespace {

using namespace platform;

constexpr float kFrame = 1.0f / 60;

class EffectTemplates : public ::testing::Test {
protected:
    EffectTemplates() : engine(5) { game::registerBattleTemplates(engine); }
    // Runs the engine for the nearest whole number of frames. The added half matters because s /
    // kFrame can land just under a whole number, and truncation would then lose a frame: 0.5 s
    // should be 30 steps, not 29.
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) engine.step(kFrame);
    }
    Engine engine;
};

TEST_F(EffectTemplates, EachIsLayeredBurstsThatGoOnceTheLastHasFaded) {
    // Holds the colour of each effect's first burst, in child order. Two templates with the same
    // first colour would collapse into one entry and leave the set smaller than the template list.
    std::set<std::tuple<float, float, float>> firstColours;
    for (const char* name : game::kEffectTemplates) {
        SCOPED_TRACE(name);
        SceneObject& fx = engine.instantiate(engine.templates().get(name), Vec3{3, 0, 4});
        // The handle can be asked whether the object still exists. The plain reference fx must not
        // be used once the effect may have been removed.
        const ObjectRef handle = &fx;
        float longest = 0;
        int bursts = 0;
        for (SceneObject* child : fx.children())
            if (const auto* b = child->get<ParticleBurst>()) {
                ++bursts;
                // The burst that lives longest decides how long the whole effect has to stay.
                longest = std::max(longest, b->lifetime);
                if (bursts == 1) firstColours.insert({b->color.r, b->color.g, b->color.b});
                EXPECT_GE(b->size, 0.3f) << "big enough to see from the match camera";
            }
        EXPECT_GE(bursts, 2);
        seconds(longest * 0.5f);
        EXPECT_TRUE(handle) << "still showing halfway through";
        // The second half plus a tenth of a second of grace. With a longest lifetime of 1.2 s, the
        // effect must be there at 0.6 s and gone by 1.3 s.
        seconds(longest * 0.5f + 0.1f);
        EXPECT_FALSE(handle) << "removed once its last burst has faded";
    }
    EXPECT_EQ(firstColours.size(), game::kEffectTemplates.size()) << "every effect looks different";
}

TEST_F(EffectTemplates, ABarrelKeepsItsPositionWhileItsLookBobs) {
    for (const char* name : {game::kExpBarrelTemplate, game::kHpBarrelTemplate}) {
        SceneObject& barrel = engine.instantiate(engine.templates().get(name), Vec3{10, 0, -6});
        EXPECT_EQ(barrel.tag(), "Item");
        ASSERT_NE(barrel.get<SphereCollider>(), nullptr);
        ASSERT_EQ(barrel.children().size(), 1u);
        SceneObject& look = *barrel.children()[0];
        ASSERT_NE(look.get<MeshRenderer>(), nullptr);
        const auto kind =
            std::string(name) == game::kExpBarrelTemplate ? game::BarrelLook::Experience : game::BarrelLook::Health;
        EXPECT_EQ(look.get<MeshRenderer>()->mesh, game::barrelModel(kind));
        const auto* bob = look.get<game::FloatingBob>();
        ASSERT_NE(bob, nullptr);
        // One step comes first so that the look has its settled pose before it is recorded. The
        // next 30 frames must then leave that pose exactly as it was, since no visibility system
        // is running yet.
        engine.step(kFrame);
        const Vec3 rest = look.localPosition();
        for (int i = 0; i < 30; ++i) engine.step(kFrame);
        EXPECT_EQ(look.localPosition(), rest) << "nobody looks: it rests";
        // A camera behind it, looking along +z, sees it; from then on it bobs.
        SceneObject& eye = engine.createObject("eye");
        eye.setTag("MainCamera");
        eye.setPosition({10, 2, -26});
        eye.add<Camera>();
        // Lives on this block's stack while the engine holds its address, so it has to be removed
        // before the block ends. Removing it and the camera also lets the second barrel start
        // unseen.
        VisibilitySystem sight;
        engine.addSystem(&sight);
        float low = 1e9f, high = -1e9f, firstYaw = look.eulerAngles().y;
        bool turned = false;
        for (int i = 0; i < 180; ++i) {
            engine.step(kFrame);
            low = std::min(low, look.localPosition().y);
            high = std::max(high, look.localPosition().y);
            // Latches once the yaw is more than 5 degrees from where it rested, in whichever of
            // the 180 frames that happens.
            turned = turned || std::fabs(look.eulerAngles().y - firstYaw) > 5;
            ASSERT_EQ(barrel.position(), Vec3(10, 0, -6)) << "the pickup's own position never moves";
        }
        // A full sine swing covers twice the amplitude, so three seconds of frames must show more
        // than half of it.
        EXPECT_GT(high - low, bob->amplitude);  // it does bob
        // The rest pose may sit anywhere on the wave. With an amplitude of 0.3 and a rest at the
        // trough, the crest is 0.6 higher, hence twice the amplitude in both directions, plus a
        // little for rounding.
        EXPECT_LE(high, rest.y + 2 * bob->amplitude + 1e-3f);
        EXPECT_GE(low, rest.y - 2 * bob->amplitude - 1e-3f);
        EXPECT_TRUE(turned);
        engine.removeSystem(&sight);
        engine.destroyImmediate(eye);
    }
}

// The quick bob is the plain one: a sine wave up and down, rocking on half
// that wave a quarter turn apart, and a steady spin, all by the Euler build.
TEST_F(EffectTemplates, TheBobFollowsItsWaveRockAndSpin) {
    for (const float tilt : {6.0f, 40.0f}) {  // the series for small rocking, the library for large
        SCOPED_TRACE(tilt);
        SceneObject& holder = engine.createObject("holder");
        SceneObject& look = engine.createObject("look", &holder);
        auto& bob = look.add<game::FloatingBob>();
        bob.tilt = tilt;
        look.sendVisibility(true);  // as the renderer tells a model in view
        // Works out the pose from the formula, apart from the component: the height comes back
        // through the reference and the turn as the result. The rocking angles use half the wave,
        // so they take two bob periods to repeat. 57.3 is about 180 / pi, so a phase of pi adds
        // about 180 degrees of yaw.
        auto expected = [&](float phase, float t, float& height) {
            const float wave = 2 * kPi * t / bob.period + phase;
            height = bob.amplitude * std::sin(wave);
            return Quat::euler(
                {tilt * std::sin(wave * 0.5f + 1), bob.spin * t + phase * 57.3f, tilt * std::cos(wave * 0.5f)});
        };
        // How far the pose is from the wave with this phase: height and turn.
        auto error = [&](float phase) {
            // A quaternion and its negative are the same rotation, so the absolute dot product is
            // taken: 1 means equal turns. Capping it at 1 keeps rounding from making the turn
            // error negative. The larger of the two errors is returned, so a phase fits only if
            // height and turn both agree.
            float height = 0;
            const Quat want = expected(phase, engine.time(), height);
            const Quat got = look.localRotation();
            const float d = std::fabs(want.x * got.x + want.y * got.y + want.z * got.z + want.w * got.w);
            return std::max(std::fabs(height - look.localPosition().y), 1 - std::min(d, 1.0f));
        };
        engine.step(kFrame);
        // The phase comes from where the barrel stands: the one that best gives the first pose.
        float phase = 0, best = 1e9f;
        // The phase is not read from the component but searched for over a full circle, in steps
        // of about 0.00003 radians, fine enough for the tolerance below.
        for (int k = 0; k < 200000; ++k) {
            const float p = 2 * kPi * static_cast<float>(k) / 200000;
            if (const float e = error(p); e < best) best = e, phase = p;
        }
        ASSERT_LT(best, 1e-5f) << "no wave gives the first pose";
        // The phase found from the first frame is kept for two more seconds, so any drift in
        // height, rocking or spin shows up as an error.
        for (int i = 0; i < 120; ++i) {
            engine.step(kFrame);
            ASSERT_LT(error(phase), 1e-5f) << "frame " << i;
        }
    }
}

TEST(DangerZoneModel, AWallOfRadiusOneThatFadesUpward) {
    const Mesh& m = *game::dangerZoneModel();
    float topY = 0;
    for (const Vertex& v : m.vertices) topY = std::max(topY, v.position.y);
    ASSERT_GT(topY, 3) << "tall enough to see from above";
    int wall = 0;
    for (const Vertex& v : m.vertices) {
        const float r = std::sqrt(v.position.x * v.position.x + v.position.z * v.position.z);
        EXPECT_LE(r, 3.01f);
        // Only vertices within 0.001 of radius 1 count as the wall. Others may reach out to about
        // 3 and are not held to the fade.
        if (std::fabs(r - 1) > 1e-3f) continue;
        ++wall;
        if (v.position.y >= topY - 1e-3f) {
            EXPECT_EQ(v.color.a, 0) << "the top melts into the air";
        }
        if (v.position.y <= 1e-3f) {
            EXPECT_GT(v.color.a, 0.4f) << "the foot shows where the zone ends";
        }
    }
    // Makes sure the fade checks saw a real wall; with no vertices at radius 1 they would have
    // passed without testing anything.
    EXPECT_GT(wall, 96 * 2);
}

}  // namespace
