/*
 * Tests the match director in a small scene: spawning, the shrinking zone, the end of a match,
 * experience, the fire controls and shared lookups. DirectorTest registers a scene builder, loads
 * the scene and runs two frames; a test then acts through the director, a ship or a button and
 * reads the effect from the director, the interface, the store or the recorded reports. Scene
 * settings, stored values and the analytics host must be in place before play(), because loading
 * and set-up use them. The last test works on the plain fixture instead, without that scene.
 */
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "battle/level_progress.h"
#include "battle_fixture.h"
#include "content/match_ui.h"
#include "platform/render/components.h"
#include "platform/ui/widgets.h"
#include "services/analytics_reporter.h"
#include "support/case_names.h"

namespace battle_test {
namespace {

// Keeps the level reports in memory in the order they arrive, so a test can count them as well as
// read them. The first argument of both level calls is dropped, and skin unlocks are ignored.
class RecordingAnalytics : public game::AnalyticsReporter {
public:
    struct Start {
        std::string name;
        int count;
    };
    struct Finish {
        std::string name;
        int count;
        std::string winlose;
        int progress, timer, continues;
    };
    std::vector<Start> starts;
    std::vector<Finish> finishes;

    void level_start(int, const std::string& name, int count) override { starts.push_back({name, count}); }
    void level_finish(int, const std::string& name, int count, const std::string& winlose, int progress, int timer,
                      int continues) override {
        finishes.push_back({name, count, winlose, progress, timer, continues});
    }
    void skin_unlock(const std::string&, const std::string&, const std::string&, const std::string&) override {}
};

// A match scene of a few spawn points, the real ship template and interface.
class DirectorTest : public BattleFixture {
protected:
    // build() reads these settings while the scene loads, so a change takes effect at the next
    // play(). With speedZone at 0 the zone keeps its radius of 1000, far outside the spawn circle
    // of 30, and stays out of tests that are not about it.
    int spawnPoints = 3;
    bool gameScene = true;
    float startRadial = 1000, minRadial = 10, speedZone = 0;

