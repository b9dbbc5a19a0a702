// Over whole autopilot careers the profile's gold is exactly what the run
// says it earned and spent: every payout, video and price accounted for.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "content/balance.h"
#include "platform/store/profile_fixtures.h"
#include "platform/store/sqlite_store.h"
#include "profile/hangar_setup.h"
#include "profile/profile_keys.h"
#include "results/reward_amounts.h"
#include "support/game_binary.h"

namespace {

namespace keys = game::keys;

// Totals over a career's JSON lines, one line per match. The doubled count only serves the failure
// message, while the others are checked.
struct Ledger {
    long long earned = 0;
    long long spent = 0;
    int lines = 0;
    int doubled = 0;
    int videos = 0;
};

// Every line must be a JSON object with all the fields read here: parse and at() throw otherwise,
// so stray output fails the test instead of being skipped.
Ledger readLedger(const std::string& out) {
    Ledger ledger;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const auto j = nlohmann::json::parse(line);
        const int base = game::baseReward(j.at("place").get<int>());
        const bool x2 = j.at("x2").get<bool>();
        const int videos = j.at("gold_videos").get<int>() + j.at("hangar_videos").get<int>();
        // A match with x2 set brings three times the base in all, not two: a base of 100 adds 300.
        ledger.earned += x2 ? 3 * base : base;
        ledger.earned += static_cast<long long>(videos) * game::balance::goldVideoReward;
        ledger.spent += j.at("gold_spent").get<long long>();
        ledger.doubled += x2 ? 1 : 0;
        ledger.videos += videos;
        ++ledger.lines;
    }
    return ledger;
}

TEST(GoldLedger, AWholeCareersStoredGoldIsItsPayoutsAndVideosLessItsPurchases) {
    // Careers that buy every kind of thing and watch the hangar's gold video.
    for (const char* seed : {"2", "23"}) {
        SCOPED_TRACE(seed);
        testing_files::TempFolder folder;
        const auto path = folder / "profile.sqlite";
        // The folder is new and empty, so the career starts a fresh profile and no earlier gold
        // has to be allowed for.
        const auto run = testing_game::runShell(testing_game::gameCommand(
            std::string("--headless --autopilot --matches 20 --json --seed ") + seed + " --profile " + path.string()));
        ASSERT_EQ(run.exitCode, 0) << run.out;
        const Ledger ledger = readLedger(run.out);
        ASSERT_EQ(ledger.lines, 20);
        EXPECT_GT(ledger.spent, 0) << "a career that buys nothing checks no price";
        EXPECT_GT(ledger.videos, 0) << "a career that watches no video checks no video's gold";

        // ExistingOnly keeps this from making an empty profile if the run wrote none.
        auto opened = platform::SqliteStore::open(path, platform::SqliteStore::Mode::ExistingOnly);
        ASSERT_TRUE(opened.store);
        const bool tutorialPaid = opened.store->getInt(keys::TutorMenuGold) == 1;
        // The tutorial's gold is in no match line, so the profile's own flag says whether to add
        // it. With 900 earned, 50 from the tutorial and 400 spent, the profile must hold 550.
        const long long expected =
            ledger.earned + (tutorialPaid ? game::balance::hangarTutorialGold : 0) - ledger.spent;
        EXPECT_EQ(opened.store->getInt(keys::Gold), expected)
            << ledger.doubled << " doubled, " << ledger.videos << " gold videos, " << ledger.spent << " spent";
        EXPECT_EQ(opened.store->getInt(keys::RewardDue), 0) << "every match's gold was paid";

        // What was bought is kept: a hull and a captain beyond the first, and
        // steps on at least two upgrade rows above their first-start values.
        int hulls = 0, captains = 0, raisedRows = 0;
        // Index 0 is left out of both counts, as the hull and captain a career begins with.
        for (int hull = 1; hull < game::kHullCount; ++hull) hulls += opened.store->getInt(game::shipKey(hull));
        for (int c = 1; c < game::kCapitanCount; ++c) captains += opened.store->getInt(game::capitanKey(c));
        // Hull 0 is included here because its upgrades are bought too; each comparison adds 0 or 1
        // to the count.
        for (int hull = 0; hull < game::kHullCount; ++hull)
            for (game::ShipStat stat : game::kShipStats)
                raisedRows += opened.store->getInt(game::shipStatKey(hull, stat)) >
                              game::kFirstStartHullBonus[hull][static_cast<std::size_t>(stat)];
        EXPECT_GE(hulls, 1);
        EXPECT_GE(captains, 1);
        EXPECT_GE(raisedRows, 2);
    }
}

}  // namespace
