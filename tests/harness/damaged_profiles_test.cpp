// Damaged profiles: a generated set of damaged files (zeros, truncations,
// random bytes, bit flips, foreign databases, newer versions, stray
// journals) in the place of a played profile that has a last-good copy.
// Every one must open without a crash; a file not read as a profile is kept
// byte for byte, the player is told, and the progress comes back from the
// copy; one that still reads as a profile gives values the checked reader
// keeps in range.
#include <gtest/gtest.h>

#include <iostream>
#include <random>

#include "harness/harness_counts.h"
#include "platform/store/profile_file.h"
#include "platform/store/profile_fixtures.h"
#include "profile/profile_keys.h"
#include "profile/profile_values.h"

namespace {

namespace fs = std::filesystem;
using testing_files::readBytes;
using testing_files::writeBytes;

// Count is not a kind of damage but the number of kinds, used to take them in turn, so it must
// stay last.
enum class Damage { Zeros, ZeroPage, Truncated, RandomBytes, BitFlips, Foreign, Newer, StrayJournal, Count };

const char* damageName(Damage d) {
    // Indexed by the enum's value, so the names must keep the order of Damage. Count has no name
    // and must not be passed in.
    static const char* kNames[] = {"zeros",     "a page of zeros",    "cut short",       "random bytes",
                                   "bit flips", "a foreign database", "a newer version", "a stray journal"};
    return kNames[static_cast<int>(d)];
}

// A played profile: the keys the game keeps, with progress worth restoring.
std::string playedProfile(const fs::path& scratch) {
    testing_files::writeProfile(scratch, 300);
    // The gold of 4321 and the level count of 57 are what the test looks for after a restore, so a
    // fresh profile cannot pass for a restored one.
    testing_files::runSql(scratch,
                          "INSERT INTO entries VALUES ('Gold', 4321, NULL), ('Ship3', 1, NULL), "
                          "('CurShips', 3, NULL), ('level_count', 57, NULL);");
    return readBytes(scratch);
}

// Most kinds change a copy of the good bytes and write it at the end. Foreign and Newer return
// early, because SQLite itself writes their files and the final write would undo that.
void damage(Damage kind, const fs::path& path, const std::string& good, std::mt19937& random) {
    // Gives 0 to n - 1. n must be at least 1, since n - 1 would wrap around at zero.
    auto any = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    std::string bytes = good;
    switch (kind) {
        case Damage::Zeros:
            // About one file in three is empty instead of full of zeros.
            bytes.assign(any(3) == 0 ? 0 : good.size(), '\0');
            break;
        case Damage::ZeroPage: {
            // The division drops any remainder, so the chosen page lies wholly inside the file.
            // Page 0 carries the SQLite header, so this damage can hit either the header or the
            // content behind it.
            const std::size_t page = any(good.size() / 4096);
            std::fill(bytes.begin() + static_cast<long>(page * 4096),
                      bytes.begin() + static_cast<long>(page * 4096 + 4096), '\0');
            break;
        }
        case Damage::Truncated:
            bytes.resize(any(good.size()));
            break;
        case Damage::RandomBytes:
            bytes.resize(any(3) == 0 ? good.size() : 1 + any(20000));
            for (char& c : bytes) c = static_cast<char>(any(256));
            break;
        case Damage::BitFlips:
            // One to eight flips. Two may hit the same bit and cancel out, which is fine, because
            // a file that still reads as a profile is an accepted outcome.
            for (std::size_t n = 1 + any(8); n > 0; --n) bytes[any(bytes.size())] ^= static_cast<char>(1 << any(8));
            break;
        case Damage::Foreign:
            testing_files::runSql(path, "CREATE TABLE t" + std::to_string(any(1000)) + " (a, b);");
            return;
        case Damage::Newer:
            writeBytes(path, good);
            // Gives a version from 2 to 1001 on a file that is otherwise a good profile.
            testing_files::runSql(path, "PRAGMA user_version = " + std::to_string(2 + any(1000)) + ";");
            return;
        case Damage::StrayJournal: {
            // SQLite looks for a rollback journal under this name beside the database. It gets 512
            // to 8703 random bytes, and in about half the cases the profile itself is cut short as
            // well.
            std::string journal(512 + any(8192), '\0');
            for (char& c : journal) c = static_cast<char>(any(256));
            writeBytes(path.string() + "-journal", journal);
            if (any(2) == 0) bytes.resize(any(good.size()));
            break;
        }
        case Damage::Count:
            break;
    }
    writeBytes(path, bytes);
}

TEST(DamagedProfiles, NoneCrashesEveryOneIsKeptToldAndRestored) {
    const int files = testing_harness::caseCount("BROADSIDE_DAMAGED_FILES", 100);
    testing_files::TempFolder base;
    const std::string good = playedProfile(base / "played.sqlite");
    std::mt19937 random(4242);
    int setAside = 0, restored = 0, stillAProfile = 0;
    for (int n = 0; n < files; ++n) {
        // The kinds take turns, so the default 100 files give each of the 8 kinds 12 or 13 files.
        const auto kind = static_cast<Damage>(n % static_cast<int>(Damage::Count));
        testing_files::TempFolder folder;
        const fs::path path = folder / "profile.sqlite";
        writeBytes(platform::lastGoodPath(path), good);
        if (kind == Damage::Foreign) fs::remove(path);
        damage(kind, path, good, random);
        // Read before the open, which may move the file aside and put another in its place.
        const std::string damagedBytes = readBytes(path);
        platform::GameProfile profile = platform::openOrRecoverProfile(path);
        ASSERT_TRUE(profile.store) << damageName(kind) << " #" << n << ": " << profile.error;
        const platform::KeyValueStore& store = *profile.store;
        // An empty path means the file was still read as a profile. Bit flips may have changed its
        // values, so only their ranges can be checked, not the numbers themselves.
        if (profile.setAsidePath.empty()) {
            ++stillAProfile;
            EXPECT_EQ(profile.notice, "");
            const int hull = game::selectedHull(store);
            EXPECT_GE(hull, 0);
            EXPECT_LT(hull, game::kHullCount);
            EXPECT_GE(game::checkedGold(store), 0);
            EXPECT_GE(game::checkedLevelCount(store), 0);
            continue;
        }
        ++setAside;
        EXPECT_EQ(readBytes(profile.setAsidePath), damagedBytes) << damageName(kind) << " #" << n;
        EXPECT_NE(profile.notice.find(profile.setAsidePath.string()), std::string::npos) << profile.notice;
        EXPECT_TRUE(profile.restored) << damageName(kind) << " #" << n << ": " << profile.notice;
        if (profile.restored) ++restored;
        EXPECT_EQ(store.getInt("Gold"), 4321) << damageName(kind) << " #" << n;
        EXPECT_EQ(store.getInt("level_count"), 57) << damageName(kind) << " #" << n;
    }
    // The closing "0 crashes" is fixed text: a crash would end the process before this line is
    // reached.
    std::cout << "damaged profiles: " << files << " files; " << setAside << " set aside byte for byte, " << restored
              << " of them restored from the last-good copy; " << stillAProfile
              << " still read as a profile (values checked); 0 crashes\n";
}

}  // namespace
