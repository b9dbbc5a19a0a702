#include "battle/ai.h"

#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "battle/controll.h"
#include "battle/game_manager.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace game {
namespace {

// The pilot compares squares: the constant must split squares exactly where
// their roots split at the battle distance, so that no distance changes side.
TEST(AIBattleRange, TheSquaredRangeSplitsDistancesExactlyWhereTheRootsDo) {
    const float sq = AI::kBattleDistanceSquared;
    EXPECT_GE(std::sqrt(sq), AI::kBattleDistance);
    EXPECT_LT(std::sqrt(std::nextafter(sq, 0.0f)), AI::kBattleDistance);
}

using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

constexpr float kFrame = 1.0f / 60.0f;

// A bot on open water with a stand-in for the player's ship: just an object
// the director names as Character, which is all the pilot reads of it.
class PilotTest : public ::testing::Test {
protected:
    PilotTest() : engine(11), physics(engine) {
        auto& dm = engine.createObject("GameManager").add<GameManager>();
        dm.zoneRadial = 10000;  // no zone damage in these tests
        director = &dm;
        player = &engine.createObject("player");
        player->setPosition({500, 0, 500});
        dm.Character = player;
    }

    // A bot ship that sails and turns like a mid-sized early bot.
    Controll& bot(Vec3 at, float yaw = 0, float speed = 3.5f, float mobility = 5) {
        SceneObject& o = engine.createObject("bot");
        o.setTag("Player");
        o.setLayer(AI::kIgnoredLayer);
        o.setPosition(at);
        o.setEulerAngles({0, yaw, 0});
        auto& c = o.add<Controll>();
        c.Bot = true;
        c.maxHp = 100;
        c.speed = speed;
        c.mobility = mobility;
        c.attackRange = 20;
        c.attackDelay = 2;
        return c;
    }
    SceneObject& waypoint(Vec3 at) {
        SceneObject& o = engine.createObject("Pivot");
        o.setTag("Pivot");
        o.setPosition(at);
        return o;
    }
    SceneObject& rock(Vec3 at, float radius) {
        SceneObject& o = engine.createObject("rock");
        o.setPosition(at);
        o.add<platform::SphereCollider>().radius = radius;
        return o;
    }
    SceneObject& wall(Vec3 at, Vec3 size) {
        SceneObject& o = engine.createObject("wall");
        o.setPosition(at);
        o.add<platform::BoxCollider>().size = size;
        return o;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
    static AI& pilot(const Controll& c) { return *c.object().get<AI>(); }

    platform::Engine engine;
    platform::PhysicsWorld physics;
    GameManager* director = nullptr;
    SceneObject* player = nullptr;
};

TEST_F(PilotTest, WaitsAFrameForThePlayerAndDoesNothingWithoutOne) {
    waypoint({0, 0, 50});
    director->Character.reset();
    Controll& c = bot({});
    frames(30);
    AI& ai = pilot(c);
    EXPECT_FALSE(ai.Target);
    EXPECT_FLOAT_EQ(ai.timerBattle, 0);  // no clock runs while waiting
    EXPECT_TRUE(ai.pivotHero);
    EXPECT_EQ(ai.pivotHero->name(), "PivotAI");

    director->Character = player;
    frames(1);  // learns of the player; still waits this frame
    EXPECT_FALSE(ai.Target);
    frames(1);
    EXPECT_TRUE(ai.Target);
    EXPECT_FLOAT_EQ(ai.timerBattle, kFrame);

    engine.destroy(*player);
    frames(2);
    c.AutoAttack = true;
    const float clock = ai.timerBattle;
    const Vec3 heading = c.object().forward();
    frames(60);
    EXPECT_FLOAT_EQ(ai.timerBattle, clock);
    EXPECT_TRUE(c.AutoAttack);                                                 // keeps its last setting
    EXPECT_NEAR(platform::distance(c.object().forward(), heading), 0, 1e-5f);  // no more steering
}

// Far from the player the bot keeps each waypoint for a whole number of 6 to
// 19 seconds, and holds its fire even with an enemy in its sights.
TEST_F(PilotTest, RoamsBetweenWaypointsAndHoldsFireWhileThePlayerIsFar) {
    for (int i = 0; i < 5; ++i) waypoint({std::sin(i * 1.3f) * 40, 0, std::cos(i * 1.3f) * 40});
    Controll& c = bot({});
    SceneObject& enemy = engine.createObject("enemy");
    frames(2);
    AI& ai = pilot(c);
    ASSERT_EQ(ai.Pivots.size(), 5u);

    // Every pick draws a fresh hold time: a whole number of seconds from 6 to 19.
    std::vector<double> picks;
    std::vector<float> holds;
    float lastTimer = ai.timer;
    for (int i = 0; i < 60 * 120; ++i) {
        c.targetPlayer = &enemy;
        frames(1);
        ASSERT_FALSE(c.AutoAttack);
        ASSERT_TRUE(ai.Target);
        ASSERT_EQ(ai.Target->name(), "Pivot");
        if (ai.timer > lastTimer) {
            picks.push_back(engine.preciseTime());
            holds.push_back(ai.timer);
        }
        lastTimer = ai.timer;
    }
    ASSERT_GE(picks.size(), 5u);
    for (std::size_t i = 0; i < holds.size(); ++i) {
        EXPECT_NEAR(holds[i], std::round(holds[i]), 1e-3) << holds[i];
        EXPECT_GE(holds[i], 6);
        EXPECT_LE(holds[i], 19);
        if (i + 1 < picks.size()) {
            EXPECT_NEAR(picks[i + 1] - picks[i], holds[i], 1.5 * kFrame);
        }
    }
}

// Stops a ship's controller on a chosen frame, from its place between the
// controller and the pilot, which the controller starts after it.
// Switches a ship's controller on or off on a chosen frame, from its place
// between the controller and the pilot, which the controller starts after it.
struct ControllerSwitch : platform::Behaviour {
    Controll* controller = nullptr;
    std::uint64_t onFrameNumber = 0;
    bool turnOn = false;
    void onFrame() override {
        if (engine().frameCount() == onFrameNumber) controller->setEnabled(turnOn);
    }
};

// The controller runs its pilot straight after itself and the pilot sleeps
// meanwhile; stopped, even just after driving it, the controller leaves it
// to run on its own; started again after its own turn in a frame, it leaves
// that frame to the pilot. Either way the pilot runs exactly once a frame.
TEST_F(PilotTest, ItsControllerRunsItOnceAFrameAndItCarriesOnAloneAfter) {
    waypoint({30, 0, 30});
    Controll& c = bot({});
    auto& flip = engine.createObject("switch").add<ControllerSwitch>();
    flip.controller = &c;
    frames(2);
    AI& ai = pilot(c);
    ASSERT_TRUE(ai.Target);
    EXPECT_TRUE(ai.framesAsleep());

    enum class Switch { None, OffMidFrame, OnMidFrame };
    const struct {
        const char* what;
        bool controllerOn;  // at the start of the frame
        Switch midFrame;
        bool asleepAfter;
    } steps[] = {{"driven", true, Switch::None, true},
                 {"stopped after driving", true, Switch::OffMidFrame, false},
                 {"alone", false, Switch::None, false},
                 {"started after its turn", false, Switch::OnMidFrame, false},
                 {"driven again", true, Switch::None, true}};
    for (const auto& s : steps) {
        c.setEnabled(s.controllerOn);
        flip.onFrameNumber = s.midFrame == Switch::None ? 0 : engine.frameCount() + 1;
        flip.turnOn = s.midFrame == Switch::OnMidFrame;
        const float clock = ai.timerBattle;
        const float yaw = c.object().eulerAngles().y;
        frames(1);
        EXPECT_FLOAT_EQ(ai.timerBattle, clock + kFrame) << s.what;
        EXPECT_NE(c.object().eulerAngles().y, yaw) << s.what << ": turns toward the waypoint";
        EXPECT_EQ(ai.framesAsleep(), s.asleepAfter) << s.what;
    }
}

// Near the player the goal becomes the marker, dropped within 4.51 units (in
// x and z) of the ship the cannons aim at, or of the player without one, and
// moved every 1.01 to 3.99 s. Fire is on.
TEST_F(PilotTest, FightsAroundAMarkerNearItsCannonTarget) {
    waypoint({0, 0, 80});
    Controll& c = bot({}, 0, 0, 0);  // stays put, so the player stays close
    player->setPosition({20, 0, 0});
    SceneObject& enemy = engine.createObject("enemy");
    enemy.setPosition({-15, 0, 10});
    c.targetPlayer = &enemy;
    frames(2);
    AI& ai = pilot(c);

    std::vector<double> moves;
    Vec3 lastSpot{1e9f, 0, 0};
    for (int i = 0; i < 60 * 9; ++i) {  // inside the first ten seconds of battle
        c.targetPlayer = i < 60 * 4 ? &enemy : nullptr;
        frames(1);
        ASSERT_TRUE(c.AutoAttack);
        ASSERT_TRUE(ai.Target == ai.pivotHero);
        const Vec3 spot = ai.pivotHero->position();
        if (spot == lastSpot) continue;
        moves.push_back(engine.preciseTime());
        lastSpot = spot;
        const Vec3 anchor = c.targetPlayer ? enemy.position() : player->position();
        EXPECT_LE(std::fabs(spot.x - anchor.x), 4.51f);
        EXPECT_LE(std::fabs(spot.z - anchor.z), 4.51f);
    }
    ASSERT_GE(moves.size(), 3u);
    for (std::size_t i = 1; i < moves.size(); ++i) {
        EXPECT_GE(moves[i] - moves[i - 1], 1.01 - kFrame);
        EXPECT_LE(moves[i] - moves[i - 1], 3.99 + kFrame);
    }
}

TEST_F(PilotTest, PausesFiveSecondsAfterTenOfBattleAndStillFires) {
    waypoint({0, 0, 80});
    Controll& c = bot({}, 0, 0, 0);
    player->setPosition({10, 0, 0});
    frames(2);
    AI& ai = pilot(c);
    double pauseAt = -1, backAt = -1;
    for (int i = 0; i < 60 * 18; ++i) {
        const float before = ai.timerBattle;
        frames(1);
        EXPECT_TRUE(c.AutoAttack);
        if (before > 0 && ai.timerBattle < 0 && pauseAt < 0) pauseAt = engine.preciseTime();
        if (pauseAt > 0 && backAt < 0 && ai.timerBattle > 0) backAt = engine.preciseTime();
    }
    ASSERT_GT(pauseAt, 0);
    EXPECT_NEAR(pauseAt, 10 + 2 * kFrame, 3 * kFrame);  // battle began on the bot's first steering frame
    ASSERT_GT(backAt, 0);
    EXPECT_NEAR(backAt - pauseAt, 5, 2 * kFrame);
}

// One probe per case: rocks placed so that only the named rays reach them.
// The forward-left ray leaves at (-0.7, 1) from the bow, the right one at
// (0.7, 1); a rock 3 units down a ray touches no other ray.
struct ProbeCase {
    const char* rays;
    std::vector<Vec3> rocks;
    int code;
    enum { Goal, Right, Left, Kept } steering;
};

TEST_F(PilotTest, ProbeCodesSteerAsTheTableSays) {
    const Vec3 ahead{0, 0, 7}, left{-1.72f, 0, 2.46f}, right{1.72f, 0, 2.46f};
    const ProbeCase cases[] = {
        {"none", {}, 0, ProbeCase::Goal},
        {"forward-left", {left}, 2, ProbeCase::Right},
        {"ahead", {ahead}, 3, ProbeCase::Kept},
        {"forward-right", {right}, 4, ProbeCase::Left},
        {"ahead and forward-left", {ahead, left}, 5, ProbeCase::Right},
        {"both sides", {left, right}, 6, ProbeCase::Kept},
        {"ahead and forward-right", {ahead, right}, 7, ProbeCase::Left},
    };
    for (const ProbeCase& pc : cases) {
        SCOPED_TRACE(pc.rays);
        platform::Engine e(3);
        platform::PhysicsWorld world(e);
        auto& dm = e.createObject("GameManager").add<GameManager>();
        dm.zoneRadial = 10000;
        dm.Character = &e.createObject("player");
        dm.Character->setPosition({300, 0, 0});
        SceneObject& goal = e.createObject("Pivot");
        goal.setTag("Pivot");
        goal.setPosition({30, 0, 40});
        SceneObject& ship = e.createObject("bot");
        ship.setLayer(AI::kIgnoredLayer);
        ship.setEulerAngles({0, 90, 0});  // facing +x: the rocks are turned with it
        auto& c = ship.add<Controll>();
        c.Bot = true;
        c.maxHp = 100;
        for (Vec3 r : pc.rocks) {
            SceneObject& o = e.createObject("rock");
            o.setPosition({r.z, 0, -r.x});
            o.add<platform::SphereCollider>().radius = 0.5f;
        }
        e.step(kFrame);  // the controller starts and adds the pilot
        e.step(kFrame);  // the pilot learns of the player
        AI& ai = *ship.get<AI>();
        const Vec2 before{-5, 5};
        ai.targetPos = before;
        e.step(kFrame);
        EXPECT_EQ(ai.wayway, pc.code);
        const Vec2 expected = pc.steering == ProbeCase::Goal    ? Vec2{30 * 100, 40 * 100}
                              : pc.steering == ProbeCase::Right ? Vec2{0, -70}  // the ship's right is -z
                              : pc.steering == ProbeCase::Left  ? Vec2{0, 70}
                                                                : before;
        EXPECT_NEAR(ai.targetPos.x, expected.x, 1e-2f);
        EXPECT_NEAR(ai.targetPos.y, expected.y, 1e-2f);
    }
}

// Ships on the ignored layer never block the rays.
TEST_F(PilotTest, RaysPassThroughShips) {
    waypoint({0, 0, 60});
    SceneObject& other = rock({0, 0, 4}, 2);
    other.setLayer(AI::kIgnoredLayer);
    Controll& c = bot({}, 0, 0, 0);
    frames(3);
    EXPECT_EQ(pilot(c).wayway, 0);
}

// A bot that has sailed clear water for a while has learnt how much lies
// round it; a rock placed, or moved, into its path is still seen at once.
TEST_F(PilotTest, SeesAnIslandThatAppearsOrMovesAfterSailingInTheClear) {
    waypoint({0, 0, 500});
    rock({0, 0, -40}, 2);  // some island far astern, so there is a solid to measure against
    Controll& c = bot({}, 0, 0, 0);
    frames(30);
    ASSERT_EQ(pilot(c).wayway, 0);
    SceneObject& placed = rock({0, 0, 6}, 1);
    frames(1);
    EXPECT_EQ(pilot(c).wayway, 3) << "placed this frame";
    placed.get<platform::SphereCollider>()->setEnabled(false);
    frames(30);
    ASSERT_EQ(pilot(c).wayway, 0);
    engine.find("rock")->setPosition({0, 0, 7});  // the far one drifts in
    frames(2);
    EXPECT_EQ(pilot(c).wayway, 3) << "moved";
}

// A bay walled on three sides, 20 units across, its mouth facing -z; the bot
// starts inside, bow toward the back wall, and its waypoint lies beyond the
// wall. Open water and a second waypoint lie outside the mouth. The bot must
// come round without sailing into the walls, leave by the mouth, and not
// take the waypoint behind the wall again at once.
struct BayCase {
    const char* what;
    Vec3 start;
    float yaw;
    float speed, mobility;
    bool bowBlocked;  // meets the back wall square on: all three rays hit
};

TEST_F(PilotTest, EscapesFromABlindBay) {
    const BayCase cases[] = {
        {"slow bot straight in", {0, 0, 12}, 0, 2, 4, true},
        {"mid bot straight in", {0, 0, 12}, 0, 3.5f, 5, true},
        {"fast bot straight in", {0, 0, 12}, 0, 5, 6.5f, true},
        {"player-fast hull straight in", {0, 0, 10}, 0, 6, 6, true},
        {"into the right corner", {-3, 0, 12}, 35, 3.5f, 5, false},
        {"into the left corner", {3, 0, 12}, -35, 3.5f, 5, false},
        {"along a side wall", {7, 0, 10}, 0, 4, 4.5f, false},
    };
    for (const BayCase& bc : cases) {
        SCOPED_TRACE(bc.what);
        platform::Engine e(5);
        platform::PhysicsWorld world(e);
        auto& dm = e.createObject("GameManager").add<GameManager>();
        dm.zoneRadial = 10000;
        dm.Character = &e.createObject("player");
        dm.Character->setPosition({400, 0, 0});
        struct Box {
            Vec3 at, size;
        };
        const Box walls[] = {{{0, 0, 30}, {28, 3, 4}}, {{-12, 0, 18}, {4, 3, 28}}, {{12, 0, 18}, {4, 3, 28}}};
        for (const Box& w : walls) {
            SceneObject& o = e.createObject("wall");
            o.setPosition(w.at);
            o.add<platform::BoxCollider>().size = w.size;
        }
        SceneObject& behind = e.createObject("Pivot");
        behind.setTag("Pivot");
        behind.setPosition({0, 0, 45});
        SceneObject& outside = e.createObject("Pivot");
        outside.setTag("Pivot");
        outside.setPosition({0, 0, -50});

        SceneObject& ship = e.createObject("bot");
        ship.setLayer(AI::kIgnoredLayer);
        ship.setPosition(bc.start);
        ship.setEulerAngles({0, bc.yaw, 0});
        auto& c = ship.add<Controll>();
        c.Bot = true;
        c.maxHp = 100;
        c.speed = bc.speed;
        c.mobility = bc.mobility;
        e.step(kFrame);
        e.step(kFrame);
        AI& ai = *ship.get<AI>();
        ai.Target = &behind;
        ai.timer = 1000;  // only the escape may change the goal

        bool escaped = false, wentIn = false, swung = false;
        double outAt = 0;
        for (int i = 0; i < 60 * 40 && !escaped; ++i) {
            e.step(kFrame);
            swung = swung || ai.escaping();
            const Vec3 p = ship.position();
            for (const Box& w : walls)
                if (std::fabs(p.x - w.at.x) < w.size.x / 2 && std::fabs(p.z - w.at.z) < w.size.z / 2) wentIn = true;
            if (p.z < 2) {
                escaped = true;
                outAt = e.preciseTime();
            }
        }
        EXPECT_TRUE(escaped) << "still at " << ship.position().x << ", " << ship.position().z;
        EXPECT_FALSE(wentIn);
        EXPECT_TRUE(ai.Target == &outside);
        EXPECT_LT(outAt, 25);
        if (bc.bowBlocked) {
            EXPECT_TRUE(swung);
        }
    }
}

}  // namespace
}  // namespace game
