/*
 * Checks what a visit to the hangar writes into a profile store. A fresh profile gets a full set
 * of starting values and a random nickname, a started one just has its three match flags cleared,
 * and a profile that cannot be read is left alone. The firstStart12 key decides between the first
 * two cases. Most tests use a store in memory and compare the random generator with a twin to
 * count draws; the last one locks a real SQLite file from a second connection.
 */
#include "profile/hangar_setup.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "platform/store/memory_store.h"
#include "platform/store/profile_fixtures.h"
#include "platform/store/sqlite_store.h"

namespace {

using game::keys::firstStart12;

// What a fresh profile holds after its first hangar visit, written out here
// independently of the code's own table.
std::map<std::string, int> firstStartIntegers() {
    std::map<std::string, int> values = {
        {"firstStart12", 1}, {"CurShip", 0}, {"level_count", 0}, {"StartCounts", 0}, {"Auto", 0},      {"Gold", 0},
        {"Cannons", 3},      {"Cnippel", 1}, {"BackMine", 1},    {"Exp", 0},         {"BigDamage", 0}, {"BigShips", 0},
    };
    // Hull 0 and captain 0 start owned, the other five hulls and ten captains not.
    for (int n = 0; n < 6; ++n) values["Ship" + std::to_string(n)] = n == 0 ? 1 : 0;
    for (int n = 0; n < 11; ++n) values["Capitan" + std::to_string(n)] = n == 0 ? 1 : 0;
    const char* stats[] = {"maxHp", "damage", "speed", "cannons", "cnippel", "backMine"};
    // One row per hull, with columns in the order of stats; moving a column in one means moving it
    // in the other.
    const int bonus[6][6] = {
        {0, 0, 0, 1, 0, 0},   {30, 4, 0, 2, 0, 0},   {80, 6, 0, 2, 0, 0},
        {130, 8, 0, 3, 0, 0}, {180, 10, 0, 4, 0, 0}, {250, 10, 0, 4, 0, 0},
    };
    // Builds keys such as Ship1maxHp = 30 and Ship1cannons = 2, 36 in all.
    for (int n = 0; n < 6; ++n) {
        for (int s = 0; s < 6; ++s) values["Ship" + std::to_string(n) + stats[s]] = bonus[n][s];
    }
    return values;
}

class HangarSetupTest : public ::testing::Test {
protected:
    platform::MemoryStore store;
    // The seed is repeated in the nickname test, which must start from the same state.
    platform::Random random{20240102};
};

TEST_F(HangarSetupTest, AFreshProfileGetsExactlyTheFirstStartValues) {
    game::hangarSetup(store, random);
    std::map<std::string, int> integers;
    std::string nickname;
    for (const auto& entry : store.entries()) {
        if (entry.isText) {
            EXPECT_EQ(entry.key, "Nickname");
            nickname = entry.textValue;
        } else {
            integers[entry.key] = static_cast<int>(entry.intValue);
        }
    }
    // Comparing whole maps also catches a key that was written but isn't listed above.
    EXPECT_EQ(integers, firstStartIntegers());
    std::smatch number;
    // Must hold before number[1] is read; the match covers the whole nickname, so nothing may
    // follow the digits.
    ASSERT_TRUE(std::regex_match(nickname, number, std::regex("Player([0-9]+)"))) << nickname;
    const int drawn = std::stoi(number[1]);
    EXPECT_GE(drawn, 32341);
    // The upper bound is exclusive: 99897 is the highest number that can be drawn.
    EXPECT_LT(drawn, 99898);
    // Keys the first start leaves alone stay absent and read 0: hull 0 and
    // captain 0, both owned, are selected; sound is on.
    for (const char* key : {"CurShips", "CurCapitan", "Sounds", "TutorMenu", "place", "kills"}) {
        // Looks for absence, not for 0. CurShips is a different key from CurShip, which the first
        // start does write.
        EXPECT_EQ(integers.count(key), 0u) << key;
    }
}

TEST_F(HangarSetupTest, TheNicknameNumberIsTheOneDrawFromItsRange) {
    game::hangarSetup(store, random);
    platform::Random same(20240102);
    EXPECT_EQ(store.getText("Nickname"), "Player" + std::to_string(same.rangeInt(32341, 99898)));
    // Both generators began alike and this twin drew once, so equal next values mean the setup
    // drew once too.
    EXPECT_EQ(random.nextBits(), same.nextBits()) << "the first start draws exactly once";
}

TEST_F(HangarSetupTest, AStartedProfileIsNeverFilledAgainEvenWithKeysMissing) {
    store.setInt(firstStart12, 1);
    store.setInt("Exp", 1);
    store.setInt("BigDamage", 1);
    store.setInt("BigShips", 1);
    // A copy of the state before the visit; if the setup drew a number, the two would differ
    // afterwards.
    const platform::Random before = random;
    game::hangarSetup(store, random);
    // The fourth entry is firstStart12, set above. A missing key reads 0, so the loop below covers
    // both the cleared flags and the keys that were never filled in.
    EXPECT_EQ(store.entries().size(), 4u) << "only the three flags are written";
    for (const char* key : {"Exp", "BigDamage", "BigShips", "Gold", "Ship0", "Capitan0", "Cannons", "Ship1maxHp"}) {
        EXPECT_EQ(store.getInt(key), 0) << key;
    }
    EXPECT_EQ(store.getText("Nickname"), "");
    platform::Random untouched = before;
    EXPECT_EQ(random.nextBits(), untouched.nextBits()) << "no nickname number is drawn";
}

TEST_F(HangarSetupTest, EveryVisitClearsTheMatchFlagsAndKeepsTheRest) {
    game::hangarSetup(store, random);
    store.setInt("Gold", 1234);
    store.setText("Nickname", "Bosun");
    store.setInt("Ship3", 1);
    // Raised by hand, because the first visit already left them at 0 and the second would
    // otherwise have nothing to clear.
    for (const char* flag : {"Exp", "BigDamage", "BigShips"}) store.setInt(flag, 1);
    game::hangarSetup(store, random);
    for (const char* flag : {"Exp", "BigDamage", "BigShips"}) EXPECT_EQ(store.getInt(flag), 0) << flag;
    EXPECT_EQ(store.getInt("Gold"), 1234);
    EXPECT_EQ(store.getText("Nickname"), "Bosun");
    EXPECT_EQ(store.getInt("Ship3"), 1);
}

}  // namespace