    // Loads the scene and runs the director's set-up and the ships' first frame.
    void play(const std::string& scene = "1") {
        // The builder captures the fixture, not copies of its settings, so a loop can change
        // spawnPoints and call play() again.
        engine.scenes().add(scene, [this](Engine& e) { build(e); });
        engine.loadSceneNow(scene);
        frames(2);
    }
    // Call it before play(), since the start of the match is reported during set-up. The host is
    // kept across loads, so the returned reference stays good through further play() calls and the
    // move to the results scene.
    RecordingAnalytics& analytics() {
        SceneObject& host = engine.createObject(game::kAnalyticsHostName);
        engine.keepAcrossLoads(host);
        return host.add<RecordingAnalytics>();
    }
    GameManager& dm() { return *findDirector(); }
    // Needs the player's ship afloat: Character reads false once it has sunk.
    Controll& player() { return *dm().Character->get<Controll>(); }
    // The Player tag is on bots' ships too, so the Bot flag tells them apart.
    std::vector<Controll*> bots() {
        std::vector<Controll*> out;
        for (SceneObject* o : engine.findAllWithTag("Player"))
            if (auto* c = o->get<Controll>(); c && c->Bot) out.push_back(c);
        return out;
    }
    std::string text(const char* name) { return engine.find(name)->get<Text>()->text; }
    // Bots sail off at full speed without their pilot; some tests need them to stay.
    void anchorBots() {
        // Reaches just the bots that exist now, so it has to come after play().
        for (Controll* bot : bots()) bot->speed = 0;
    }

private:
    void build(Engine& e) {
        for (int i = 0; i < spawnPoints; ++i) {
            SceneObject& p = e.createObject("Respawn");
            p.setTag("Respawn");
            // Spreads the points evenly on a circle of radius 30, starting at +z. Three points
            // stand at 0, 120 and 240 degrees, near (0, 30), (26, -15) and (-26, -15) in x and z.
            const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(spawnPoints);
            p.setPosition({30 * std::sin(a), 0, 30 * std::cos(a)});
        }
        e.createObject("_PivotEnemy");
        auto& d = e.createObject("GameManager").add<GameManager>();
        d.GameScene = gameScene;
        d.ShipController = e.templates().get(game::kShipTemplate);
        d.Effects = markerEffects();
        d.SkillPanel = e.templates().get(game::kSkillPanelTemplate);
        d.dangeonZone = e.templates().get(game::kZoneTemplate);
        d.startRadial = startRadial;
        d.minRadial = minRadial;
        d.speedZone = speedZone;
        game::buildMatchUi(e, d);
    }
};

// ---- set-up and spawning ---------------------------------------------------------------

TEST_F(DirectorTest, OneShipPerSpawnPointTheFirstForThePlayer) {
    for (int n : {1, 3, 9}) {
        SCOPED_TRACE(n);
        spawnPoints = n;
        play();
        const auto ships = engine.findAllWithTag("Player");
        ASSERT_EQ(ships.size(), static_cast<std::size_t>(n));
        EXPECT_EQ(bots().size(), static_cast<std::size_t>(n - 1));
        EXPECT_FALSE(player().Bot);
        EXPECT_EQ(dm().numerPlayers, n);
        EXPECT_EQ(dm().allPlayers.size(), static_cast<std::size_t>(n));
        EXPECT_EQ(text("t_players"), std::to_string(n));
        EXPECT_TRUE(engine.findAllWithTag("Respawn").empty()) << "used spawn points are gone";
        // Whole numbers are enough to tell the points apart: even with nine on the circle,
        // neighbours are about 20 units from each other.
        std::set<std::pair<int, int>> spots;
        for (const auto& ship : dm().allPlayers)
            spots.insert(
                {static_cast<int>(std::lround(ship->position().x)), static_cast<int>(std::lround(ship->position().z))});
        EXPECT_EQ(spots.size(), static_cast<std::size_t>(n)) << "every ship at its own spawn point";
    }
}

TEST_F(DirectorTest, ThePlayersStartPointIsDrawnAtRandom) {
    std::set<int> starts;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        // Fixed seeds make the draws repeatable, so this test gives the same answer on each run.
        engine.random().reseed(seed);
        play();
        const Vec3 at = dm().Character->position();
        // atan2(x, z) undoes the sine and cosine of build(), giving 0, 120 or -120 degrees.
        // Rounding absorbs small differences; a ship well off its point would add another entry
        // and fail the count of three.
        starts.insert(static_cast<int>(std::lround(std::atan2(at.x, at.z) * kDegPerRad)));
    }
    EXPECT_EQ(starts.size(), 3u) << "over a dozen seeds the player started from every point";
}

TEST_F(DirectorTest, NamesTheArenaCountsTheMatchAndReportsItsStart) {
    struct Case {
        const char* scene;
        const char* levelName;
        bool counted;
    } cases[] = {{"1", "ice", true}, {"2", "summer", true}, {"3", "storm", true}, {"0", "", false}};
    RecordingAnalytics& reports = analytics();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Set again for each scene, so a counted match gives 4 + 1 = 5 and scene 0 must leave the
        // 4 alone.
        store.setInt(game::keys::level_count, 4);
        // The analytics host outlives the load, so the previous scene's start would still be in
        // the list.
        reports.starts.clear();
        play(c.scene);
        EXPECT_EQ(dm().levelName, c.levelName);
        EXPECT_EQ(store.getInt(game::keys::level_count), c.counted ? 5 : 4);
        ASSERT_EQ(reports.starts.size(), c.counted ? 1u : 0u);
        if (c.counted) {
            EXPECT_EQ(reports.starts[0].name, c.levelName);
            EXPECT_EQ(reports.starts[0].count, 5);
        }
    }
}

TEST_F(DirectorTest, WithoutTheAnalyticsHostTheMatchStillCounts) {
    play("2");
    EXPECT_EQ(store.getInt(game::keys::level_count), 1);
    EXPECT_EQ(dm().numerPlayers, 3);
}

