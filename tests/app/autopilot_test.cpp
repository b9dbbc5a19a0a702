#include "app/autopilot.h"

#include <cmath>

#include <gtest/gtest.h>

#include "app/game_session.h"
#include "battle/controll.h"
#include "battle/game_manager.h"
#include "content/arena_scene.h"
#include "platform/store/memory_store.h"
#include "profile/profile_keys.h"

namespace game {
namespace {

using platform::SceneObject;
using platform::Vec3;

constexpr float kFrame = 1.0f / 60.0f;

// A practised player, so that what it does is what it means to do.
Autopilot::Style practised() {
    Autopilot::Style s;
    s.skill = 1;
    s.aimNoise = 4;
    s.zoneMargin = 8;
    return s;
}

class AutopilotTest : public ::testing::Test {
protected:
    AutopilotTest() : session(21, store) {}

    // A tutorial-mode director never ends the match by itself, however few ships are left.
    void play(const ArenaLayout& layout, bool endless = false) {
        session.engine().scenes().add("test", [layout](platform::Engine& e) { buildArenaScene(e, layout); });
        ASSERT_TRUE(session.start("test"));
        director().Tutorial = endless;
        seconds(0.1f);
    }
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) session.step(kFrame);
    }
    GameManager& director() { return *session.engine().find("GameManager")->get<GameManager>(); }
    Controll& own() { return *director().Character->get<Controll>(); }

    platform::MemoryStore store;
    GameSession session;
};

// One ship alone in a wide calm sea, with whatever the test adds.
ArenaLayout openSea() {
    ArenaLayout a;
    a.theme = "summer";
    a.startRadial = a.minRadial = 200;
    a.speedZone = 0;
    a.spawnPoints = {{0, 0, -30}, {0, 0, 150}};  // a bot far off, so the match goes on
    a.waypoints = {{0, 0, 150}};
    return a;
}

TEST_F(AutopilotTest, PlaysAnArenaMatchToItsEndThroughThePlayersInputs) {
    Autopilot pilot(session.engine(), session.input(), 3, practised());
    ASSERT_TRUE(session.start("1"));
    for (int i = 0; i < 60 * 400 && session.reporter().finished().empty(); ++i) session.step(kFrame);
    ASSERT_EQ(session.reporter().finished().size(), 1u);
    const MatchResult& m = session.reporter().finished()[0];
    EXPECT_GT(m.shellsFired, 0);
    EXPECT_EQ(store.getInt(keys::Auto), 1);  // switched on with the button, which records it
    // Every card panel answered, but perhaps one opened just before the end.
    EXPECT_GE(m.skills.size() + 1, static_cast<std::size_t>(m.level));
    EXPECT_LE(m.skills.size(), static_cast<std::size_t>(m.level));
}

// The shrinking zone is the one thing that sinks a careless player for
// sure: a ship left outside heads back in.
TEST_F(AutopilotTest, HeadsBackInsideTheZone) {
    ArenaLayout a = openSea();
    a.startRadial = 40;
    a.minRadial = 40;
    a.spawnPoints = {{0, 0, 35}};
    play(a, true);
    Autopilot pilot(session.engine(), session.input(), 5, practised());
    director().zoneRadial = 20;
    SceneObject& ship = *director().Character;
    seconds(12);
    EXPECT_LT(ship.position().length(), 15);
}

// A barrel behind a long island: the ship goes round, never across.
TEST_F(AutopilotTest, GoesRoundAnIslandToReachWhatItWants) {
    ArenaLayout a = openSea();
    a.islands = {{{0, 0, -10}, {36, 3, 6}, IslandShape::Block}};
    a.barrels = {{BarrelKind::Exp, {0, 0, 12}, 999}};
    play(a);
    // The far bot neither sinks the player nor sinks itself, so the match cannot
    // end before the barrel is reached.
    for (platform::SceneObject* s : session.engine().findAllWithTag("Player"))
        if (auto* c = s->get<Controll>(); c && c->Bot) {
            c->damage = 0;
            c->maxHp = c->curHp = 1e9f;
        }
    Autopilot pilot(session.engine(), session.input(), 7, practised());
    const platform::ObjectRef ship = director().Character;
    bool crossed = false, reached = false;
    for (int i = 0; i < 60 * 120 && !reached; ++i) {
        session.step(kFrame);
        ASSERT_TRUE(ship) << "the player's ship is gone";
        const Vec3 p = ship->position();
        crossed = crossed || (std::fabs(p.x) < 18 && std::fabs(p.z + 10) < 3);
        reached = session.engine().find("ExpBarrel") == nullptr;  // taken
    }
    EXPECT_TRUE(reached);
    EXPECT_FALSE(crossed);
}

TEST_F(AutopilotTest, AnswersTheSkillPanel) {
    play(openSea());
    Autopilot pilot(session.engine(), session.input(), 9, practised());
    seconds(1);
    director().GetExp(100);
    ASSERT_TRUE(session.engine().find("SkillPanel"));
    seconds(4);
    EXPECT_FALSE(session.engine().find("SkillPanel"));
    EXPECT_EQ(session.reporter().current().skills.size(), 1u);
}

// A newcomer who has not yet found the fire controls leaves them alone
// until then, by hand or automatic; afterwards it fires as its style says.
TEST_F(AutopilotTest, LeavesTheFireControlsAloneUntilItFindsThem) {
    ArenaLayout a = openSea();
    a.spawnPoints = {{0, 0, 0}, {0, 0, 12}};  // an enemy in range from the start
    play(a, true);
    for (platform::SceneObject* s : session.engine().findAllWithTag("Player"))
        if (auto* c = s->get<Controll>(); c && c->Bot) {  // it never fires back: every shell is the player's
            c->attackDelay = 1e9f;
            c->maxHp = c->curHp = 1e9f;
        }
    for (const bool manual : {false, true}) {
        SCOPED_TRACE(manual ? "by hand" : "automatic");
        Autopilot::Style style = practised();
        style.manualFire = manual;
        style.firesAfter = 6;
        own().AutoAttack = false;
        const int before = session.reporter().current().shellsFired;
        Autopilot pilot(session.engine(), session.input(), 11, style);
        seconds(5);
        EXPECT_FALSE(own().AutoAttack);
        EXPECT_EQ(session.reporter().current().shellsFired, before);
        seconds(8);
        EXPECT_GT(session.reporter().current().shellsFired, before);
        EXPECT_EQ(own().AutoAttack, !manual);
        own().AutoAttack = false;
    }
}

// Styles come from the seed alone, and the population holds beginners and
// practised players, hand and automatic firers.
TEST(AutopilotStyle, TheSeedDrawsAMixedPopulation) {
    int beginners = 0, practisedOnes = 0, manual = 0, lateFirers = 0;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        platform::Random a(seed), b(seed);
        const Autopilot::Style s = Autopilot::drawStyle(a);
        EXPECT_EQ(s.skill, Autopilot::drawStyle(b).skill);
        ASSERT_GE(s.skill, 0);
        ASSERT_LE(s.skill, 1);
        beginners += s.skill < 0.1f;
        practisedOnes += s.skill > 0.5f;
        manual += s.manualFire;
        lateFirers += s.firesAfter > 20;
        if (s.skill > 0.5f) {
            EXPECT_LT(s.firesAfter, 15) << "a practised player finds the fire button at once";
        }
    }
    EXPECT_GT(beginners, 60);
    EXPECT_GT(practisedOnes, 20);
    EXPECT_GT(manual, 40);
    EXPECT_LT(manual, 160);
    EXPECT_GT(lateFirers, 30);
}

}  // namespace
}  // namespace game