namespace {

// A played profile whose first-start flag cannot be read (another program
// holds the file) is not a fresh one: the hangar must not lay the first-start
// values over gold, hulls and upgrades.
TEST(HangarSetupOnAFailedRead, NeverFillsTheProfileAndStopsSaving) {
    platform::MemoryStore store;
    platform::Random random{1};
    store.setInt("firstStart12", 1);
    store.setInt("Gold", 4321);
    store.setInt("Ship3", 1);
    const auto before = store.entries();
    // Reads fail during the setup alone. They work again before the checks, which need to see what
    // the store really holds.
    store.failReads(true);
    game::hangarSetup(store, random);
    store.failReads(false);
    EXPECT_FALSE(store.saving());
    EXPECT_EQ(store.getInt("Gold"), 4321);
    EXPECT_EQ(store.getInt("Ship3"), 1);
    EXPECT_EQ(store.entries().size(), before.size()) << "no first-start key was added";
}

// A fresh profile whose file cannot be written (here another program holds
// it) still plays with its first-start values, in memory, and the file is
// left as it was.
TEST(HangarSetupOnAFailedRead, AFreshProfileThatCannotBeSavedStillStartsInMemory) {
    testing_files::TempFolder folder;
    const auto path = folder / "profile.sqlite";
    auto store = std::move(platform::SqliteStore::open(path).store);
    ASSERT_TRUE(store);
    // Keeps the test short: a write blocked by the lock gives up after 20 ms.
    store->setLockWait(std::chrono::milliseconds(20));
    // Taken before the second connection locks the file, as the state to compare with at the end.
    const std::string before = testing_files::readBytes(path);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Holds the lock throughout the setup. Nothing is written under it, so the rollback leaves the
    // file's bytes alone and a difference could come only from the store.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    platform::Random random{1};
    game::hangarSetup(*store, random);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_FALSE(store->saving());
    // The lock is gone by now, but saving has stopped, so these values come from memory and not
    // from the file.
    EXPECT_EQ(store->getInt("firstStart12"), 1);
    EXPECT_EQ(store->getInt("Ship0"), 1);
    // rfind with position 0 tests for a prefix; the number after it doesn't matter here.
    EXPECT_EQ(store->getText("Nickname").rfind("Player", 0), 0u);
    EXPECT_EQ(testing_files::readBytes(path), before);
}

}  // namespace