TEST_F(DirectorTest, AsACatalogueItDoesNothingByItself) {
    gameScene = false;
    play();
    EXPECT_TRUE(engine.findAllWithTag("Player").empty());
    EXPECT_EQ(engine.findAllWithTag("Respawn").size(), 3u);
    EXPECT_EQ(store.getInt(game::keys::level_count), 0);
    // 200 frames are about 3.3 seconds, longer than the wait of about 2.5 seconds between a
    // match's end and the results scene, so an end timer running by mistake would show here.
    frames(200);
    EXPECT_EQ(dm().timerEnd, 0);
    EXPECT_EQ(engine.sceneName(), "1");
}

TEST_F(DirectorTest, TheZoneShrinksToItsMinimumWithItsMarkers) {
    startRadial = 50;
    minRadial = 40;
    speedZone = 2;
    play();
    anchorBots();
    const SceneObject& zone = *dm().dangeonZoneInstance;
    EXPECT_EQ(zone.position(), Vec3(0, 0, 0));
    seconds(1);
    // play() ran 2 frames and seconds(1) another 60, so the radius is 50 - 2 * 62 / 60, about
    // 47.93.
    const float r = dm().zoneRadial;
    EXPECT_NEAR(r, 50 - 2 * (62 * kFrame), 1e-3f) << "two units a second since set-up";
    EXPECT_EQ(zone.localScale(), Vec3(r, 1, r));
    EXPECT_EQ(engine.find("_PivotEnemy")->localScale(), Vec3(r, 1, r));
    seconds(10);
    EXPECT_LE(dm().zoneRadial, 40);
    // One frame takes off 2 / 60, about 0.033, so the radius stops between about 39.967 and 40.
    // The extra 0.0001 allows for float rounding.
    EXPECT_GT(dm().zoneRadial, 40 - 2 * kFrame - 1e-4f) << "the last step may overshoot by one frame";
    const float stopped = dm().zoneRadial;
    seconds(1);
    EXPECT_EQ(dm().zoneRadial, stopped);
}

// ---- the end of the match --------------------------------------------------------------------

struct EndCase {
    const char* what;
    int ships;
    // These bots are hit by shells bearing the player's nickname and count as kills. The bot of
    // lastBotSinksWithPlayer takes plain damage, which adds no kill.
    int botsSunkByPlayer;
    bool playerSinks;
    bool lastBotSinksWithPlayer;
    bool leaves;
    // 1 for the last ship afloat. A sunk player gets the number of bots left, but never better
    // than 2: four bots give 4, one or none gives 2. A player who leaves still counts as afloat,
    // so five ships give 5.
    int place;
    const char* result;
    int progress;
};

class MatchEndTest : public DirectorTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(MatchEndTest, WritesPlaceAndKillsOnceThenMovesToTheResults) {
    const EndCase& c = GetParam();
    RecordingAnalytics& reports = analytics();
    spawnPoints = c.ships;
    play("3");
    anchorBots();
    seconds(1.5f);
    // Listed once, before any ship sinks, so that the indices and back() below refer to the same
    // set of bots.
    auto others = bots();
    for (int i = 0; i < c.botsSunkByPlayer; ++i)
        others[static_cast<std::size_t>(i)]->object().sendTriggerEnter(shell(kNick, {}, 1000));
    if (c.lastBotSinksWithPlayer) others.back()->DoDamage(1000);
    if (c.playerSinks) player().DoDamage(1000);
    if (c.leaves) {
        // Puts the end timer beyond the wait by hand, so the single frame below both writes the
        // result and loads the results scene.
        dm().leave = 1;
        dm().timerEnd = 2.51f;
    }
    // No frame runs between the hits above and this one, so the player and the last bot go down in
    // the same frame, and the director has to settle place, kills and reports in it.
    frames(1);
    EXPECT_EQ(store.getInt(game::keys::place), c.place) << c.what;
    EXPECT_EQ(store.getInt(game::keys::kills), c.botsSunkByPlayer) << c.what;
    ASSERT_EQ(reports.finishes.size(), 1u) << c.what;
    const auto& f = reports.finishes[0];
    EXPECT_EQ(f.winlose, c.result) << c.what;
    EXPECT_EQ(f.progress, c.progress) << c.what;
    EXPECT_EQ(f.name, "storm");
    EXPECT_EQ(f.count, 1);
    EXPECT_EQ(f.timer, 1) << "whole seconds of the match";
    EXPECT_EQ(f.continues, 0);
    ASSERT_EQ(reporter.finished().size(), 1u);
    const game::MatchResult& m = reporter.finished()[0];
    EXPECT_EQ(m.place, c.place);
    EXPECT_EQ(m.result, c.result);
    EXPECT_EQ(m.scene, "3");
    EXPECT_EQ(m.arena, "storm");
    EXPECT_EQ(m.kills, c.botsSunkByPlayer);
    // Counts the player's own ship while it floats: 3 - 2 = 1 for the win, 5 for the match that
    // was left, and 0 when the player and the last bot sink together.
    const int afloat = c.ships - c.botsSunkByPlayer - (c.playerSinks ? 1 : 0) - (c.lastBotSinksWithPlayer ? 1 : 0);
    EXPECT_EQ(m.ships, afloat);
    // 93 frames have run: 2 in play(), 90 in the 1.5 seconds and 1 after the hits. That makes 1.55
    // seconds, which the analytics report above cuts to 1. The director's first frame is not
    // counted, hence 92 below.
    EXPECT_NEAR(m.seconds, 1.5 + 3 * kFrame, 1e-3);
    EXPECT_EQ(m.frames, 92u) << "frames since the director's first";

