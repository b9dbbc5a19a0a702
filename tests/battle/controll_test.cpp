/*
 * Exercises a ship's Controll from steering and sailing through damage, sinking and targeting to
 * set-up. A test builds a director and ships with the fixture's helpers, runs a frame or a fixed
 * step so that set-up happens, then acts through MovePlayer, input, contacts or DoDamage and reads
 * the ship's own fields. Set-up fills in values such as curHp and the ship's name, so what must
 * shape it (maxHp, attackRange, fitted guns) is assigned before that first frame, and what it
 * would overwrite is assigned after. Tests with several cases either reset the shared ship, add
 * new ships beside the old ones or load another scene to empty the world.
 */
#include <cmath>
#include <limits>
#include <string>

#include "battle/ai.h"
#include "battle/camera_movement.h"
#include "battle/same_bits.h"
#include "battle_fixture.h"
#include "platform/render/components.h"
#include "services/event_system.h"
#include "support/case_names.h"

namespace battle_test {
namespace {

// Smallest difference between two yaws, in degrees.
float yawGap(float a, float b) {
    // Takes the shorter way round the circle: 350 and 10 differ by 340, which gives 360 - 340 =
    // 20. The fmod comes first so that yaws more than a full turn apart still land in 0 to 180.
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::fmin(d, 360.0f - d);
}

// Counts HideBanner raises while its object lives.
struct BannerCounter : public platform::Behaviour {
    int raised = 0;
    void onEnable() override {
        // The callback captures this object, so the subscription must not outlive it; onDisable
        // removes it with the same owner and key.
        game::EventSystem::Instance(engine()).AdsEvents().HideBanner.subscribe(*this, "count", [this] { ++raised; });
    }
    void onDisable() override {
        game::EventSystem::Instance(engine()).AdsEvents().HideBanner.unsubscribe(*this, "count");
    }
};

// ---- turning ----------------------------------------------------------------------

struct TurnCase {
    const char* what;
    float startYaw;
    Vec2 move;
    float mobility;  // turning factor t = 0.02 x 0.1 x mobility, clamped to 1
    // Compared through yawGap, so a result a hair below 360 still matches an expected 0.
    float expectedYaw;
};

class MovePlayerTest : public BattleFixture, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(MovePlayerTest, TurnsTowardTheHeadingByOneStep) {
    const TurnCase& c = GetParam();
    // The local reference has the same name as the fixture's helper and is already in scope in its
    // own initialiser, so the call needs this-> to reach the helper.
    Controll& ship = this->ship({0, 0, 0}, false, c.startYaw);
    ship.mobility = c.mobility;
    // Called directly with no frame run, so the rotation afterwards is the work of this one turn.
    ship.MovePlayer(c.move);
    const Vec3 e = ship.object().eulerAngles();
    EXPECT_LT(yawGap(e.y, c.expectedYaw), 1e-3f) << c.what << ": yaw " << e.y;
    EXPECT_LT(yawGap(e.x, 0), 1e-3f) << c.what;
    EXPECT_LT(yawGap(e.z, 0), 1e-3f) << c.what;
    EXPECT_EQ(ship.object().position(), Vec3(0, 0, 0)) << c.what << ": turning never moves the ship";
}

// With mobility 500 the factor is 0.02 x 0.1 x 500 = 1 and the ship lands on the heading itself:
// {-100, 50} points 63.43 degrees west of north, which is 296.57. Smaller factors show the share
// of the way: mobility 6 gives 0.012 x 90 = 1.08, and mobility 125 gives a quarter of the 20
// degrees between 350 and 10, ending at 355. A turn of exactly 180 has two equal ways round, so
// its row pins the positive one: half of 180 is 90.
INSTANTIATE_TEST_SUITE_P(
    Headings, MovePlayerTest,
    ::testing::Values(TurnCase{"a long vector keeps its direction (x scaled by |1/x|)", 0, {-100, 50}, 500, 296.5651f},
                      TurnCase{"then y scaled by |1/y|, still the same direction", 0, {3, -40}, 500, 175.7105f},
                      TurnCase{"straight west at full turn", 0, {-250, 0}, 500, 270},
                      TurnCase{"the zero vector heads north", 90, {0, 0}, 500, 0},
                      TurnCase{"one step of a normal ship turns 1.2% of the way", 0, {1, 0}, 6, 1.08f},
                      TurnCase{"across north clockwise", 350, {0.173648f, 0.984808f}, 125, 355},
                      TurnCase{"across north counter-clockwise", 10, {-0.173648f, 0.984808f}, 125, 5},
                      TurnCase{"exactly opposite turns the positive way", 0, {0, -1}, 250, 90},
                      TurnCase{"the factor is clamped to 1, never overshooting", 0, {1, 0}, 1000, 90}),
    test_names::byDescription);

// The ship remembers its last steering heading and yaw. Whatever turns it in
// between (a wreck's set-up, a test, a future skill), the next turn must be
// the one a ship freshly placed at that rotation makes, to the bit.
TEST_F(BattleFixture, ATurnAfterSomethingElseTurnedTheShipStartsFromItsNewHeading) {
    struct Step {
        const char* what;
        float turnedTo;  // NaN: left as the last turn put it
        Vec2 move;
    };
    // NaN can mark "leave the yaw alone" because any ordinary number is a valid yaw. It never
    // equals itself, so the loop tests it with isnan.
    const float kept = std::numeric_limits<float>::quiet_NaN();
    // The order matters, because each row starts from what the steered ship remembers of the rows
    // before it. Rows three and four give the same start and the same vector twice, and the two
    // zero vectors compare equal although their bits differ, so a stale remembered value would
    // show up in these rows.
    const Step steps[] = {
        {"first turn", kept, {30, 40}},
        {"the same vector again", kept, {30, 40}},
        {"turned away by something else, same vector", 200, {30, 40}},
        {"turned to where it already was", 200, {30, 40}},
        {"turned again, a new vector", 10, {-5, 2}},
        {"the zero vector", 123, {0, 0}},
        {"the zero vector with a negative zero", 123, {-0.0f, 0}},
        {"a long vector that is brought into range", 300, {-250, 80}},
    };
    Controll& steered = ship({0, 0, 0}, true, 0);
    // Gives a factor of 0.02 x 0.1 x 60 = 0.12, so a turn covers only part of the way and the
    // result depends on the starting yaw. At a factor of 1 the start would hardly matter and a
    // stale one could go unnoticed.
    steered.mobility = 60;
    for (const Step& s : steps) {
        if (!std::isnan(s.turnedTo)) steered.object().setRotation(Quat::yaw(s.turnedTo));
        // Read after the outside turn and before MovePlayer, so that the fresh ship can be given
        // exactly the rotation the steered one starts from.
        const Quat before = steered.object().rotation();
        // A new ship for each row has no earlier turn to remember, which makes it the reference
        // for the steered one.
        Controll& fresh = ship({50, 0, 0}, true, 0);
        fresh.mobility = steered.mobility;
        fresh.object().setRotation(before);
        // Checks the premise first: if setting a rotation changed its bits, a mismatch below would
        // say nothing about the turn.
        ASSERT_TRUE(game::sameBits(fresh.object().rotation(), before)) << s.what;
        steered.MovePlayer(s.move);
        fresh.MovePlayer(s.move);
        EXPECT_TRUE(game::sameBits(steered.object().rotation(), fresh.object().rotation())) << s.what;
        // Without this, two ships that both failed to turn would pass the comparison.
        EXPECT_FALSE(game::sameBits(steered.object().rotation(), before)) << s.what << ": it did turn";
    }
}

// ---- sailing ----------------------------------------------------------------------

// A bot sails one physics step straight along its own heading in the world,
// whether it stands alone or under a parent that is itself moved, turned and
// scaled, and whatever its turn: the step reads and sets its transform the
// short way only for a ship at the root.
TEST_F(BattleFixture, ABotSailsOneStepAlongItsWorldHeading) {
    struct Case {
        const char* what;
        bool underParent;
        Vec3 turn;  // Euler angles of the ship's own rotation
    } cases[] = {
        {"alone, level", false, {0, 30, 0}},
        {"alone, pitched", false, {10, 30, 0}},
        {"under a turned, scaled parent, level", true, {0, 30, 0}},
        {"under a turned, scaled parent, pitched", true, {10, 30, 0}},
    };
    for (const Case& c : cases) {
        Controll& bot = ship({4, 0, -3}, true);
        bot.speed = 6;
        SceneObject& self = bot.object();
        if (c.underParent) {
            SceneObject& parent = engine.createObject("carrier");
            parent.setPosition({-20, 0, 7});
            parent.setRotation(Quat::yaw(-75));
            parent.setLocalScale({2, 2, 2});  // the step is the same length in the world all the same
            self.setParent(&parent);
        }
        // Applied after the parenting, and the start position and heading are read back after
        // that, so the expected step is in world terms whatever the parenting did to the
        // transform.
        self.setEulerAngles(c.turn);
        const Vec3 from = self.position();
        // Speed 6 over a fixed step of 0.02 s is 0.12 units, just above the 0.1 that the last
        // check asks for. Under the parent's scale of 2, adding those 0.12 units to the local
        // position would move the ship 0.24 in the world and fail the test.
        const Vec3 ahead = self.rotation().rotate({0, 0, 6 * engine.fixedDeltaTime()});
        // Steps this bot alone; the ships of earlier cases are still in the scene but do not move.
        bot.onFixedStep();
        EXPECT_LT(distance(self.position(), from + ahead), 1e-4f) << c.what;
        EXPECT_GT(distance(self.position(), from), 0.1f) << c.what << ": it did move";
    }
}

// ---- the player's throttle -----------------------------------------------------------

class PlayerThrottleTest : public BattleFixture {
protected:
    void SetUp() override {
        director();
        player = &ship({0, 0, 0}, false);
        player->speed = 6;
        // Set-up is done here, so the step counts in the tests start from a ship that is ready and
        // still has no throttle.
        fixedFrames(1);  // set-up
    }
    // Sets the pointer and the stick together, because the throttle rises only when both are in
    // use.
    void hold(float h, float v) {
        input.setPointer(true, {100, 100});
        input.setAxis("Horizontal", h);
        input.setAxis("Vertical", v);
    }
    void release() {
        input.setPointer(false, {100, 100});
        input.setAxis("Horizontal", 0);
        input.setAxis("Vertical", 0);
    }
    Controll* player = nullptr;
};

TEST_F(PlayerThrottleTest, RisesWhileSteeredCoastsWhenReleasedThenStops) {
    hold(0, 1);
    fixedFrames(10);
    // Ten steps of 1.4 x 0.02 = 0.028 each make 0.28.
    EXPECT_NEAR(player->coef, 10 * (2.2f - 0.8f) * 0.02f, 1e-4f) << "net 1.4 per second";
    EXPECT_GT(player->object().position().z, 0) << "sails ahead, north";
    fixedFrames(50);
    // Uncapped, 60 steps would reach 1.68. A step adds 2.2 x 0.02, caps at 1 and then takes off
    // 0.8 x 0.02, so the settled value is 0.984; with the cap applied last it would not be held
    // down by the decay in the same way.
    EXPECT_NEAR(player->coef, 1 - 0.8f * 0.02f, 1e-4f) << "capped at 1, then one step of decay";

    release();
    // Takes 50 x 0.016 = 0.8 off 0.984 and leaves about 0.184.
    fixedFrames(50);  // one second of coasting
    const float afterOneSecond = player->object().position().z;
    EXPECT_GT(player->coef, 0) << "still coasting after 1 s";
    // The remaining 0.184 runs out in the twelfth of these steps. The throttle is held at zero
    // from there, which is why the next check can ask for exactly 0. The steps before that still
    // carry the ship forward.
    fixedFrames(15);  // about 1.3 s: past the 1.25 s it takes to stop
    EXPECT_EQ(player->coef, 0);
    EXPECT_GT(player->object().position().z, afterOneSecond);
    const Vec3 stopped = player->object().position();
    fixedFrames(20);
    EXPECT_EQ(player->object().position(), stopped) << "a stopped ship stays put";
}

TEST_F(PlayerThrottleTest, NeedsBothThePointerAndADeflectedStick) {
    struct Case {
        const char* what;
        bool pointer;
        float h, v;
        bool rises;
    } cases[] = {
        {"pointer held, stick centred", true, 0, 0, false},
        {"stick deflected, pointer up", false, 0.5f, 0.5f, false},
        {"sideways stick only", true, -1, 0, true},
    };
    for (const Case& c : cases) {
        // The cases share one ship, so the throttle is cleared first; otherwise what one case left
        // behind could pass for a rise in the next.
        player->coef = 0;
        input.setPointer(c.pointer, {10, 10});
        input.setAxis("Horizontal", c.h);
        input.setAxis("Vertical", c.v);
        fixedFrames(5);
        EXPECT_EQ(player->coef > 0, c.rises) << c.what;
    }
}

TEST_F(PlayerThrottleTest, SteeringArrowPointsAlongTheStickAndHidesOnRelease) {
    hold(1, 1);
    fixedFrames(3);
    SceneObject& arrow = *player->MovementArrow;
    // With no parent the arrow does not inherit the ship's turn, so it can show the stick's
    // direction while the hull lags behind.
    EXPECT_EQ(arrow.parent(), nullptr);
    // Placed on the ship before this step's sailing moved the ship on a little.
    EXPECT_NEAR(arrow.position().x, player->object().position().x, 0.05f);
    EXPECT_NEAR(arrow.position().z, player->object().position().z, 0.05f);
    EXPECT_LT(yawGap(arrow.eulerAngles().y, 45), 1e-3f) << "the arrow turns at once";
    // Each step closes 0.012 of the gap still left, so the true yaw is 45 x (1 - 0.988^3), about
    // 1.60. The straight sum used here is 1.62, and the tolerance of 0.05 covers the difference.
    EXPECT_LT(yawGap(player->object().eulerAngles().y, 3 * 0.012f * 45), 0.05f) << "the ship turns gradually";
    release();
    fixedFrames(1);
    // The arrow is parked far above the scene instead of being switched off, at the same place
    // set-up gives it.
    EXPECT_EQ(arrow.position(), Vec3(0, 9999, 0));
}

TEST_F(PlayerThrottleTest, SpaceFiresOnceEvenWhenThePressFallsBetweenFixedSteps) {
    // Set so low that the reload timer is past it at once; with a normal delay a wrongly repeated
    // order would be held back and go unseen.
    player->attackDelay = -1;  // no reload, so every order the key gives shows
    const int before = battery(*player).fireOrders();
    input.pressKey("space");
    engine.step(0.01f);  // half a fixed step: no physics step this frame
    EXPECT_EQ(battery(*player).fireOrders(), before);
    // The 0.01 s left over from the short frame plus these 0.03 s cover at least one fixed step of
    // 0.02 s. The press therefore has to be kept from the frame that saw it until a step uses it.
    engine.step(0.03f);  // the next frame runs a step: the press is seen once
    EXPECT_EQ(battery(*player).fireOrders(), before + 1);
    engine.step(0.04f);  // two steps while the key is still held: no new press
    EXPECT_EQ(battery(*player).fireOrders(), before + 1);
}

// ---- danger zone ---------------------------------------------------------------------

struct ZoneCase {
    // The ship is placed this far out along x from the origin.
    float distance;
    float zoneRadial;
    // The total that one check takes off, not the loss per second.
    float lossPerCheck;
};

class ZoneBandTest : public BattleFixture, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(ZoneBandTest, OneCheckCostsItsBand) {
    const ZoneCase& c = GetParam();
    director(c.zoneRadial);
    Controll& s = ship({c.distance, 0, 0}, false);
    // Assigned before the first frame, because set-up fills curHp from it. The large value keeps
    // the ship afloat through two checks of the costliest row, 2 x 155 = 310.
    s.maxHp = 1000;
    // A frame is 1/60 s, so 66 frames make 1.1 s. The 65 that follow bring the total to about 2.18
    // s, late enough for a second check and too early for a third.
    frames(66);  // 1.1 s: exactly one check
    EXPECT_FLOAT_EQ(s.curHp, 1000 - c.lossPerCheck) << "at " << c.distance << " with the zone at " << c.zoneRadial;
    frames(65);
    EXPECT_FLOAT_EQ(s.curHp, 1000 - 2 * c.lossPerCheck) << "the next check a little over a second later";
}

// The rows step up through the totals 5, 30, 55, 95 and 155 as the ship lies farther out. The
// zone's radius is tested as well: distance 101 costs 55 with a radius of 50 and nothing with a
// radius of 120.
INSTANTIATE_TEST_SUITE_P(Bands, ZoneBandTest,
                         ::testing::Values(ZoneCase{50, 50, 0},  // exactly on the edge is inside
                                           ZoneCase{49, 50, 0}, ZoneCase{60, 50, 5},
                                           ZoneCase{85, 50, 5},  // bands are strict too
                                           ZoneCase{90, 50, 30}, ZoneCase{101, 50, 55}, ZoneCase{110.5f, 50, 95},
                                           ZoneCase{121, 50, 155}, ZoneCase{101, 120, 0}),
                         [](const auto& info) {
                             // These cases carry no description, so the name is built from both
                             // numbers. Distance 101 occurs twice, and test names must be unique
                             // within the suite, so the distance alone would not do.
                             return test_names::words("distance", info.param.distance, "zone", info.param.zoneRadial);
                         });  // far out but inside a wide zone

// ---- sinking -------------------------------------------------------------------------------

TEST_F(BattleFixture, SeveralBlowsInOneFrameSinkAShipOnce) {
    struct Case {
        const char* what;
        bool byShells;
    } cases[] = {{"three of the player's shells in one contact pass", true},
                 {"the zone bands of one check at distance 90", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A radius of 1000 keeps the zone out of the shell case, while a radius of 50 leaves the
        // bot at 90 outside it.
        GameManager& dm = director(c.byShells ? 1000 : 50);
        ship({0, 0, 0}, false);
        Controll& bot = ship({90, 0, 0}, true);
        frames(1);
        // Set after set-up has filled the hit points, and low enough that a single shell of 10 is
        // already fatal. The blows that follow then reach a ship that is already sunk.
        bot.curHp = 3;
        const int ships = dm.numerPlayers;
        BannerCounter& banner = engine.createObject("banner counter").add<BannerCounter>();
        if (c.byShells) {
            // All three contacts are delivered with no frame between them, so the ship has not
            // been removed yet when the second and third arrive.
            for (int i = 0; i < 3; ++i) bot.object().sendTriggerEnter(shell(kNick, {90, 1, 0}, 10));
            frames(1);
        } else {
            frames(66);
        }
        // Each of these effects belongs to one sinking, so handling a second blow as another
        // sinking would double the count, the wreck, the effect or the banner event.
        EXPECT_EQ(dm.numerPlayers, ships - 1);
        EXPECT_EQ(dm.numerKills, c.byShells ? 1 : 0);
        EXPECT_EQ(countNamed("fake"), 1);
        EXPECT_EQ(countNamed("fx4"), 1);
        EXPECT_EQ(banner.raised, 1);
        if (c.byShells) {
            // Three shells were made and only the one that sank the ship is spent, which leaves
            // two.
            EXPECT_EQ(engine.findAllWithTag("Bullet").size(), 2u)
                << "contacts after the sinking leave their shells flying";
        }
        engine.loadSceneNow("Reward");  // clear the scene for the next case
    }
}

TEST_F(BattleFixture, OnlyTheSinkingHitDecidesTheKillCredit) {
    struct Case {
        const char* what;
        const char* finalShell;  // nullptr: the zone sinks it
        int kills;
    } cases[] = {{"the player's shell sinks it", kNick, 1},
                 {"another bot's shell sinks it", "Kraken", 0},
                 {"the zone sinks it", nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // For the shell cases the zone reaches far past the bot at 130, so only shells can hurt
        // it; for the zone case the bot is well outside.
        GameManager& dm = director(c.finalShell ? 1000 : 50);
        ship({0, 0, 0}, false);
        Controll& bot = ship({130, 0, 0}, true);
        // The bot is destroyed during the case, so the test asks this handle and does not touch
        // the reference again afterwards.
        const Handle<Controll> afloat(&bot);
        frames(1);
        // Takes the bot from 100 to 40, so the final shell of 50 is enough to sink it. The
        // player's earlier hit must earn nothing when another shooter or the zone finishes the
        // job.
        bot.object().sendTriggerEnter(shell(kNick, {130, 1, 0}, 60));  // the player weakens it
        ASSERT_FLOAT_EQ(bot.curHp, 40);
        EXPECT_EQ(bot.killerName, game::kNoKiller) << "the name lasts one hit only";
        if (c.finalShell) bot.object().sendTriggerEnter(shell(c.finalShell, {130, 1, 0}, 50));
        frames(c.finalShell ? 1 : 66);
        EXPECT_FALSE(afloat) << "sunk and removed";
        EXPECT_EQ(dm.numerKills, c.kills);
        EXPECT_EQ(dm.level, c.kills) << "a kill is worth 100 experience: one level";
        engine.loadSceneNow("Reward");
    }
}

TEST_F(BattleFixture, SinkingLeavesAWreckThatGoesAfterThreeSeconds) {
    GameManager& dm = director();
    Controll& player = ship({0, 0, 0}, false);
    Controll& bot = ship({30, 0, 10}, true, 40);
    frames(1);
    // Collected while the bot is still afloat, since its fields cannot be read once it is gone. A
    // reference tests false after its object has been destroyed, which is what the checks below
    // rely on.
    const ObjectRef botShip(&bot.object()), body = bot.Body, bar = bot.infoBar, battery = bot.Cannons,
                                            capitan = bot.Capitan;
    bot.DoDamage(500);
    frames(1);
    EXPECT_FALSE(botShip);
    EXPECT_FALSE(bar);
    EXPECT_FALSE(battery);
    EXPECT_FALSE(capitan);
    ASSERT_TRUE(body) << "the hull survives in the wreck";
    // A plain pointer, used only before the wait below, during which the wreck is destroyed.
    SceneObject* wreck = body->parent();
    ASSERT_NE(wreck, nullptr);
    EXPECT_EQ(wreck->name(), "fake");
    EXPECT_NEAR(wreck->position().x, 30, 1e-4f);
    EXPECT_LT(yawGap(wreck->eulerAngles().y, 40), 1e-3f);
    EXPECT_TRUE(body->get<Animator>()->getBool("death"));
    EXPECT_EQ(dm.timerEnd, 0) << "a bot's sinking does not end the match";
    // Just past the three seconds a wreck stays. The hull hangs under the wreck and goes with it.
    seconds(3.1f);
    EXPECT_FALSE(body);
    EXPECT_EQ(countNamed("fake"), 0);

    const ObjectRef range = player.attackRangeObj, arrow = player.MovementArrow;
    // The player's markers are separate references because the arrow has no parent to take it
    // along; it has to be removed on its own.
    player.DoDamage(500);
    frames(1);
    EXPECT_FALSE(range);
    EXPECT_FALSE(arrow);
    EXPECT_GT(dm.timerEnd, 0) << "the player's sinking starts the end";
}

// ---- contacts -------------------------------------------------------------------------------

TEST_F(BattleFixture, OwnShellsAreIgnoredAndFlyOn) {
    director();
    Controll& player = ship({0, 0, 0}, false);
    Controll& bot = ship({10, 0, 0}, true);
    frames(1);
    // A shell carries its shooter's name, and a match with the ship's own name makes the contact
    // count for nothing. The bot's name is read after the first frame because set-up replaces it.
    // The slow of 2 s would show in slowEffectTime if the contact were not ignored.
    const ObjectRef own(&shell(bot.object().name(), {10, 1, 0}, 30, 2));
    bot.object().sendTriggerEnter(*own);
    const ObjectRef mine(&shell(kNick, {0, 1, 0}, 30, 2));
    player.object().sendTriggerEnter(*mine);
    frames(1);
    EXPECT_FLOAT_EQ(bot.curHp, 100);
    EXPECT_FLOAT_EQ(player.curHp, 100);
    EXPECT_EQ(bot.slowEffectTime, 0);
    EXPECT_TRUE(own);
    EXPECT_TRUE(mine);
    EXPECT_EQ(countNamed("fx2"), 0);

    // The control case: the same kind of contact under a foreign name does damage, spends the
    // shell and leaves an effect.
    const ObjectRef enemy(&shell("Kraken", {0, 1, 0}, 30));
    player.object().sendTriggerEnter(*enemy);
    frames(1);
    EXPECT_FLOAT_EQ(player.curHp, 70);
    EXPECT_FALSE(enemy) << "a shell that hits is spent";
    ASSERT_EQ(countNamed("fx2"), 1);
    EXPECT_NEAR(engine.find("fx2")->position().y, 1.5f, 1e-5f);
}

TEST_F(BattleFixture, ASecondSlowingShellReplacesTheSlow) {
    director();
    Controll& player = ship({0, 0, 0}, false);
    frames(1);
    player.object().sendTriggerEnter(shell("Kraken", {0, 1, 0}, 1, 2.5f));
    frames(6);
    EXPECT_FLOAT_EQ(player.slowCoef, 0.65f);
    // Sent after 0.1 s, when about 2.4 s of the first slow remain. The check follows with no frame
    // between, so the new time can be compared exactly.
    player.object().sendTriggerEnter(shell("Kraken", {0, 1, 0}, 1, 1.0f));
    EXPECT_FLOAT_EQ(player.slowEffectTime, 1.0f) << "replaced, not added, even though shorter";
    player.object().sendTriggerEnter(shell("Kraken", {0, 1, 0}, 1, 0));
    EXPECT_FLOAT_EQ(player.slowEffectTime, 1.0f) << "a plain ball leaves the slow alone";
    // Longer than the new slow of 1 s but shorter than what was left of the first, so the return
    // to full speed also proves the replacement.
    seconds(1.2f);
    EXPECT_EQ(player.slowCoef, 1);
}

TEST_F(BattleFixture, AShellOverlappingTheHullHitsInTheNextPhysicsStep) {
    director();
    Controll& player = ship({0, 0, 0}, false);
    fixedFrames(1);
    // No contact is sent by hand here; the physics step itself has to find the overlap between
    // this trigger and the hull.
    SceneObject& ball = shell("Kraken", {0, 1, 2}, 12);
    auto& trigger = ball.add<SphereCollider>();
    trigger.radius = 0.35f;
    trigger.isTrigger = true;
    const ObjectRef spent(&ball);
    fixedFrames(1);
    EXPECT_FLOAT_EQ(player.curHp, 88);
    EXPECT_FALSE(spent);
}

struct BarrelCase {
    const char* what;
    bool bot;
    const char* barrel;
    float startHp;
    float hpAfter;
    // The director's experience, which belongs to the player; a bot's barrel leaves it at 0.
    float expAfter;
    bool sound;
};

class BarrelTest : public BattleFixture, public ::testing::WithParamInterface<BarrelCase> {};

TEST_P(BarrelTest, TakingABarrel) {
    const BarrelCase& c = GetParam();
    GameManager& dm = director();
    // Gives the pick-up sound a source before the contact, and its clip name is what the audio
    // count looks for.
    engine.createObject("s_pickItem").add<AudioSource>().clip = "pickup";
    Controll& s = ship({0, 0, 0}, c.bot);
    frames(1);
    // Has to follow the first frame, since set-up fills the hit points to the maximum.
    s.curHp = c.startHp;
    const ObjectRef b(&barrel(c.barrel, {1, 0, 2}));
    s.object().sendTriggerEnter(*b);
    frames(1);
    EXPECT_FLOAT_EQ(s.curHp, c.hpAfter) << c.what;
    EXPECT_FLOAT_EQ(dm.exp, c.expAfter) << c.what;
    EXPECT_EQ(audio.countOf("pickup"), c.sound ? 1u : 0u) << c.what;
    EXPECT_FALSE(b) << c.what << ": the barrel is taken away";
    ASSERT_EQ(countNamed("fx3"), 1) << c.what;
    EXPECT_NEAR(engine.find("fx3")->position().y, 0.5f, 1e-5f);
}

// A quarter of 100 is 25, so 50 becomes 75, while 90 would become 115 and stops at 100.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BarrelTest,
    ::testing::Values(BarrelCase{"health heals a quarter", false, "HpBarrel", 50, 75, 0, true},
                      BarrelCase{"health is capped at the maximum", false, "HpBarrel", 90, 100, 0, true},
                      BarrelCase{"a bot heals silently", true, "HpBarrel", 50, 75, 0, false},
                      BarrelCase{"experience for the player", false, "ExpBarrel", 100, 100, 40, true},
                      BarrelCase{"a bot only removes experience", true, "ExpBarrel", 100, 100, 0, false}),
    test_names::byDescription);

// ---- targeting -----------------------------------------------------------------------------------

struct TargetCase {
    const char* what;
    float targetDistance;  // the ship aimed at before the scan
    float otherDistance;   // another ship
    int expected;          // 0 none, 1 the old target, 2 the other ship
};

class TargetScanTest : public BattleFixture, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetScanTest, KeptReplacedOrDropped) {
    const TargetCase& c = GetParam();
    director();
    Controll& hunter = ship({0, 0, 0}, true);  // range 20: keeps to 25, takes within 23
    Controll& old = ship({c.targetDistance, 0, 0}, true);
    Controll& other = ship({0, 0, c.otherDistance}, true);
    frames(1);
    hunter.targetPlayer = &old.object();
    // The battery is given the old target too, so that it agrees with the ship before the scan and
    // the last check shows whether the scan updated both.
    battery(hunter).SetTargetCannons(hunter.targetPlayer);
    // Moves the scan timer on so that the next frame scans, with no need to wait out the interval.
    hunter.findTargetTimer = 0.7f;
    frames(1);
    const SceneObject* expected = c.expected == 1 ? &old.object() : c.expected == 2 ? &other.object() : nullptr;
    EXPECT_EQ(hunter.targetPlayer.get(), expected) << c.what;
    EXPECT_EQ(battery(hunter).target().get(), expected) << c.what << ": the battery aims where the ship does";
}

// With range 20 the limits are 20 x 1.15 = 23 for taking a ship and 20 x 1.25 = 25 for keeping
// one. A target at 22 is past 20 and gives way to one at 21. A target at 24 stays when the other
// is at 23.5, since that one is beyond 23. At 26 it is dropped, and the other ship is taken at
// 22.9 but not at 23.1.
INSTANTIATE_TEST_SUITE_P(Ranges, TargetScanTest,
                         ::testing::Values(TargetCase{"within range it is kept, nearer ships or not", 18, 5, 1},
                                           TargetCase{"past range a nearer ship within 1.15x replaces it", 22, 21, 2},
                                           TargetCase{"a nearer ship past 1.15x does not", 24, 23.5f, 1},
                                           TargetCase{"between 1.15x and 1.25x it is kept", 24, 60, 1},
                                           TargetCase{"past 1.25x it is dropped for a ship within 1.15x", 26, 22.9f, 2},
                                           TargetCase{"past 1.25x with nobody within 1.15x nothing is aimed at", 26,
                                                      23.1f, 0}),
                         test_names::byDescription);

TEST_F(BattleFixture, FirstScanTakesTheNearestAndTheEarlierOfEquals) {
    director();
    Controll& hunter = ship({0, 0, 0}, true);
    // Ties with the ship at -10, which is made after it; a later ship at the same distance must
    // not displace the first one found. The third ship, at 23.5, is beyond the 23 within which a
    // target is taken.
    Controll& east = ship({10, 0, 0}, true);
    ship({-10, 0, 0}, true);
    ship({0, 0, 23.5f}, true);
    frames(1);
    hunter.findTargetTimer = 0.7f;
    frames(1);
    EXPECT_EQ(hunter.targetPlayer.get(), &east.object());
}

TEST_F(BattleFixture, AutomaticFireWaitsForTheReload) {
    director();
    Controll& bot = ship({0, 0, 0}, true);
    ship({0, 0, 12}, true);
    frames(1);
    bot.AutoAttack = true;  // the pilot would switch it
    bot.findTargetTimer = 0.7f;
    frames(1);  // target found at the end of this frame
    // The target was found too late for the frame before, so the order goes out in this one. No
    // reload has to pass first, because a ship starts with its reload timer already full.
    frames(1);
    EXPECT_EQ(battery(bot).fireOrders(), 1) << "the first order goes out at once";
    // Stops just short of the 2 s reload; the 0.2 s after it bring the total to 2.1 s.
    seconds(1.9f);
    EXPECT_EQ(battery(bot).fireOrders(), 1);
    seconds(0.2f);
    EXPECT_EQ(battery(bot).fireOrders(), 2) << "the next once more than 2 s have passed";
}

// ---- set-up -------------------------------------------------------------------------------------

TEST_F(BattleFixture, SetUpNamesShipsAndHandsThePlayerTheCameraAndMarkers) {
    GameManager& dm = director();
    // The camera has to exist before the ships are set up, because the player's set-up hands it
    // the ship to follow and sets its field of view.
    SceneObject& cam = engine.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.add<Camera>();
    auto& follow = cam.add<game::CameraMovement>();
    Controll& player = ship({0, 0, 0}, false);
    // Assigned before set-up, which scales the range marker by it.
    player.attackRange = 30;
    Controll& bot = ship({40, 0, 0}, true);
    // Looked up before the first frame, because a bot's set-up destroys both markers and they
    // could not be found by name afterwards.
    const ObjectRef botArrow(bot.object().findChild("MovementArrow")), botRange(bot.object().findChild("attackRange"));
    frames(1);

    EXPECT_EQ(player.object().name(), kNick);
    EXPECT_EQ(player.infoBar->get<game::InfoBar>()->shownName, kNick);
    EXPECT_FLOAT_EQ(player.infoBar->get<game::InfoBar>()->MaxHp, 100);
    EXPECT_EQ(dm.Character.get(), &player.object());
    EXPECT_EQ(follow.hero.get(), &player.object());
    EXPECT_FLOAT_EQ(cam.get<Camera>()->fieldOfView, 35);
    EXPECT_EQ(player.attackRangeObj->localScale(), Vec3(30, 30, 30));
    EXPECT_EQ(player.MovementArrow->position(), Vec3(0, 9999, 0));
    EXPECT_GT(player.atkDelayTemp, 99) << "the first order may go at once";
    EXPECT_FLOAT_EQ(player.curHp, 100);

    EXPECT_NE(bot.object().name(), game::kShipTemplate) << "a bot sails under a random name";
    EXPECT_EQ(bot.infoBar->get<game::InfoBar>()->shownName, bot.object().name());
    EXPECT_FALSE(botArrow);
    EXPECT_FALSE(botRange);
    EXPECT_FALSE(bot.attackRangeObj);
    EXPECT_NE(bot.object().get<game::AI>(), nullptr);
    EXPECT_EQ(bot.allPlayers.size(), 2u);
    // Compares addresses, so a copy with equal contents would fail.
    EXPECT_EQ(&bot.allPlayers.ships(), &dm.allPlayers.ships()) << "ships read the director's list, not a copy";
    EXPECT_EQ(&player.allPlayers.ships(), &dm.allPlayers.ships());
}

TEST_F(BattleFixture, RangeMarkerKeepsOnlyTheArcsOfFittedGuns) {
    struct Case {
        bool cnippel, backMine;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        director();
        Controll& player = ship({0, 0, 0}, false);
        // The flags must be in place before the first frame, when set-up removes the arc of a gun
        // that is not fitted: the forward arc goes with cnippel and the back arc with backMine.
        player.cnippel = c.cnippel;
        player.backMine = c.backMine;
        frames(1);
        EXPECT_EQ(player.attackRangeObj->findChild("atk_forward") != nullptr, c.cnippel);
        EXPECT_EQ(player.attackRangeObj->findChild("atk_back") != nullptr, c.backMine);
        // Clears the scene so that the next case sets up a fresh player with its own marker and
        // both arcs still on it.
        engine.loadSceneNow("Reward");
    }
}

}  // namespace
}  // namespace battle_test
