/*
 * Steps ships, cannons and shells through a simulated scene and checks a shot from start to end:
 * which cannons survive set-up, how they aim, when shells leave, what they carry, and how they end
 * in water, on an island or in a ship. A test builds a gun ship, sets the Controll fields its
 * cannons read, and steps a frame so that set-up runs. Orders then go through the ship's cannons()
 * or straight to one cannon. Effects are told apart by object name: fx0 is a splash, fx1 a muzzle
 * flash, fx2 an island impact. Time bounds often allow a frame of slack, because shells leave and
 * land on whole frames.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "battle/on_island_bullet_destroy.h"
#include "combat_rig.h"
#include "support/case_names.h"

namespace battle_test {
namespace {

// Signed difference a - b folded into (-180, 180].
float yawDiff(float a, float b) {
    // std::fmod keeps the sign of its first argument and stays strictly inside 360 either way, so
    // one correction is enough: 350 - 10 gives 340, then -20. Exactly -180 becomes 180, which
    // keeps the range half open.
    float d = std::fmod(a - b, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

// Bearing 0 is +z and 90 is +x, so onBearing(90, 10) is about (10, 0, 0), in line with an object's
// yaw about y. Sums such as 200 + 180 need no folding first, since sine and cosine repeat.
Vec3 onBearing(float yawDegrees, float range) {
    const float r = yawDegrees / kDegPerRad;
    return {std::sin(r) * range, 0, std::cos(r) * range};
}

std::set<std::string> childNames(const SceneObject& o) {
    std::set<std::string> out;
    // A child queued for destruction can still hang on its parent until the frame's sweep, so it
    // is left out here and counts as gone already.
    for (const SceneObject* c : o.children())
        if (!c->destroyQueued()) out.insert(c->name());
    return out;
}

// ---- which cannons stay ---------------------------------------------------------------

struct KeepCase {
    const char* what;
    int cannons;
    bool cnippel;
    // Flag and count work together: the count matters only while cnippel is true, and the mine
    // pair follows the same rule. The cases with a false flag and a count of 5 pin this down.
    int cnippelCount;
    bool backMine;
    int backMineCount;
    // The first chain-shot or mine cannon carries no number, so a count of 1 keeps "cnippelCannon"
    // and a count of 2 adds "cnippelCannon2". Being a set, it makes the order of names irrelevant.
    std::set<std::string> kept;
};

class KeptCannonsTest : public CombatFixture, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(KeptCannonsTest, EachCannonLeavesUnlessTheFittedShipCarriesIt) {
    const KeepCase& k = GetParam();
    director();
    GunShip g = gunShip("Alpha");
    game::addBatteryCannons(engine, *g.battery);
    // Ten main positions, five for chain shot and five for mines. Checking the full battery first
    // shows that the cannons absent later have left and were not simply never there.
    ASSERT_EQ(g.battery->children().size(), 20u) << "the template's battery offers every position";
    Controll& c = *g.controll;
    // The fittings must be in place before the first frame, because that is when the cannons
    // compare themselves with the ship and leave.
    c.cannons = k.cannons;
    c.cnippel = k.cnippel;
    c.cnippelCount = k.cnippelCount;
    c.backMine = k.backMine;
    c.backMineCount = k.backMineCount;
    frames(1);
    EXPECT_EQ(childNames(*g.battery), k.kept) << k.what;
}

INSTANTIATE_TEST_SUITE_P(
    Fittings, KeptCannonsTest,
    ::testing::Values(
        KeepCase{"main cannons are kept by number", 3, false, 0, false, 0, {"1", "2", "3"}},
        KeepCase{"no main cannon at all", 0, false, 3, false, 3, {}},
        KeepCase{"all ten", 10, false, 0, false, 0, {"1", "10", "2", "3", "4", "5", "6", "7", "8", "9"}},
        KeepCase{"chain shot by ordinal", 1, true, 1, false, 0, {"1", "cnippelCannon"}},
        KeepCase{"chain shot needs its flag whatever the count", 1, false, 5, false, 0, {"1"}},
        KeepCase{"mines by ordinal", 1, false, 0, true, 3, {"1", "mineCannon", "mineCannon2", "mineCannon3"}},
        KeepCase{"mines need their flag whatever the count", 1, false, 0, false, 5, {"1"}},
        KeepCase{"both kinds at five",
                 2,
                 true,
                 5,
                 true,
                 5,
                 {"1", "2", "cnippelCannon", "cnippelCannon2", "cnippelCannon3", "cnippelCannon4", "cnippelCannon5",
                  "mineCannon", "mineCannon2", "mineCannon3", "mineCannon4", "mineCannon5"}}),
    test_names::byDescription);

TEST_F(CombatFixture, AMainCannonWhoseNameIsNoNumberLeaves) {
    director();
    GunShip g = gunShip("Alpha");
    // The cannon is added by hand because its name is the point of the test. It is the battery's
    // one child, so an empty set afterwards means that it left.
    SceneObject& odd = engine.createObject("Deck gun", g.battery);
    odd.add<game::OnCannon>();
    frames(1);
    EXPECT_TRUE(childNames(*g.battery).empty()) << "its number cannot be checked against the ship's";
}

// ---- arcs ---------------------------------------------------------------------------------

struct ArcCase {
    const char* what;
    CannonKind kind;
    float shipYaw;
    float targetOff;  // degrees from the ship's bow, clockwise
    bool fires;
    // A firing cannon ends up at targetOff itself. One whose target is outside the arc goes to the
    // middle of that arc, which is 0 for chain shot and 180 for mines.
    float localYaw;  // where the cannon points afterwards, relative to the ship
    // Half the arc's width in degrees, measured to each side of the bow for chain shot and of the
    // stern for mines. At 45, a mine target at 224 is 44 from the stern and passes, while 134 is
    // 46 away and fails. Main cannons ignore it: a target at 100 is still fired on.
    float angleCannon = 45;
};

class ArcTest : public CombatFixture, public ::testing::WithParamInterface<ArcCase> {};

// On screen a cannon aims every frame; off screen only when an order comes.
// Either way it takes the same orders.
TEST_P(ArcTest, BowAndSternCannonsFireOnlyInsideTheirArc) {
    const ArcCase& a = GetParam();
    director();
    for (const bool onScreen : {true, false}) {
        const std::string name = onScreen ? "Seen" : "Unseen";
        // Both passes share one scene, so the ships stand 495 units apart while each mark is only
        // 15 from its own ship.
        const Vec3 at{onScreen ? 5.0f : 500.0f, 0, -3};
        GunShip g = gunShip(name, at, a.shipYaw);
        game::OnCannon& gun = cannon(g, a.kind);
        gun.angleCannon = a.angleCannon;
        // The mark is placed in world bearings: shipYaw 90 and targetOff 30 put it at 120, yet the
        // cannon's local yaw must still come out as 30.
        SceneObject& mark = target(at + onBearing(a.shipYaw + a.targetOff, 15));
        g.cannons().SetTargetCannons(&mark);
        frames(1);
        if (onScreen) {
            // Nothing is on screen until visibility is sent. The frame after it makes the cannon
            // aim by itself, so shotWide is settled here before any order is given.
            gun.object().sendVisibility(true);
            frames(1);
            EXPECT_EQ(gun.shotWide, a.fires) << a.what << ": aimed every frame";
        }
        g.cannons().Fire();
        EXPECT_EQ(gun.shotWide, a.fires) << a.what << " " << name;
        // The engine may report an expected -30 as 330, so the angles are compared through yawDiff
        // and not directly.
        EXPECT_NEAR(yawDiff(gun.object().localEulerAngles().y, a.localYaw), 0, 1e-2f) << a.what << " " << name;
        // Fire() only starts the first delay and no shell is out yet. Taking the count now also
        // leaves out the shot of the earlier pass.
        const long long before = fired();
        frames(30);  // longer than the first delay
        EXPECT_EQ(fired() - before, a.fires ? 1 : 0) << a.what << " " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Arcs, ArcTest,
    ::testing::Values(ArcCase{"chain shot 30 degrees off the bow fires", CannonKind::Cnippel, 0, 30, true, 30},
                      ArcCase{"chain shot 30 degrees to port fires", CannonKind::Cnippel, 0, -30, true, -30},
                      ArcCase{"chain shot 60 degrees off snaps ahead and stays silent", CannonKind::Cnippel, 0, 60,
                              false, 0},
                      ArcCase{"the arc turns with the ship", CannonKind::Cnippel, 90, 30, true, 30},
                      ArcCase{"a target astern is out of the bow arc", CannonKind::Cnippel, 200, 180, false, 0},
                      ArcCase{"a mine 30 degrees off the stern drops", CannonKind::Mine, 0, 150, true, 150},
                      ArcCase{"a mine 60 degrees off the stern snaps astern", CannonKind::Mine, 0, 240, false, 180},
                      ArcCase{"a target ahead is out of the stern arc", CannonKind::Mine, 300, 10, false, 180},
                      ArcCase{"a main cannon turns to any side", CannonKind::Main, 0, 100, true, 100},
                      ArcCase{"just inside the bow arc", CannonKind::Cnippel, 0, -44, true, -44},
                      ArcCase{"just outside the bow arc", CannonKind::Cnippel, 0, 46, false, 0},
                      ArcCase{"just inside the stern arc", CannonKind::Mine, 0, 224, true, 224},
                      ArcCase{"just outside the stern arc", CannonKind::Mine, 0, 134, false, 180},
                      ArcCase{"a narrower arc", CannonKind::Cnippel, 0, 30, false, 0, 20},
                      ArcCase{"a wider stern arc", CannonKind::Mine, 0, 110, true, 110, 80}),
    test_names::byDescription);

TEST_F(CombatFixture, ACannonOnATiltedShipStillAimsLevelAtItsTarget) {
    director();
    GunShip g = gunShip("Alpha", {0, 0, 0}, 30);
    g.object->setEulerAngles({0, 30, 12});  // heeling, as no live ship does
    game::OnCannon& gun = cannon(g, CannonKind::Main);
    target({10, 0, 10});
    g.cannons().SetTargetCannons(engine.find("Target"));
    frames(1);
    gun.Fire();
    // World angles are read, not local ones, because the cannon hangs on a ship rolled by 12
    // degrees. To look level along bearing 45 it has to turn 15 degrees past the ship's yaw of 30
    // and cancel the roll.
    const Vec3 e = gun.object().eulerAngles();
    EXPECT_NEAR(yawDiff(e.y, 45), 0, 1e-2f);
    EXPECT_NEAR(yawDiff(e.x, 0), 0, 1e-2f);
    EXPECT_NEAR(yawDiff(e.z, 0), 0, 1e-2f);
}

TEST_F(CombatFixture, WithoutATargetMainCannonsFireStraightOnAndTheOthersStaySilent) {
    director();
    GunShip g = gunShip("Alpha", {}, 90);
    cannon(g, CannonKind::Main);
    cannon(g, CannonKind::Cnippel);
    cannon(g, CannonKind::Mine);
    frames(1);
    // All three cannons get the order, but chain shot and mines need a target inside their arc.
    // Only the main cannon falls back to its rest direction, which is the ship's own yaw of 90.
    g.cannons().Fire();
    frames(30);
    ASSERT_EQ(fired(), 1);
    const auto shells = shellsOf("Alpha");
    ASSERT_EQ(shells.size(), 1u);
    EXPECT_NEAR(yawDiff(shells[0]->eulerAngles().y, 90), 0, 1e-2f) << "along the cannon's rest direction";
}

TEST_F(CombatFixture, AnIdleMainCannonSwingsBackToItsRestPosition) {
    director();
    GunShip g = gunShip("Alpha");
    game::OnCannon& gun = cannon(g, CannonKind::Main);
    target(onBearing(90, 10));
    g.cannons().SetTargetCannons(engine.find("Target"));
    frames(1);
    // Off screen it aims only when it matters: here, as its target goes.
    EXPECT_NEAR(gun.object().localEulerAngles().y, 0, 1e-2f);
    // Clearing the target makes the cannon aim at the old one a last time, which is why it jumps
    // from 0 to 90 here before the swing home begins.
    g.cannons().SetTargetCannons({});
    ASSERT_NEAR(gun.object().localEulerAngles().y, 90, 1e-2f);
    frames(1);
    const float afterOne = gun.object().localEulerAngles().y;
    // One frame closes the fraction 2 * kFrame of the 90 degrees. At 60 frames a second that would
    // be 3 degrees, leaving 87.
    EXPECT_NEAR(afterOne, 90 - 90 * 2 * kFrame, 1e-2f) << "the short way, at twice the frame time";
    seconds(5);
    EXPECT_NEAR(yawDiff(gun.object().localEulerAngles().y, 0), 0, 0.05f);
}

// Off screen with nothing under way a cannon sleeps; each event that gives
// it work wakes it.
TEST_F(CombatFixture, AnOffScreenCannonSleepsUntilSomethingGivesItWork) {
    director();
    GunShip g = gunShip("Alpha");
    game::OnCannon& gun = cannon(g, CannonKind::Main);
    SceneObject& first = target(onBearing(90, 10));
    SceneObject& second = target(onBearing(-90, 10));
    g.cannons().SetTargetCannons(&first);
    // The events run in turn on the same cannon, so the loop hides it and waits for it to doze off
    // again before each one. Otherwise an event could seem to wake a cannon that the one before
    // had left awake.
    const struct {
        const char* what;
        std::function<void()> event;
    } wakes[] = {
        {"an order", [&] { g.cannons().Fire(); }},
        {"a new target", [&] { g.cannons().SetTargetCannons(&second); }},
        {"coming on screen", [&] { gun.object().sendVisibility(true); }},
    };
    for (const auto& w : wakes) {
        gun.object().sendVisibility(false);
        seconds(2);  // any volley is over
        ASSERT_TRUE(gun.framesAsleep()) << "before " << w.what;
        w.event();
        EXPECT_FALSE(gun.framesAsleep()) << w.what;
    }
    // The last event left the cannon on screen, where it aims every frame and would not sleep. The
    // five seconds also have to cover the swing home, since it sleeps without a target only once
    // it is at rest.
    gun.object().sendVisibility(false);
    g.cannons().SetTargetCannons({});
    seconds(5);
    EXPECT_TRUE(gun.framesAsleep()) << "at rest without a target";
}

// The ship wakes its sleeping cannons when the target it gave them sinks out
// of the scene, so they swing home as if they had watched it go.
TEST_F(CombatFixture, SleepingCannonsSwingHomeWhenTheirTargetIsGone) {
    director();
    GunShip g = gunShip("Alpha");
    GunShip enemy = gunShip("Bravo", onBearing(90, 10));
    game::OnCannon& gun = cannon(g, CannonKind::Main);
    // Enabling the controller as a bot lets the ship find its own target. The test never calls
    // SetTargetCannons, so the cannons depend on the ship to tell them when that target is gone.
    g.controll->Bot = true;
    g.controll->setEnabled(true);
    seconds(1);
    ASSERT_EQ(g.controll->targetPlayer.get(), enemy.object) << "the ship's own scan picks the enemy";
    gun.Fire();  // aims at it, off screen
    seconds(2);
    // The cannon is asleep and still points at 90, so a later turn can only come from something
    // waking it.
    ASSERT_TRUE(gun.framesAsleep());
    ASSERT_NEAR(gun.object().localEulerAngles().y, 90, 1e-2f);
    engine.destroy(*enemy.object);
    frames(3);
    EXPECT_LT(gun.object().localEulerAngles().y, 90 - 1) << "turning back toward the bow";
    seconds(5);
    EXPECT_NEAR(yawDiff(gun.object().localEulerAngles().y, 0), 0, 0.05f);
}

// The ship looks at its target only when a controller has gone since it last
// saw it there; whichever way the target goes, the sleeping cannons still
// wake in the frame after, and not before.
TEST_F(CombatFixture, SleepingCannonsSwingHomeHoweverTheirTargetGoes) {
    struct Way {
        const char* what;
        bool withController;       // the target is a ship, with a controller of its own
        bool controllerGoesFirst;  // which leaves a while before the ship
    };
    const Way ways[] = {
        {"a ship whose controller leaves first", true, true},
        {"a target with no controller", false, false},
    };
    director();
    Vec3 at{};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        at.z += 100;  // far from the cases before
        GunShip g = gunShip("Alpha", at);
        SceneObject* enemy = nullptr;
        Controll* enemyController = nullptr;
        if (way.withController) {
            GunShip e = gunShip("Bravo", at + onBearing(90, 10));
            enemy = e.object;
            enemyController = e.controll;
        } else {
            enemy = &target(at + onBearing(90, 10));
            // This target has no controller, so the tag is what marks it for the ship's scan.
            enemy->setTag("Player");
        }
        game::OnCannon& gun = cannon(g, CannonKind::Main);
        g.controll->Bot = true;
        g.controll->setEnabled(true);
        seconds(1);
        ASSERT_EQ(g.controll->targetPlayer.get(), enemy) << "the ship's own scan picks it";
        gun.Fire();
        seconds(2);
        ASSERT_TRUE(gun.framesAsleep());
        if (way.controllerGoesFirst) {
            // Only the controller component is destroyed and its object stays in the scene. The
            // ship gets three frames to look, and must leave its cannons asleep because the target
            // is still there.
            engine.destroy(*enemyController);
            frames(3);
            EXPECT_TRUE(gun.framesAsleep()) << "the ship is still there";
            EXPECT_NEAR(gun.object().localEulerAngles().y, 90, 1e-2f);
        }
        engine.destroy(*enemy);
        frames(1);  // it goes in this frame's sweep
        EXPECT_NEAR(gun.object().localEulerAngles().y, 90, 1e-2f) << "still there all this frame";
        frames(1);
        // The margin is far smaller than the whole degree in the test above because just one frame
        // of swinging has passed, and that is enough to prove the wake-up came in this frame.
        EXPECT_LT(gun.object().localEulerAngles().y, 90 - 1e-2f) << "woken in the frame after";
    }
}

// ---- volleys ------------------------------------------------------------------------------

TEST_F(CombatFixture, AMainCannonFiresNumberShotsShellsWithRaggedSpacing) {
    director();
    GunShip g = gunShip("Alpha");
    g.controll->numberShots = 3;
    cannon(g, CannonKind::Main);
    cannon(g, CannonKind::Cnippel);
    target(onBearing(10, 15));
    g.cannons().SetTargetCannons(engine.find("Target"));
    frames(1);
    g.cannons().Fire();
    std::vector<float> mainShots;
    int chainShots = 0;
    // The loop outlasts the longest volley of three shots: 0.299 + 2 * 0.599 is about 1.5 seconds,
    // plus up to a frame of rounding per shot.
    for (int f = 1; f <= 180; ++f) {
        frames(1);
        for (SceneObject* s : newShells()) {
            // Shells of both cannons bear the ship's name, so the slowing effect, which only chain
            // shot has, tells them apart.
            if (s->get<game::Bullet>()->slowEffectTime > 0) ++chainShots;
            else mainShots.push_back(f * kFrame);
        }
    }
    EXPECT_EQ(chainShots, 1) << "a chain-shot cannon fires one shell per order whatever numberShots is";
    ASSERT_EQ(mainShots.size(), 3u);
    EXPECT_EQ(fired(), 4);
    EXPECT_GT(mainShots[0], 0.001f);
    // The first delay is at most 0.299 seconds, but the shot leaves on a whole frame and can be
    // seen up to one frame late.
    EXPECT_LE(mainShots[0], 0.299f + kFrame + 1e-4f);
    for (std::size_t i = 1; i < mainShots.size(); ++i) {
        const float gap = mainShots[i] - mainShots[i - 1];
        // The next delay starts in the frame the shot leaves, so rounding to frames can lengthen a
        // gap but not shorten it. That is why only the upper bound has a frame of slack.
        EXPECT_GE(gap, 0.351f - 1e-4f) << "shot " << i;
        EXPECT_LE(gap, 0.599f + kFrame + 1e-4f) << "shot " << i;
    }
}

TEST_F(CombatFixture, AnOrderDuringAVolleyRestartsIt) {
    director();
    GunShip g = gunShip("Alpha");
    g.controll->numberShots = 3;
    game::OnCannon& gun = cannon(g, CannonKind::Main);
    frames(1);
    g.cannons().Fire();
    // The first shot is out by 0.299 seconds plus a frame, and the second comes at least 0.351
    // after the first, so 0.35 falls between them for any random delays.
    seconds(0.35f);  // the first shot is out, the second not yet
    ASSERT_EQ(fired(), 1);
    g.cannons().Fire();
    // The new order replaces what was left of the old volley instead of adding to it. The counter
    // is back at three and the short first delay runs again, so the total is 1 + 3 and not 3 + 3.
    EXPECT_EQ(gun.numShot, 3);
    EXPECT_LE(gun.shotTimer, 0.299f);
    seconds(3);
    EXPECT_EQ(fired(), 4) << "one from the first order, three from the second";
    // A cannon with no shot pending parks its timer at a huge value, so idleness shows in the
    // timer itself.
    EXPECT_GT(gun.shotTimer, 99000) << "idle again";
}

TEST_F(CombatFixture, ShellsOfOneVolleySpreadWithinAccuracy) {
    director();
    GunShip g = gunShip("Alpha");
    g.controll->accuracy = 0.2f;
    g.controll->numberShots = 40;
    cannon(g, CannonKind::Main);
    target(onBearing(0, 15));
    g.cannons().SetTargetCannons(engine.find("Target"));
    frames(1);
    g.cannons().Fire();
    std::vector<float> yaws;
    // Forty shots can take 0.299 + 39 * 0.599, about 23.7 seconds, before frame rounding. The
    // frame limit leaves a little room above that and still ends the loop if shells stop coming.
    for (int f = 0; f < 60 * 25 && yaws.size() < 40; ++f) {
        frames(1);
        for (SceneObject* shell : newShells()) yaws.push_back(yawDiff(shell->eulerAngles().y, 0));
    }
    ASSERT_EQ(yaws.size(), 40u);
    const auto [lo, hi] = std::minmax_element(yaws.begin(), yaws.end());
    EXPECT_GE(*lo, -0.2f - 1e-3f);
    EXPECT_LE(*hi, 0.2f + 1e-3f);
    // Shells without any spread would satisfy the two bounds above, so the volley must also reach
    // more than 0.05 degrees to both sides.
    EXPECT_LT(*lo, -0.05f) << "shells really do spread";
    EXPECT_GT(*hi, 0.05f);
}

// ---- what a shell carries ------------------------------------------------------------------

struct ShellCase {
    const char* what;
    CannonKind kind;
    // For a ship damage of 10, chain shot carries 0.4 times as much and a mine 1.5 times. Only
    // chain shot changes the speed, from 2 to 3. The test sets neither ship value, so these
    // numbers rely on what gunShip() gives the ship.
    float damage;  // expected, ship damage 10
    float speed;   // expected, ship bullet speed 2
    bool slows;
    bool mine;
};

class ShellValuesTest : public CombatFixture, public ::testing::WithParamInterface<ShellCase> {};

TEST_P(ShellValuesTest, EachKindDerivesItsShellFromTheShip) {
    const ShellCase& s = GetParam();
    director();
    GunShip g = gunShip("Bounty");
    g.controll->attackRange = 24;
    // The cannon sits at height 5 on purpose: the shell must still leave at 1.7, which shows that
    // its height does not follow the cannon's.
    game::OnCannon& gun = cannon(g, s.kind, 1, {1, 5, 2});
    frames(1);
    SceneObject* fired1 = fireOne(gun);
    ASSERT_NE(fired1, nullptr) << s.what;
    SceneObject& shell = *fired1;
    EXPECT_EQ(shell.name(), "Bounty") << "a shell bears its ship's name";
    const auto* b = shell.get<game::Bullet>();
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->Damage, s.damage) << s.what;
    EXPECT_FLOAT_EQ(b->speed, s.speed) << s.what;
    // Gravity is 12 divided by the attack range, here 0.5, so a ship with a longer range has
    // shells that sink more slowly.
    EXPECT_FLOAT_EQ(b->bulletGravity, 12.0f / 24) << s.what;
    EXPECT_EQ(b->slowEffectTime > 0, s.slows) << s.what;
    EXPECT_EQ(b->Static, s.mine) << s.what;
    if (s.mine) {
        EXPECT_GT(b->liveTime, 0) << s.what;
    }
    EXPECT_TRUE(shell.compareTag("Bullet"));
    const auto* trigger = shell.get<SphereCollider>();
    ASSERT_NE(trigger, nullptr) << s.what;
    EXPECT_TRUE(trigger->isTrigger);
    // Leaves at deck height, 0.7 ahead of the cannon along its aim.
    const Vec3 muzzle = gun.object().position();
    const Vec3 ahead = gun.object().forward() * 0.7f;
    EXPECT_NEAR(shell.position().x, muzzle.x + ahead.x, 1e-4f);
    // This holds for the mine too. It starts at 1.7 like the others and comes down to its floating
    // height only once it runs its own frames.
    EXPECT_NEAR(shell.position().y, 1.7f, 1e-4f);
    EXPECT_NEAR(shell.position().z, muzzle.z + ahead.z, 1e-4f);
    EXPECT_EQ(fired(), 1);
    EXPECT_EQ(countNamed("fx1"), 1) << "a muzzle flash per shot";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShellValuesTest,
                         ::testing::Values(ShellCase{"cannonball", CannonKind::Main, 10, 2, false, false},
                                           ShellCase{"chain shot: weaker, faster, slowing", CannonKind::Cnippel, 4, 3,
                                                     true, false},
                                           ShellCase{"mine: heavier, floating", CannonKind::Mine, 15, 2, false, true}),
                         test_names::byDescription);

TEST_F(CombatFixture, TheMuzzleFlashMovesWithItsCannon) {
    director();
    GunShip g = gunShip("Alpha");
    game::OnCannon& gun = cannon(g, CannonKind::Main);
    frames(1);
    // DoShot() fires at once, without an order or the random delay, so the flash can be looked up
    // straight away.
    gun.DoShot();
    SceneObject* flash = engine.find("fx1");
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->parent(), &gun.object());
}

// ---- flight --------------------------------------------------------------------------------

struct FlightCase {
    const char* what;
    CannonKind kind;
    float bulletSpeed;
    float attackRange;
};

class FlightTest : public CombatFixture, public ::testing::WithParamInterface<FlightCase> {};

// A shell sinks at a constant rate per unit flown, so it reaches the water
// at about 1.056 x range beyond its 0.7 start, whatever its speed.
TEST_P(FlightTest, ShellsSplashAtTheirRangeWhateverTheirSpeed) {
    const FlightCase& f = GetParam();
    director();
    GunShip g = gunShip("Alpha", {3, 0, 4}, 30);
    g.controll->bulletSpeed = f.bulletSpeed;
    g.controll->attackRange = f.attackRange;
    game::OnCannon& gun = cannon(g, f.kind);
    frames(1);
    SceneObject* first = fireOne(gun);
    ASSERT_NE(first, nullptr);
    // The reference turns false once the shell is destroyed, which ends the loop below. The raw
    // pointer must not be used after that, so the speed is read before the flight starts.
    const ObjectRef shell(first);
    // Taken from the shell and not from the case, because chain shot flies at 1.5 times the ship's
    // bulletSpeed.
    const float speed = first->get<game::Bullet>()->speed;
    int flightFrames = 0;
    while (shell && flightFrames < 60 * 60) {
        frames(1);
        ++flightFrames;
    }
    ASSERT_FALSE(shell) << "the shell ends in the water";
    SceneObject* splash = engine.find("fx0");
    ASSERT_NE(splash, nullptr);
    EXPECT_FLOAT_EQ(splash->position().y, 0) << "the splash sits on the water";
    const Vec3 from = gun.object().position();
    const float travelled = std::hypot(splash->position().x - from.x, splash->position().z - from.z);
    // The shell falls 1.9 units, from 1.7 to -0.2, at 1.8 / range per unit flown. With range 20
    // that is 21.11 units, and 21.81 with the 0.7 start.
    const float expected = 0.7f + 1.9f * f.attackRange / 1.8f;
    // The shell is only checked once a frame, so it may overshoot by what it flies in one, at
    // speed * 10 units a second. A speed of 2 covers the 21.11 units in about 1.06 seconds.
    EXPECT_NEAR(travelled, expected, speed * 10 * kFrame + 1e-3f) << f.what;
    EXPECT_NEAR(flightFrames * kFrame, (expected - 0.7f) / (speed * 10), 2 * kFrame) << f.what;
}

INSTANTIATE_TEST_SUITE_P(Speeds, FlightTest,
                         ::testing::Values(FlightCase{"slowest ball", CannonKind::Main, 0.9f, 20},
                                           FlightCase{"fresh player's ball", CannonKind::Main, 2, 20},
                                           FlightCase{"fastest ball", CannonKind::Main, 3, 20},
                                           FlightCase{"chain shot flies 1.5 times faster over the same path",
                                                      CannonKind::Cnippel, 2, 20},
                                           FlightCase{"longer range, longer flight", CannonKind::Main, 2, 34}),
                         test_names::byDescription);

TEST_F(CombatFixture, AMineFloatsForItsLiveTimeThenSinksAndSplashesOnce) {
    director();
    GunShip g = gunShip("Alpha", {0, 0, 0}, 0);
    g.controll->attackRange = 20;  // sinks at 12 / 20 units a second
    game::OnCannon& gun = cannon(g, CannonKind::Mine, 1, {0, 0, -3});
    frames(1);
    SceneObject* first = fireOne(gun);
    ASSERT_NE(first, nullptr);
    const ObjectRef mine(first);
    const float liveTime = first->get<game::Bullet>()->liveTime;
    const Vec3 dropped = first->position();
    ASSERT_GT(liveTime, 1);
    // Heights frame by frame until the mine is gone.
    std::vector<float> heights;
    while (mine && heights.size() < 60 * 60) {
        frames(1);
        // The mine may have gone during the frame just stepped, so it is tested again before its
        // position is read.
        if (mine) {
            heights.push_back(mine->position().y);
            EXPECT_FLOAT_EQ(mine->position().x, dropped.x) << "a mine stays where it was dropped";
            EXPECT_FLOAT_EQ(mine->position().z, dropped.z);
        }
    }
    ASSERT_FALSE(mine);
    // Finds the first frame in which the mine is below its floating height. The frames before
    // that, times kFrame, are the time it stayed afloat.
    const auto sinking = std::find_if(heights.begin(), heights.end(), [](float y) { return y < 0.05f - 1e-6f; });
    const float floated = (sinking - heights.begin()) * kFrame;
    EXPECT_NEAR(floated, liveTime, 2 * kFrame) << "afloat at 0.05 for its live time";
    for (auto it = heights.begin(); it != sinking; ++it) EXPECT_FLOAT_EQ(*it, 0.05f);
    // Starts one entry after the first drop, because that first step may cover only part of a
    // frame and so be shorter than the rest.
    for (auto it = sinking + 1; it < heights.end(); ++it)
        EXPECT_NEAR(*(it - 1) - *it, 0.6f * kFrame, 1e-4f) << "then sinks at 12 / range a second";
    // The mine goes once it is below -0.2, so the last height seen can be at most one frame's
    // sinking under that.
    EXPECT_GT(heights.back(), -0.2f - 0.6f * kFrame);
    EXPECT_EQ(countNamed("fx0"), 1);
    seconds(1);
    EXPECT_EQ(countNamed("fx0"), 1) << "one splash only";
}

TEST_F(CombatFixture, AShellInTheWaterSplashesOnlyOnce) {
    director();
    GunShip g = gunShip("Alpha");
    game::OnCannon& gun = cannon(g, CannonKind::Main);
    frames(1);
    gun.DoShot();
    SceneObject& shell = *shellsOf("Alpha")[0];
    // Well under the -0.2 at which a shell splashes, so the very next onFrame() has to end it.
    shell.setPosition({0, -0.5f, 0});
    auto* b = shell.get<game::Bullet>();
    // Called directly, twice within one frame, because the destroyed shell stays in the scene
    // until the sweep. The off flag set by the first call keeps the second from making another
    // splash.
    b->onFrame();
    EXPECT_TRUE(b->off);
    b->onFrame();  // still there until the end of the frame
    EXPECT_EQ(countNamed("fx0"), 1);
    frames(3);
    EXPECT_EQ(countNamed("fx0"), 1);
}

TEST_F(CombatFixture, AShellTakenByAShipDoesNotAlsoSplash) {
    director();
    SceneObject& shell = engine.instantiate(engine.templates().get(game::kCannonballTemplate), Vec3{0, -1, 0});
    // The shell is already below the water when it is queued for destruction. Without a check for
    // that, its last frame could add a splash to a shell that a ship has taken.
    engine.destroy(shell);  // as a ship does in the physics step
    frames(1);
    EXPECT_EQ(countNamed("fx0"), 0);
}

// ---- islands -------------------------------------------------------------------------------

TEST_F(CombatFixture, IslandsStopShellsAndMinesButNotShips) {
    director();
    SceneObject& island = engine.createObject("Island");
    // With a radius of 4 the near shore lies at z = 8, between the ship at the origin and the
    // target at 15.
    island.setPosition({0, 0, 12});
    island.add<SphereCollider>().radius = 4;
    island.add<game::OnIslandBulletDestroy>();
    GunShip g = gunShip("Alpha");
    g.controll->bulletSpeed = 1;
    cannon(g, CannonKind::Main);
    target({0, 0, 15});
    g.cannons().SetTargetCannons(engine.find("Target"));
    frames(1);
    g.cannons().Fire();
    // At speed 1 the shell flies 10 units a second and needs about 0.73 seconds to the shore, so
    // 1.5 seconds also covers the longest first delay.
    seconds(1.5f);
    EXPECT_TRUE(shellsOf("Alpha").empty());
    ASSERT_EQ(countNamed("fx2"), 1) << "an impact, not a splash";
    EXPECT_EQ(countNamed("fx0"), 0);
    const Vec3 impact = engine.find("fx2")->position();
    EXPECT_GT(impact.z, 7) << "at the shore";
    EXPECT_LT(impact.z, 8.5f);
    // The shell drops 1.8 / 20 per unit flown from 1.7 at 0.7 out; the impact
    // shows 0.5 above where it was.
    EXPECT_NEAR(impact.y, 1.7f - 0.09f * (impact.z - 0.7f) + 0.5f, 1e-3f);
}

// ---- hits ---------------------------------------------------------------------------------

TEST_F(CombatFixture, AShellHitsAnotherShipOnceAndIsCountedButSparesItsOwnName) {
    director();
    // Shells take the name of the ship that fires them, so the name chosen here decides both whose
    // hits are counted and which ships the shells spare.
    GunShip g = gunShip(kNick);  // bears the player's name
    g.controll->damage = 10;
    cannon(g, CannonKind::Main);
    Controll& bot = ship({0, 0, 12}, true);
    Controll& namesake = ship({0, 0, -12}, false);  // the player's ship: named kNick at set-up
    frames(1);
    // The names are given at set-up, so they are checked after the first frame. If both ships were
    // called the same, the hit and the miss below would prove nothing about names.
    ASSERT_EQ(namesake.object().name(), kNick);
    ASSERT_NE(bot.object().name(), kNick);

    g.cannons().SetTargetCannons(&bot.object());
    g.cannons().Fire();
    seconds(1.5f);
    EXPECT_EQ(fired(), 1);
    EXPECT_EQ(reporter.current().hits, 1);
    // The ship's damage of 10 comes off exactly once, although the shell may overlap the ship for
    // more than one physics step before it is removed.
    EXPECT_FLOAT_EQ(bot.curHp, bot.maxHp - 10);
    EXPECT_TRUE(shellsOf(kNick).empty()) << "the ship took the shell";

    g.cannons().SetTargetCannons(&namesake.object());
    g.cannons().Fire();
    seconds(0.5f);
    ASSERT_EQ(fired(), 2);
    EXPECT_EQ(reporter.current().hits, 1) << "a shell flies through a ship of its own name";
    EXPECT_FLOAT_EQ(namesake.curHp, namesake.maxHp);
    EXPECT_EQ(shellsOf(kNick).size(), 1u) << "and flies on";
}

// ---- sound -------------------------------------------------------------------------------

TEST_F(CombatFixture, CannonsAreHeardOnlyWhileOnScreen) {
    director();
    GunShip g = gunShip("Alpha");
    game::OnCannon& gun = cannon(g, CannonKind::Main);
    frames(1);
    // A cannon starts out unseen, so this first shot is silent without visibility ever being
    // switched off.
    gun.DoShot();
    EXPECT_EQ(audio.countOf("cannon"), 0u) << "nothing is visible until a camera says so";
    gun.object().sendVisibility(true);
    gun.DoShot();
    ASSERT_EQ(audio.countOf("cannon"), 1u);
    // The volume varies from shot to shot, so only its range of 0.2 to 0.45 can be checked.
    EXPECT_GE(audio.played().back().volume, 0.2f);
    EXPECT_LE(audio.played().back().volume, 0.45f);
    gun.object().sendVisibility(false);
    gun.DoShot();
    EXPECT_EQ(audio.countOf("cannon"), 1u);
    EXPECT_EQ(fired(), 3) << "a silent shot is still a shot";
}

// How many numbers the match's stream moved on by since `before`, up to a bound.
int drawsSince(platform::Random before, const platform::Random& now) {
    // Works on its own copy of the earlier stream and draws from it until both state words match
    // the current one. Two draws in between give 2, and no match within 16 gives -1.
    for (int n = 0; n <= 16; ++n, before.value())
        if (before.stateWord(0) == now.stateWord(0) && before.stateWord(1) == now.stateWord(1)) return n;
    return -1;
}

// A run drawn on a screen hears its shots and a run with none does not; the
// match each plays from a seed must be the same all the same.
TEST_F(CombatFixture, AHeardShotDrawsNoMoreFromTheMatchsRandomThanASilentOne) {
    director();
    GunShip g = gunShip("Alpha");
    game::OnCannon& gun = cannon(g, CannonKind::Main);
    frames(1);
    // This has to be a copy: a reference would move on with the engine's stream and the difference
    // would always be 0.
    const platform::Random beforeSilent = engine.random();
    gun.DoShot();
    const int silent = drawsSince(beforeSilent, engine.random());
    gun.object().sendVisibility(true);
    // Copied after the cannon comes on screen, so that anything drawn by that change is not
    // counted as part of the shot.
    const platform::Random beforeHeard = engine.random();
    gun.DoShot();
    ASSERT_EQ(audio.countOf("cannon"), 1u);
    const int heard = drawsSince(beforeHeard, engine.random());
    // If neither count could be found both would be -1 and compare equal, so the silent one must
    // be a real count first.
    ASSERT_GE(silent, 0);
    EXPECT_EQ(heard, silent);
}

}  // namespace
}  // namespace battle_test