    if (c.leaves) {
        EXPECT_EQ(engine.sceneName(), "Reward") << "leaving goes to the results at once";
        return;
    }
    // The match stays ended through all these frames, so a result written again on each of them
    // would show in the second count of finishes.
    seconds(2.4f);
    EXPECT_EQ(engine.sceneName(), "3");
    EXPECT_EQ(reports.finishes.size(), 1u) << "the result is written once";
    seconds(0.2f);
    EXPECT_EQ(engine.sceneName(), "Reward");
}

INSTANTIATE_TEST_SUITE_P(
    Places, MatchEndTest,
    ::testing::Values(EndCase{"sunk with one bot left", 2, 0, true, false, false, 2, "lose", 87},
                      EndCase{"sunk with two bots left: at least second", 3, 0, true, false, false, 2, "lose", 87},
                      EndCase{"sunk with four bots afloat", 5, 0, true, false, false, 4, "lose", 65},
                      EndCase{"the last ship afloat", 3, 2, false, false, false, 1, "win", 100},
                      EndCase{"sunk in the same frame as the last bot", 2, 0, true, true, false, 2, "lose", 87},
                      EndCase{"left with five ships afloat", 5, 0, false, false, true, 5, "leave", 54}),
    test_names::byDescription);

TEST(ProgressForPlace, SinglePrecisionTruncatedTowardZero) {
    // Index 0 is place 2, so place 5 reads expected[3], the 54 of the case that leaves with five
    // afloat. Each place costs 11 points, and from place 10 on the value is negative, not held at
    // zero.
    const int expected[] = {87, 76, 65, 54, 43, 32, 21, 10, -1, -12, -23};  // places 2 to 12
    for (int place = 2; place <= 12; ++place)
        EXPECT_EQ(game::progressForPlace(place), expected[place - 2]) << "place " << place;
}

// ---- experience ---------------------------------------------------------------------------------

struct ExpCase {
    const char* what;
    int level;
    float exp;
    float gain;
    bool grandExp, tutorial;
    float expAfter;
    int levelAfter;
};

class ExperienceTest : public DirectorTest, public ::testing::WithParamInterface<ExpCase> {};

