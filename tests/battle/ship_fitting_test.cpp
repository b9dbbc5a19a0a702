/*
 * Checks how a ship made from the template gets its numbers, hull and captain from a fitting
 * component: the player's from the profile store, a bot's from the player's values and random
 * draws, the tutorial target's from fixed values. Most player tests write profile keys, make an
 * unfitted ship for the base values, then fit another and compare the two. The fitting does its
 * work while it is being added, so results can be read without a frame, except for objects whose
 * removal waits for one. The profile must therefore be written before the fitting, and the player
 * must exist before a bot is fitted.
 */
#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <string>

#include "battle/on_model_ship.h"
#include "battle/ship_fitting.h"
#include "battle_fixture.h"
#include "content/balance.h"
#include "content/skin_catalog.h"
#include "platform/render/components.h"
#include "profile/hangar_setup.h"
#include "ship_numbers.h"
#include "support/case_names.h"

namespace battle_test {
namespace {

using game::keys::BigDamage;
using game::keys::BigShips;
using game::keys::CurShips;
using game::keys::level_count;

class FittingFixture : public BattleFixture {
protected:
    void SetUp() override {
        dm = &director();
        // Filled before each test body runs, so that dm->skinShip already holds the hulls.
        game::fillSkinCatalog(*dm, engine.templates());
    }

