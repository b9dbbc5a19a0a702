// Killed writes: a writer process is killed with SIGKILL at a random moment
// while it creates a profile, runs the first start, buys, upgrades and
// records match results; then the profile must pass SQLite's integrity check,
// open as a profile (never set aside as damaged), leave no scratch file, and
// hold exactly the state after the last write it reported done, or after
// the one under way. That state is found by replaying the same writes on a
// store in memory.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <random>
#include <thread>
#include <vector>

#include "harness/harness_counts.h"
#include "platform/core/random.h"
#include "platform/store/memory_store.h"
#include "platform/store/profile_file.h"
#include "platform/store/profile_fixtures.h"
#include "profile/gold.h"
#include "profile/hangar_setup.h"
#include "profile/profile_keys.h"
#include "profile/profile_values.h"
#include "profile/start_counts.h"

namespace {

namespace fs = std::filesystem;
using namespace game;

// Step `i` of a career, each one group of writes as the game makes them.
void careerStep(platform::KeyValueStore& store, int i) {
    if (i == 0) {
        platform::Random random(7);
        hangarSetup(store, random);
        return;
    }
    const int hull = 1 + (i / 4) % (kHullCount - 1);
    store.writeGroup([&] {
        switch (i % 4) {
            case 1:  // a match result and its payout
                store.setInt(keys::place, 1 + i % 10);
                store.setInt(keys::kills, i % 5);
                addGold(store, 50 + i % 100);
                countArenaMatch(store);
                break;
            case 2:  // a purchase: price, ownership and selection together
                if (spendGold(store, 20)) {
                    store.setInt(shipKey(hull), 1);
                    store.setInt(keys::CurShips, hull);
                }
                break;
            case 3:  // an upgrade step
                if (spendGold(store, 10)) {
                    const ValueRange range = statRange(hull, ShipStat::maxHp);
                    store.addInt(shipStatKey(hull, ShipStat::maxHp), 5, range.low, range.high);
                }
                break;
            default:  // Play: the next scene, and a setting
                advanceStartCounts(store);
                store.setInt(keys::Auto, i % 8 == 0 ? 1 : 0);
                break;
        }
    });
}

// The writer: opens (creating) the profile as the game does and reports each
// finished step on `report`, until it is killed.
[[noreturn]] void writer(const fs::path& path, int firstStep, int report) {
    platform::GameProfile profile = platform::openOrRecoverProfile(path);
    if (!profile.store) _exit(20);
    for (std::int32_t i = firstStep;; ++i) {
        careerStep(*profile.store, i);
        if (!profile.store->saving()) _exit(21);
        if (write(report, &i, sizeof i) != sizeof i) _exit(22);
    }
}

std::vector<platform::KeyValueStore::Entry> replayed(int steps) {
    platform::MemoryStore store;
    for (int i = 0; i < steps; ++i) careerStep(store, i);
    return store.entries();
}

bool sameEntries(const std::vector<platform::KeyValueStore::Entry>& a,
                 const std::vector<platform::KeyValueStore::Entry>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key || a[i].isText != b[i].isText || a[i].intValue != b[i].intValue ||
            a[i].textValue != b[i].textValue) {
            return false;
        }
    }
    return true;
}

std::string integrity(const fs::path& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return verdict;
}

TEST(KilledWrites, NoKillCorruptsTheProfileOrLosesAWriteReportedDone) {
    const int kills = testing_harness::caseCount("BROADSIDE_KILLED_WRITES", 200);
    std::mt19937 random(20240102);
    // Most kills fall in the first start and the first few dozen steps.
    std::uniform_int_distribution<int> delayMicros(0, 60000);
    int duringCreation = 0, duringFirstStart = 0, later = 0, afterAReport = 0, inFlightLanded = 0, mostSteps = 0;
    for (int round = 0; round < kills; ++round) {
        testing_files::TempFolder folder;
        const fs::path path = folder / "profile.sqlite";
        // Every other writer finds a profile that has had its first start,
        // so the kills fall among purchases, upgrades and results too.
        const int firstStep = round % 2;
        if (firstStep > 0) {
            platform::GameProfile made = platform::openOrRecoverProfile(path);
            ASSERT_TRUE(made.store) << made.error;
            careerStep(*made.store, 0);
        }
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            writer(path, firstStep, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        int done = firstStep;
        std::int32_t step = 0;
        while (read(pipeEnds[0], &step, sizeof step) == sizeof step) done = step + 1;
        close(pipeEnds[0]);
        mostSteps = std::max(mostSteps, done);

        const bool existed = fs::exists(path);
        if (!existed) {
            ++duringCreation;
            EXPECT_EQ(done, 0);
        } else {
            EXPECT_EQ(integrity(path), "ok") << "kill " << round << " after " << done << " steps";
        }
        platform::GameProfile again = platform::openOrRecoverProfile(path);
        ASSERT_TRUE(again.store) << again.error;
        EXPECT_EQ(again.notice, "") << "kill " << round << ": a killed write must never look like damage";
        const auto entries = again.store->entries();
        const bool asReported = sameEntries(entries, replayed(done));
        const bool withTheNext = sameEntries(entries, replayed(done + 1));
        EXPECT_TRUE(asReported || withTheNext) << "kill " << round << " after " << done << " steps: state lost or torn";
        if (!asReported && withTheNext) ++inFlightLanded;
        if (existed && done == 0) ++duringFirstStart;
        if (done > 0) ++later;
        if (done > firstStep) ++afterAReport;
        again.store.reset();
        for (const auto& item : fs::directory_iterator(folder.path())) {
            const std::string name = item.path().filename().string();
            EXPECT_TRUE(name == "profile.sqlite" || name == "profile.sqlite.last-good") << "left behind: " << name;
        }
    }
    std::cout << "killed writes: " << kills << " kills; " << duringCreation << " while the profile was made, "
              << duringFirstStart << " before the first start was reported, " << later
              << " on a started profile (opening, purchases, upgrades, results; " << afterAReport
              << " after one of them was reported done; up to " << mostSteps << " steps); " << inFlightLanded
              << " with the write under way landed whole\n";
}

}  // namespace