TEST_P(ExperienceTest, GainsAndLevels) {
    const ExpCase& c = GetParam();
    store.setInt(game::keys::Exp, c.grandExp ? 1 : 0);
    play();
    GameManager& d = dm();
    d.level = c.level;
    d.exp = c.exp;
    d.Tutorial = c.tutorial;
    // A gain loses 6% per level, down to 40% from level 10 on. At level 5, 40 becomes 28 and 10 +
    // 28 gives 38; at levels 10 and 12 it becomes 16. Reaching 100 adds one level and sets
    // experience to 0, so 99 + 40 does not carry 39 over.
    d.GetExp(c.gain);
    EXPECT_NEAR(d.exp, c.expAfter, 1e-4f) << c.what;
    EXPECT_EQ(d.level, c.levelAfter) << c.what;
    const bool levelled = c.levelAfter > c.level;
    const auto* bar = engine.find("levelProgress")->get<game::LevelProgress>();
    // The test wrote exp straight to the field, and in the tutorial GetExp adds nothing, so the
    // bar need not match it there.
    if (!c.tutorial) {
        EXPECT_NEAR(bar->curFill, levelled ? 0 : c.expAfter / 100, 1e-5f) << c.what;
    }
    SceneObject* canvas = engine.find("Canvas");
    // The panel hangs under the canvas by its template's name, and only after a level is gained.
    // The checks of position and scale make sure that attaching it left no offset or stretch.
    SceneObject* panel = canvas->findChild(game::kSkillPanelTemplate);
    EXPECT_EQ(panel != nullptr, levelled) << c.what;
    if (panel) {
        EXPECT_EQ(panel->localPosition(), Vec3(0, 0, 0));
        EXPECT_EQ(panel->localScale(), Vec3(1, 1, 1));
        EXPECT_EQ(text("textLevel"), "LEVEL " + std::to_string(c.levelAfter));
    }
}

INSTANTIATE_TEST_SUITE_P(Gains, ExperienceTest,
                         ::testing::Values(ExpCase{"a barrel at level 0", 0, 0, 40, false, false, 40, 0},
                                           ExpCase{"6% less per level", 5, 10, 40, false, false, 38, 5},
                                           ExpCase{"40% from level 10", 10, 0, 40, false, false, 16, 10},
                                           ExpCase{"level 12 barrel gives 16", 12, 0, 40, false, false, 16, 12},
                                           ExpCase{"99 + 40 levels up, nothing carried", 0, 99, 40, false, false, 0, 1},
                                           ExpCase{"a kill is a level at level 0", 0, 0, 100, false, false, 0, 1},
                                           ExpCase{"the Exp flag: every gain a level", 3, 0, 1, true, false, 0, 4},
                                           ExpCase{"no experience in the tutorial", 0, 50, 40, false, true, 50, 0}),
                         test_names::byDescription);

// ---- automatic fire and the fire button -------------------------------------------------------------