    // A ship from the template with no fitting, to read the base values from.
    Controll& unfitted() {
        // Stands 50 behind the origin, where fitted ships go by default, so that the two do not
        // overlap.
        SceneObject& o = engine.instantiate(engine.templates().get(game::kShipTemplate), Vec3{0, 0, -50});
        return *o.get<Controll>();
    }
    template <class Fitting>
    Controll& fitted(bool bot, Vec3 at = {}) {
        SceneObject& o = engine.instantiate(engine.templates().get(game::kShipTemplate), at);
        Controll& c = *o.get<Controll>();
        // Set before the fitting is added, because the fitting runs inside add and a flag set
        // afterwards would come too late for it.
        c.Bot = bot;
        // The reference add returns is not kept: the player's fitting has already removed itself
        // by the time the ship is checked.
        o.add<Fitting>();
        return c;
    }
    Controll& fittedPlayer() {
        Controll& c = fitted<game::SetShipSettings>(false);
        // Bots fitted later find the player through the director, so a test that wants both must
        // fit the player first.
        dm->Character = &c.object();
        return c;
    }
    // The hull index a fitted ship carries, from its model's name.
    static int hullOf(const Controll& c) {
        // A ship with no model, or with a model named after no hull, gives -1. No test expects
        // that index, so either case shows up as a failure.
        if (!c.Model) return -1;
        for (int i = 0; i < game::balance::hullCount; ++i)
            if (c.Model->name() == game::hullTemplateName(i)) return i;
        return -1;
    }
    GameManager* dm = nullptr;
};

// ---- the player's ship ---------------------------------------------------------------------

TEST_F(FittingFixture, AFreshProfileAddsOneCannonAndNothingElse) {
    game::hangarSetup(store, engine.random());
    const Controll& base = unfitted();
    const Controll& p = fittedPlayer();
    EXPECT_EQ(p.cannons, base.cannons + 1);
    EXPECT_FLOAT_EQ(p.maxHp, base.maxHp);
    EXPECT_FLOAT_EQ(p.damage, base.damage);
    EXPECT_FLOAT_EQ(p.speed, base.speed);
    EXPECT_FLOAT_EQ(p.mobility, p.speed) << "the player turns by its speed";
    EXPECT_EQ(p.cnippel, base.cnippel);
    EXPECT_EQ(p.cnippelCount, base.cnippelCount);
    EXPECT_EQ(p.backMine, base.backMine);
    EXPECT_EQ(p.backMineCount, base.backMineCount);
    // A tenth of the fitted speed is added to the shells' speed, and the result is never below
    // 0.9. A speed of 8, for example, adds 0.8.
    EXPECT_FLOAT_EQ(p.bulletSpeed, std::max(base.bulletSpeed + p.speed / 10, 0.9f));
    EXPECT_FLOAT_EQ(p.accuracy, base.accuracy);
    EXPECT_FLOAT_EQ(p.attackDelay, base.attackDelay);
    EXPECT_FLOAT_EQ(p.attackRange, base.attackRange);
    EXPECT_EQ(p.numberShots, base.numberShots);
    EXPECT_EQ(hullOf(p), 0);
    EXPECT_EQ(p.maxCannons, game::balance::hulls[0].maxCannons);
    EXPECT_EQ(p.object().get<game::SetShipSettings>(), nullptr) << "the fitting removes itself";
}

TEST_F(FittingFixture, TheProfileBonusesOfTheSelectedHullAreAdded) {
    store.setInt(CurShips, 3);
    store.setInt(game::shipKey(3), 1);
    store.setInt("Ship3maxHp", 130);
    store.setInt("Ship3damage", 8);
    store.setInt("Ship3speed", 2);
    store.setInt("Ship3cannons", 3);
    store.setInt("Ship0cannons", 9);  // another hull's bonus is not ours
    store.setInt("CurCapitan", 4);
    store.setInt("Capitan4", 1);
    const Controll& base = unfitted();
    const Controll& p = fittedPlayer();
    EXPECT_FLOAT_EQ(p.maxHp, base.maxHp + 130);
    EXPECT_FLOAT_EQ(p.damage, base.damage + 8);
    EXPECT_FLOAT_EQ(p.speed, base.speed + 2);
    EXPECT_FLOAT_EQ(p.mobility, base.speed + 2);
    EXPECT_FLOAT_EQ(p.bulletSpeed, std::max(base.bulletSpeed + (base.speed + 2) / 10, 0.9f));
    // hangarSetup is not run in this test, so the bonus is exactly the 3 written above, without
    // the one cannon a fresh profile brings.
    EXPECT_EQ(p.cannons, base.cannons + 3);
    EXPECT_EQ(hullOf(p), 3);
    ASSERT_TRUE(p.Capitan || p.object().findChild("Capitan"));
    const SceneObject* mount = p.object().findChild("Capitan");
    // Asserted rather than expected, because the next line reads the first child.
    ASSERT_EQ(mount->children().size(), 1u);
    EXPECT_EQ(mount->children()[0]->name(), game::capitanTemplateName(4));
}

// A negative speed bonus from a hand-edited profile is read as none, so the
// shells never slow below the template's and never reach the floor of 0.9.
TEST_F(FittingFixture, ANegativeSpeedBonusIsReadAsNoneAndShellsStayAboveTheFloor) {
    store.setInt("Ship0speed", -40);
    const Controll& base = unfitted();
    const Controll& p = fittedPlayer();
    EXPECT_FLOAT_EQ(p.speed, base.speed);
    // Taken as written, -40 would cut the shells' speed by 4. Read as none, it leaves the
    // template's own speed to add its tenth.
    EXPECT_FLOAT_EQ(p.bulletSpeed, base.bulletSpeed + base.speed / 10);
    EXPECT_GT(p.bulletSpeed, 0.9f);
}

struct CountBonusCase {
    const char* what;
    int hull;
    // Written to both the chain shot key and the mine key.
    int bonus;
    int expectedCount;  // above the template's
};

class CnippelBonusTest : public FittingFixture, public ::testing::WithParamInterface<CountBonusCase> {};

TEST_P(CnippelBonusTest, ChainShotAndMineBonusesAreCappedByTheHull) {
    const CountBonusCase& k = GetParam();
    store.setInt(CurShips, k.hull);
    store.setInt(game::shipKey(k.hull), 1);
    store.setInt("Ship" + std::to_string(k.hull) + "cnippel", k.bonus);
    store.setInt("Ship" + std::to_string(k.hull) + "backMine", k.bonus);
    const Controll& base = unfitted();
    const Controll& p = fittedPlayer();
    // The switch follows the bonus alone: any bonus above 0 turns the weapon on, and 0 leaves it
    // off.
    EXPECT_EQ(p.cnippel, k.bonus > 0) << k.what;
    EXPECT_EQ(p.backMine, k.bonus > 0) << k.what;
    // The template carries no chain shot. On hull 0, with room for one, a bonus of 2 gives min(0 +
    // 2, 1) = 1; on hull 5, with room for five, a bonus of 5 is kept whole.
    EXPECT_EQ(p.cnippelCount, std::min(base.cnippelCount + k.bonus, game::balance::hulls[k.hull].maxCnippel)) << k.what;
    EXPECT_EQ(p.backMineCount, std::min(base.backMineCount + k.bonus, game::balance::hulls[k.hull].maxBackMine))
        << k.what;
    // Compared with a number written out in the case, because the check against the hull table
    // would still pass if the table itself changed.
    EXPECT_EQ(p.cnippelCount, base.cnippelCount + k.expectedCount) << k.what;
}

INSTANTIATE_TEST_SUITE_P(Hulls, CnippelBonusTest,
                         ::testing::Values(CountBonusCase{"no bonus, no chain shot", 3, 0, 0},
                                           CountBonusCase{"two on a hull with room for three", 3, 2, 2},
                                           CountBonusCase{"two on a hull with room for one", 0, 2, 1},
                                           CountBonusCase{"five on the biggest hull", 5, 5, 5}),
                         test_names::byDescription);

TEST_F(FittingFixture, MainCannonsAreCappedByTheHull) {
    store.setInt("Ship0cannons", 50);
    const Controll& p = fittedPlayer();
    EXPECT_EQ(p.cannons, game::balance::hulls[0].maxCannons);
}

// A hand-edited profile at the integer limits used to overflow the sums
// (the sanitizer build reports any left) and make a ship no match could sink.
TEST_F(FittingFixture, AProfileAtTheIntegerLimitsFitsShipsWithinTheirRanges) {
    for (const int extreme : {INT_MAX, INT_MIN}) {
        store.setInt(CurShips, 5);
        store.setInt(game::shipKey(5), 1);
        // Every stat gets the same extreme, so each sum in the fitting meets it in the same run.
        for (game::ShipStat stat : game::kShipStats) store.setInt(game::shipStatKey(5, stat), extreme);
        store.setInt("level_count", extreme);
        store.setInt("CurCapitan", extreme);
        const Controll& base = unfitted();
        const Controll& p = fittedPlayer();
        const bool high = extreme == INT_MAX;
        // INT_MAX is cut down to the largest bonus allowed and INT_MIN is read as no bonus, so the
        // ship stays between its base value and base plus that limit.
        EXPECT_FLOAT_EQ(p.maxHp, base.maxHp + (high ? game::balance::maxHpBonus : 0));
        EXPECT_FLOAT_EQ(p.speed, base.speed + (high ? game::balance::maxSpeedBonus : 0));
        EXPECT_FLOAT_EQ(p.damage, base.damage + (high ? game::balance::maxDamageBonus : 0));
        EXPECT_EQ(p.cannons, high ? game::balance::hulls[5].maxCannons : base.cannons);
        // Drawn from the player fitted just above, with level_count at the same extreme, so a bad
        // value in either would carry over into the bot.
        const Controll& bot = fitted<game::SetShipSettingsBot>(true, {30, 0, 0});
        EXPECT_GT(bot.maxHp, 0);
        // A loose bound: the band test below puts a bot's hit points at no more than 1.125 times
        // the player's.
        EXPECT_LE(bot.maxHp, 2 * p.maxHp);
    }
}

// ---- the hull and the captain ------------------------------------------------------------------

TEST_F(FittingFixture, TheHullTakesItsPlaceAndMovesCannonsAndCaptainOntoItsMarkers) {
    store.setInt(CurShips, 5);
    store.setInt(game::shipKey(5), 1);
    Controll& p = fittedPlayer();
    ASSERT_EQ(hullOf(p), 5);
    SceneObject& hull = *p.Model;
    EXPECT_EQ(hull.parent(), p.Body.get()) << "the hull sits under the body";
    EXPECT_NEAR(hull.localEulerAngles().y, 270, 1e-3f) << "authored bow along +x, turned to the ship's +z";
    EXPECT_EQ(p.maxCannons, 10);
    EXPECT_EQ(p.maxCnippel, 5);
    EXPECT_EQ(p.maxBackMine, 5);
    auto* model = hull.get<game::OnModelShip>();
    ASSERT_NE(model, nullptr);
    // Markers are removed at the end of the frame; read them first.
    const Vec3 gun1 = model->c[0]->position();
    const Vec3 gun10 = model->c[9]->position();
    const Vec3 bow = model->cnippelCannon[0]->position();
    const Vec3 stern = model->mineCannon[4]->position();
    const Vec3 seat = model->Capitan->position();
    const SceneObject& battery = *p.Cannons;
    auto at = [&](const char* name) { return battery.findChild(name)->position(); };
    // Names count from 1 and the arrays from 0, so c[0] pairs with "1" and mineCannon[4] with
    // "mineCannon5". The first chain shot mount has no number at all.
    EXPECT_EQ(at("1"), gun1);
    EXPECT_EQ(at("10"), gun10);
    EXPECT_EQ(at("cnippelCannon"), bow);
    EXPECT_EQ(at("mineCannon5"), stern);
    EXPECT_GT(bow.z, stern.z + 8) << "chain shot at the bow, mines at the stern";
    EXPECT_EQ(p.object().findChild("Capitan")->position(), seat);
    // Removal waits for the end of a frame, so the markers would still be found without this step.
    frames(1);
    EXPECT_EQ(hull.findChild("CannonsPos"), nullptr) << "the markers go once used";
    EXPECT_EQ(hull.findChild("Capitan"), nullptr);
}

TEST_F(FittingFixture, EveryHullMarksAsManyCannonsAsItOffers) {
    for (int i = 0; i < game::balance::hullCount; ++i) {
        // Made straight from the catalog with no ship and no fitting, so the markers are still in
        // place to be counted.
        SceneObject& o = engine.instantiate(dm->skinShip[i]);
        const auto& m = *o.get<game::OnModelShip>();
        const auto& v = game::balance::hulls[i];
        EXPECT_EQ(m.maxCannons, v.maxCannons);
        EXPECT_EQ(m.Price, v.price);
        EXPECT_FALSE(m.Icon.empty());
        // Markers fill the array from the front without gaps: index k is set exactly when k is
        // below the hull's limit. With room for ten, c[0] to c[9] are set and anything after them
        // is empty.
        for (int k = 0; k < game::kMaxMainCannons; ++k) EXPECT_EQ(static_cast<bool>(m.c[k]), k < v.maxCannons) << i;
        for (int k = 0; k < game::kMaxOtherCannons; ++k) {
            EXPECT_EQ(static_cast<bool>(m.cnippelCannon[k]), k < v.maxCnippel) << i;
            EXPECT_EQ(static_cast<bool>(m.mineCannon[k]), k < v.maxBackMine) << i;
        }
        ASSERT_TRUE(m.CannonsPos);
        // Main, chain shot and mine positions share this one parent. Hull 5, with limits of 10, 5
        // and 5, needs 20 children.
        EXPECT_EQ(static_cast<int>(m.CannonsPos->children().size()), v.maxCannons + v.maxCnippel + v.maxBackMine)
            << "the hangar shows one cannon model per position";
        ASSERT_NE(o.findChild("Sail"), nullptr) << "every hull has at least one sail";
        // The first hull has none before it to compare with; from there on each price must be
        // strictly higher than the last.
        if (i > 0) {
            EXPECT_GT(game::balance::hulls[i].price, game::balance::hulls[i - 1].price);
        }
    }
}

TEST_F(FittingFixture, ThePlayersHullIsGlossyAndABotsMetallic) {
    store.setInt(CurShips, 4);
    store.setInt(game::shipKey(4), 1);  // three sails
    const Controll& p = fittedPlayer();
    const auto& hull = *p.Model->get<platform::MeshRenderer>();
    // The second argument is what getFloat gives back when the material has no such value, and -1
    // cannot be mistaken for a real setting.
    EXPECT_FLOAT_EQ(hull.material.getFloat("_Glossiness", -1), 0.3f);
    for (const char* sail : {"Sail", "Sail (1)", "Sail (2)"}) {
        const SceneObject* s = p.Model->findChild(sail);
        ASSERT_NE(s, nullptr) << sail;
        EXPECT_FLOAT_EQ(s->get<platform::MeshRenderer>()->material.getFloat("_Glossiness", -1), 0.5f) << sail;
    }
    const Controll& bot = fitted<game::SetShipSettingsBot>(true, {30, 0, 0});
    const auto& botHull = *bot.Model->get<platform::MeshRenderer>();
    EXPECT_FLOAT_EQ(botHull.material.getFloat("_Metallic", -1), 0.3f);
    // Getting the fallback back shows that the value was never set on a bot's hull, not merely set
    // to something else.
    EXPECT_FLOAT_EQ(botHull.material.getFloat("_Glossiness", -1), -1) << "only the player's hull shines";
}

TEST_F(FittingFixture, ABiggerHullIsABiggerTarget) {
    store.setInt(CurShips, 5);
    store.setInt(game::shipKey(5), 1);
    const Controll& p = fittedPlayer();
    // The collider sits on the ship's own object, not on the hull model, so the fitting has to
    // copy the radius over from the hull table.
    EXPECT_FLOAT_EQ(p.object().get<SphereCollider>()->radius, game::balance::hulls[5].hitRadius);
}

// ---- bots ------------------------------------------------------------------------------------

// A player to fit bots from, with round numbers.
Controll& referencePlayer(Engine& engine, GameManager& dm) {
    SceneObject& o = engine.createObject("Reference");
    auto& p = battle_test::idleShip(o, {.maxHp = 300,
                                        .attackDelay = 2,
                                        .bulletSpeed = 2,
                                        .accuracy = 6,
                                        .attackRange = 20,
                                        .speed = 8,
                                        .mobility = 8,
                                        .damage = 20,
                                        .numberShots = 1,
                                        .cannons = 3});
    // fitBotStatistics takes the player as an argument, but the bot fitting component is handed
    // none and depends on this being set before it is added.
    dm.Character = &o;
    return p;
}

struct BotDrawCase {
    const char* what;
    int levelCount;
    std::set<int> cannons;  // every value drawn, before the hull's limit
};

class BotCannonsTest : public FittingFixture, public ::testing::WithParamInterface<BotDrawCase> {};

TEST_P(BotCannonsTest, BotCannonsGrowWithTheMatchesPlayed) {
    const BotDrawCase& k = GetParam();
    const Controll& player = referencePlayer(engine, *dm);
    SceneObject& o = engine.createObject("Bot");
    auto& bot = o.add<Controll>();
    // Serves only to hold the drawn values, so it is switched off.
    bot.setEnabled(false);
    game::BotFittingInput in;
    in.levelCount = k.levelCount;
    std::set<int> drawn;
    // The set must match exactly: a value outside it fails the test, and so does one that never
    // comes up, hence the many draws.
    for (int i = 0; i < 300; ++i) {
        // Starts from zero in each round, so the limit on big hulls in a match cannot influence
        // later draws.
        int big = 0;
        game::fitBotStatistics(bot, player, in, big, engine.random());
        drawn.insert(bot.cannons);
    }
    EXPECT_EQ(drawn, k.cannons) << k.what;
}

INSTANTIATE_TEST_SUITE_P(Matches, BotCannonsTest,
                         ::testing::Values(BotDrawCase{"first matches: always two", 0, {2}},
                                           BotDrawCase{"sixth to tenth: two or three", 8, {2, 3}},
                                           BotDrawCase{"from the eleventh: two to four", 12, {2, 3, 4}}),
                         test_names::byDescription);

TEST_F(FittingFixture, BotStatisticsFollowThePlayersWithinTheirBands) {
    const Controll& P = referencePlayer(engine, *dm);
    SceneObject& o = engine.createObject("Bot");
    auto& bot = o.add<Controll>();
    bot.setEnabled(false);
    game::BotFittingInput early, late;
    // The steps lie at twenty matches for the reload and forty for the damage; 1 is below both and
    // 45 above both.
    early.levelCount = 1;
    late.levelCount = 45;
    for (int i = 0; i < 200; ++i) {
        int big = 0;
        game::fitBotStatistics(bot, P, early, big, engine.random());
        // With the reference player's 300 this allows 200 to 337.5. The 1e-3 here and below only
        // absorbs rounding.
        EXPECT_GE(bot.maxHp, P.maxHp * 2 / 3 - 1e-3f);
        EXPECT_LE(bot.maxHp, P.maxHp * (1 + 0.125f) + 1e-3f);
        // With the player's damage of 20 the early band runs from 5 to 11.
        EXPECT_GE(bot.damage, 0.5f * 0.5f * P.damage - 1e-3f) << "half strength before forty matches";
        EXPECT_LE(bot.damage, 0.5f * 1.1f * P.damage + 1e-3f);
        EXPECT_GE(bot.attackDelay, 2.4f * P.attackDelay - 1e-3f) << "reloads slower before twenty matches";
        EXPECT_LE(bot.attackDelay, 3.6f * P.attackDelay + 1e-3f);
        EXPECT_LT(bot.speed, P.speed) << "a bot is always slower than the player";
        // With a speed of 8 the lowest allowed is 8 - 8 / 1.3, about 1.85.
        EXPECT_GE(bot.speed, P.speed - P.speed / 1.3f - 1e-3f);
        EXPECT_LE(bot.bulletSpeed, 0.79f * P.bulletSpeed + 1e-3f);
        EXPECT_GE(bot.bulletSpeed, 0.65f * P.bulletSpeed - 1e-3f);
        EXPECT_GE(bot.attackRange, 0.875f * P.attackRange - 1e-3f);
        EXPECT_LE(bot.attackRange, 1.25f * P.attackRange + 1e-3f);
        if (bot.cnippel) {
            EXPECT_GE(bot.cnippelCount, 1);
            EXPECT_LE(bot.cnippelCount, 5);
        }
        // The same bot is fitted again and again. The bands would soon be broken if a fitting
        // added to the old values instead of setting them anew from the player's.
        game::fitBotStatistics(bot, P, late, big, engine.random());
        EXPECT_GE(bot.damage, 0.5f * P.damage - 1e-3f) << "full strength from forty matches";
        // With a delay of 2 the late band is 2.4 to 3.6 and the early one 4.8 to 7.2, so the two
        // cannot be confused.
        EXPECT_LE(bot.attackDelay, 1.8f * P.attackDelay + 1e-3f);
        EXPECT_GE(bot.attackDelay, 1.2f * P.attackDelay - 1e-3f);
    }
}

TEST_F(FittingFixture, AtMostFourBotsAMatchGetABigHull) {
    for (int curShips : {0, 5}) {
        store.setInt(CurShips, curShips);
        store.setInt(game::shipKey(curShips), 1);
        // One counter lasts for all forty draws, as it would over one match, and starts again for
        // the next curShips.
        int big = 0;
        std::map<int, int> byHull;
        game::BotFittingInput in;
        in.curShips = curShips;
        for (int i = 0; i < 40; ++i) {
            // Read before the draw, which takes big by reference and may raise it.
            const int before = big;
            const int d = game::drawBotHull(in, big, engine.random());
            ++byHull[d];
            // With curShips at 5 this lets a draw reach 8, beyond the last hull: a draw is not yet
            // a hull index. The BigShips test below shows a 6 ending up as hull 5.
            EXPECT_LT(d, curShips + 4);
            if (d >= 2) {
                EXPECT_EQ(big, before + 1) << "each big hull is counted";
            }
            if (before == 4) {
                EXPECT_LT(d, 2) << "once four are out, a big draw becomes a small hull";
            }
        }
        EXPECT_EQ(big, 4) << "with forty bots four big hulls are drawn";
        // Each draw of 2 or more raises the count and the count ends at 4, so at least 36 of the
        // 40 are small.
        EXPECT_GT(byHull[0] + byHull[1], 30);
    }
}

TEST_F(FittingFixture, BotsFittedInOneMatchShareTheBigHullCount) {
    referencePlayer(engine, *dm);
    int big = 0;
    for (int i = 0; i < 20; ++i) {
        const Controll& bot = fitted<game::SetShipSettingsBot>(true, {static_cast<float>(10 * i), 0, 40});
        ASSERT_GE(hullOf(bot), 0);
        // Counted from the hulls the bots really carry, to be compared with the director's own
        // count, which is what the separate fittings share.
        if (hullOf(bot) >= 2) ++big;
        // The draws know nothing of the hull's room. Up to five chain shots can be drawn, while
        // hull 0 holds one, so the fitting has to lower the counts afterwards.
        EXPECT_LE(bot.cannons, bot.maxCannons);
        EXPECT_LE(bot.cnippelCount, bot.maxCnippel);
        EXPECT_LE(bot.backMineCount, bot.maxBackMine);
    }
    EXPECT_EQ(big, dm->numBigShips);
    EXPECT_LE(big, 4);
}

TEST_F(FittingFixture, BigShipsGivesEveryBotABigHullAndSixMeansTheLast) {
    store.setInt(BigShips, 1);
    game::BotFittingInput in;
    // Direct calls to drawBotHull read the flag from here; the bots fitted further down get it
    // from the store, so both are set.
    in.bigShips = true;
    std::set<int> draws;
    int big = 0;
    for (int i = 0; i < 200; ++i) draws.insert(game::drawBotHull(in, big, engine.random()));
    // 200 draws without a single 0 or 1 also show that the limit of four does not apply under this
    // flag.
    EXPECT_EQ(draws, (std::set<int>{2, 3, 4, 5, 6}));

    referencePlayer(engine, *dm);
    std::map<int, int> hulls;
    for (int i = 0; i < 60; ++i)
        ++hulls[hullOf(fitted<game::SetShipSettingsBot>(true, {static_cast<float>(10 * i), 0, 40}))];
    // The map is sorted, so its first key is the smallest hull seen. A bot without a known hull
    // would show up here as -1.
    EXPECT_EQ(hulls.begin()->first, 2) << "no small hull, and more than four big ones";
    EXPECT_EQ(hulls.rbegin()->first, 5);
    // If the five draws are equally likely, hull 5 gets two of them and hull 4 one: about 24 bots
    // against 12 out of 60.
    EXPECT_GT(hulls[5], hulls[4]) << "draws of 5 and of 6 both give the last hull";
}

TEST_F(FittingFixture, BigDamageMultipliesTheDrawnValuesLast) {
    auto fitOne = [](bool bigDamage) {
        // Both runs build their world from the same 99 and in the same order, so the random draws
        // repeat. Otherwise the two bots would differ by more than the flag.
        BattleWorld w(99);
        // This world is separate from the fixture's, so it needs a director and a filled catalog
        // of its own.
        auto& gm = w.engine.createObject("GameManager").add<GameManager>();
        game::fillSkinCatalog(gm, w.engine.templates());
        w.store.setInt(level_count, 7);
        w.store.setInt(BigDamage, bigDamage ? 1 : 0);
        referencePlayer(w.engine, gm);
        SceneObject& o = w.engine.instantiate(w.engine.templates().get(game::kShipTemplate));
        Controll& c = *o.get<Controll>();
        c.Bot = true;
        o.add<game::SetShipSettingsBot>();
        // Returned as plain numbers, because the ship goes away with its world when the lambda
        // ends.
        return std::pair{c.maxHp, c.damage};
    };
    const auto [hp, damage] = fitOne(false);
    const auto [bigHp, bigDamage] = fitOne(true);
    // 300 is the reference player's own value; a bot that had merely copied it would pass the next
    // check without any draw.
    EXPECT_NE(hp, 300.0f) << "the hit points were drawn";
    // The flag raises hit points as well as damage: a bot drawn at 250 would end with 750. The
    // exact factor holds only if nothing else changes the value after it.
    EXPECT_FLOAT_EQ(bigHp, 3 * hp);
    EXPECT_FLOAT_EQ(bigDamage, 1.2f * damage);
}

// ---- the tutorial target ---------------------------------------------------------------------

TEST_F(FittingFixture, TheTutorialTargetIsSlowHarmlessAndOnHullTwo) {
    // No profile key is written and no player made first, as these numbers are fixed.
    Controll& t = fitted<game::SetShipSettingsTutorial>(true);
    EXPECT_EQ(hullOf(t), 2);
    EXPECT_FLOAT_EQ(t.maxHp, 65);
    EXPECT_FLOAT_EQ(t.damage, 0);
    EXPECT_FLOAT_EQ(t.speed, 1.5f);
    EXPECT_FLOAT_EQ(t.attackDelay, 9999);
    EXPECT_EQ(t.cannons, 0);
    // The numbers are ready at once, but the cannon objects are checked only after frames have
    // passed, as their removal is not immediate.
    frames(2);
    EXPECT_TRUE(t.Cannons->children().empty()) << "no cannon stays on it";
}

}  // namespace
}  // namespace battle_test
