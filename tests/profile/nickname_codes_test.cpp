/*
 * Applies codes typed as a nickname to an in-memory profile and checks both the reported effect
 * and the stored values. A code is the configured word, alone or followed by a suffix, and only
 * the whole text counts as a match. Most tests pass their own word, so they do not depend on the
 * one built in. The last test joins the codes to the hangar setup, which takes a granted flag away
 * again.
 */
#include "profile/nickname_codes.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/core/random.h"
#include "platform/store/memory_store.h"
#include "profile/hangar_setup.h"

namespace {

using game::NicknameCodeEffect;

// The defaulted comparison covers all four values, so a code that also touches a value it should
// leave alone fails its row. The order of the fields must match the order in read and in the
// table.
struct Profile {
    int gold, exp, bigDamage, bigShips;
    bool operator==(const Profile&) const = default;
};

// A key that was never written reads as 0, which is why the tests need to set only Gold.
Profile read(const platform::KeyValueStore& store) {
    return {store.getInt("Gold"), store.getInt("Exp"), store.getInt("BigDamage"), store.getInt("BigShips")};
}

// For example "8193" adds 999,999 to the starting 100 and leaves 1,000,099, while the clear code
// ignores the 100 and leaves 500.
struct CodeCase {
    const char* entered;
    NicknameCodeEffect effect;
    Profile after;  // from Gold 100 and all flags 0
};

TEST(NicknameCodes, EachCodeHasItsEffectAndNothingElseDoes) {
    const CodeCase cases[] = {
        {"8193", NicknameCodeEffect::GoldAdded, {1000099, 0, 0, 0}},
        {"8193clear", NicknameCodeEffect::GoldReset, {500, 0, 0, 0}},
        {"8193lvl", NicknameCodeEffect::Exp, {100, 1, 0, 0}},
        {"8193attack", NicknameCodeEffect::BigDamage, {100, 0, 1, 0}},
        {"8193hulls", NicknameCodeEffect::BigShips, {100, 0, 0, 1}},
        // Only exact matches count.
        {"8193 ", NicknameCodeEffect::None, {100, 0, 0, 0}},
        {" 8193", NicknameCodeEffect::None, {100, 0, 0, 0}},
        {"8193Clear", NicknameCodeEffect::None, {100, 0, 0, 0}},
        {"81930", NicknameCodeEffect::None, {100, 0, 0, 0}},
        {"819", NicknameCodeEffect::None, {100, 0, 0, 0}},
        {"8193hullsx", NicknameCodeEffect::None, {100, 0, 0, 0}},
        {"clear", NicknameCodeEffect::None, {100, 0, 0, 0}},
        {"", NicknameCodeEffect::None, {100, 0, 0, 0}},
        {"Player40000", NicknameCodeEffect::None, {100, 0, 0, 0}},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(std::string("entered \"") + c.entered + "\"");
        // A new store for each row keeps the gold and flags of one code out of the next.
        platform::MemoryStore store;
        store.setInt("Gold", 100);
        const NicknameCodeEffect effect = game::applyNicknameCode(store, c.entered, {"8193"});
        EXPECT_EQ(effect, c.effect);
        EXPECT_EQ(read(store), c.after);
        // Ties changesGold to the balance itself: it must be true for exactly those rows whose
        // gold is no longer 100.
        EXPECT_EQ(game::changesGold(effect), c.after.gold != 100);
        EXPECT_EQ(store.getText("Nickname"), "") << "storing the nickname is the hangar's job";
    }
}

TEST(NicknameCodes, TheBuiltInWordIsTheDefault) {
    platform::MemoryStore store;
    EXPECT_EQ(game::NicknameCodeSettings{}.word, BROADSIDE_NICKNAME_CODE_WORD);
    // The settings are left out here, so the default argument supplies the word.
    EXPECT_EQ(game::applyNicknameCode(store, std::string(BROADSIDE_NICKNAME_CODE_WORD) + "lvl"),
              NicknameCodeEffect::Exp);
}

TEST(NicknameCodes, GoldCodeRepeatsAndClearLeavesExactlyFiveHundred) {
    platform::MemoryStore store;
    game::applyNicknameCode(store, "8193", {"8193"});
    game::applyNicknameCode(store, "8193", {"8193"});
    EXPECT_EQ(store.getInt("Gold"), 1999998);
    game::applyNicknameCode(store, "8193clear", {"8193"});
    EXPECT_EQ(store.getInt("Gold"), 500);
}

TEST(NicknameCodes, RepeatedGoldNeverWrapsRound) {
    platform::MemoryStore store;
    // Only 5 below the limit, so the first addition of 999,999 must already stop at INT_MAX and
    // the next two must leave it there.
    store.setInt("Gold", INT_MAX - 5);
    for (int i = 0; i < 3; ++i) game::applyNicknameCode(store, "8193", {"8193"});
    EXPECT_EQ(store.getInt("Gold"), INT_MAX);
}

TEST(NicknameCodes, AnotherWordReplacesTheBuiltInOne) {
    platform::MemoryStore store;
    EXPECT_EQ(game::applyNicknameCode(store, "8193", {"kraken"}), NicknameCodeEffect::None);
    EXPECT_EQ(game::applyNicknameCode(store, "krakenhulls", {"kraken"}), NicknameCodeEffect::BigShips);
    EXPECT_EQ(store.getInt("BigShips"), 1);
}

TEST(NicknameCodes, AnEmptyWordSwitchesEveryCodeOff) {
    // With an empty word, word plus suffix would be just "clear" or "lvl", and the bare word would
    // match an empty name. Each of these must give nothing.
    for (const char* entered : {"", "clear", "lvl", "attack", "hulls", "8193", "8193clear"}) {
        platform::MemoryStore store;
        store.setInt("Gold", 100);
        EXPECT_EQ(game::applyNicknameCode(store, entered, {""}), NicknameCodeEffect::None) << entered;
        EXPECT_EQ(read(store), (Profile{100, 0, 0, 0})) << entered;
    }
}

TEST(NicknameCodes, AFlagLastsOnlyUntilTheNextHangarVisit) {
    platform::MemoryStore store;
    platform::Random random(7);
    game::hangarSetup(store, random);
    game::applyNicknameCode(store, "8193hulls", {"8193"});
    EXPECT_EQ(store.getInt("BigShips"), 1);
    // The first setup ran before the code was entered; this second one is the next visit and puts
    // the flag back to 0.
    game::hangarSetup(store, random);
    EXPECT_EQ(store.getInt("BigShips"), 0);
}

}  // namespace