TEST_F(DirectorTest, AutomaticFireFollowsTheStoredSetting) {
    // Only a stored 1 means on: a missing value, 0 and 2 all leave automatic fire off.
    struct Case {
        const char* what;
        bool write;
        int value;
        bool on;
    } cases[] = {{"never set", false, 0, false}, {"0", true, 0, false}, {"1", true, 1, true}, {"2", true, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new store drops the Auto value of the previous case, and the nickname with it, so that
        // has to be written again.
        store = MemoryStore();
        store.setText(game::keys::Nickname, kNick);
        if (c.write) store.setInt(game::keys::Auto, c.value);
        play();
        EXPECT_EQ(player().AutoAttack, c.on);
        EXPECT_EQ(text("textAuto"), c.on ? "ON" : "OFF");
        const Color colour = c.on ? Color{0, 1, 0, 1} : Color{1, 0.25f, 0, 1};
        EXPECT_EQ(engine.find("textAuto")->get<Text>()->color, colour);
        EXPECT_EQ(engine.find("Textaaa")->get<Text>()->color, colour);
        EXPECT_EQ(engine.find("ButtonAuto")->get<Image>()->color, colour);
    }
}

TEST_F(DirectorTest, AHandEditedNicknameNamesTheShipCleaned) {
    // The first stored name is split into two literals because a hex escape takes in every hex
    // digit that follows, and the A of Ahab is one. The last case has no visible character left
    // and falls back to a default name.
    const struct Case {
        const char* what;
        std::string stored, shown;
    } cases[] = {
        {"overrides and zero-width dropped",
         "\xE2\x80\xAE"
         "Ahab\xE2\x80\x8B",
         "Ahab"},
        {"a megabyte cut to sixteen", std::string(1 << 20, 'W'), std::string(16, 'W')},
        {"nothing visible", "   \xE2\x80\x8B", "Player"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store = MemoryStore();
        store.setText(game::keys::Nickname, c.stored);
        play();
        EXPECT_EQ(player().object().name(), c.shown);
    }
}

TEST_F(DirectorTest, TheToggleButtonFlipsAndStoresTheSetting) {
    play();
    Button& toggle = *engine.find("ButtonAuto")->get<Button>();
    // Nothing is stored yet, so the first click goes from off to on. No frame runs before the
    // checks: the click itself must update the store, the ship and the text.
    ASSERT_TRUE(toggle.click());
    EXPECT_EQ(store.getInt(game::keys::Auto), 1);
    EXPECT_TRUE(player().AutoAttack);
    EXPECT_EQ(text("textAuto"), "ON");
    toggle.click();
    EXPECT_EQ(store.getInt(game::keys::Auto), 0);
    EXPECT_FALSE(player().AutoAttack);
}

TEST_F(DirectorTest, TheFireButtonFiresThePlayersShipWhileItIsAfloat) {
    play();
    Controll& ship = player();
    Button& fire = *engine.find("ButtonFire")->get<Button>();
    fire.click();
    EXPECT_EQ(battery(ship).fireOrders(), 1);
    // No frame has passed since the first click, so the reload cannot have finished and this click
    // must add no order.
    fire.click();
    EXPECT_EQ(battery(ship).fireOrders(), 1) << "still reloading";
    ship.DoDamage(1000);
    // Lets the sunk ship go. From here on the reference ship must not be used; the director's
    // Character is what tells that it is gone.
    frames(1);
    fire.click();  // no ship: nothing happens
    EXPECT_FALSE(dm().Character);
}

// The camera and waypoints every starting ship asks the director for are
// looked up afresh each frame: what a frame added, removed or switched off
// shows in the next one.
TEST_F(BattleFixture, SharedLookupsFollowTheSceneFromFrameToFrame) {
    GameManager& dm = director();
    auto camera = [&](const char* name) -> platform::Camera& {
        SceneObject& o = engine.createObject(name);
        o.setTag("MainCamera");
        return o.add<platform::Camera>();
    };
    auto pivot = [&](const char* name) -> SceneObject& {
        SceneObject& o = engine.createObject(name);
        o.setTag("Pivot");
        return o;
    };
    auto names = [&] {
        std::vector<std::string> out;
        // A reference to a destroyed object reads false, so a stale waypoint would show up as
        // "(gone)" in the compared list.
        for (const ObjectRef& p : dm.waypoints()) out.push_back(p ? p->name() : "(gone)");
        return out;
    };

    frames(1);
    // Asking here fixes this frame's answers, empty as they are, before the camera and the
    // waypoints are added below.
    EXPECT_EQ(dm.mainCamera(), nullptr);
    EXPECT_TRUE(dm.waypoints().empty());
    platform::Camera& first = camera("First");
    SceneObject& west = pivot("West");
    pivot("East");
    EXPECT_EQ(dm.mainCamera(), nullptr) << "the same frame keeps its answer";
    EXPECT_TRUE(dm.waypoints().empty());
    frames(1);
    EXPECT_EQ(dm.mainCamera(), &first);
    EXPECT_EQ(names(), (std::vector<std::string>{"West", "East"}));

    platform::Camera& second = camera("Second");
    // Three kinds of change fall in one frame: a camera switched off, a waypoint destroyed and
    // another added. The next frame must drop First and West and list East before North, in order
    // of creation.
    first.setEnabled(false);
    engine.destroy(west);
    pivot("North");
    frames(1);
    EXPECT_EQ(dm.mainCamera(), &second);
    EXPECT_EQ(names(), (std::vector<std::string>{"East", "North"}));
    // First is still switched off, so without Second no usable camera remains.
    engine.destroy(second.object());
    frames(1);
    EXPECT_EQ(dm.mainCamera(), nullptr) << "no camera left, not the one that went";
}

}  // namespace
}  // namespace battle_test
