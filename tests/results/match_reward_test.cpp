// A match's gold is owed from the moment it ends until it is paid, and the
// payment clears what is owed in the same group: never lost, never twice.
#include "results/match_reward.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/store/memory_store.h"
#include "profile/profile_keys.h"
#include "results/reward_amounts.h"

namespace game {
namespace {

TEST(MatchReward, TheResultAndWhatItOwesLandTogetherOrNotAtAll) {
    platform::MemoryStore store;
    // The old values are neither 0 nor the new 3 and 5, so a rollback can be told from a write
    // that landed and from an emptied store.
    store.setInt(keys::place, 7);
    store.setInt(keys::kills, 1);
    store.failWritesAfter(2);  // the amount due would be the one lost
    recordMatchResult(store, 3, 5);
    EXPECT_EQ(store.getInt(keys::place), 7);
    EXPECT_EQ(store.getInt(keys::kills), 1);
    EXPECT_EQ(store.getInt(keys::RewardDue), 0);

    // The same call with no failure set shows that all three values do land.
    platform::MemoryStore fresh;
    recordMatchResult(fresh, 3, 5);
    EXPECT_EQ(fresh.getInt(keys::place), 3);
    EXPECT_EQ(fresh.getInt(keys::kills), 5);
    EXPECT_EQ(fresh.getInt(keys::RewardDue), baseReward(3));
}

TEST(MatchReward, PaysWhatIsDueOnceHoweverOftenItIsAskedTo) {
    platform::MemoryStore store;
    store.setInt(keys::Gold, 40);
    recordMatchResult(store, 2, 0);
    // The return value is the gold after paying. The second call finds 0 due and returns the same
    // total, so asking again is harmless.
    EXPECT_EQ(payRewardDue(store), 40 + baseReward(2));
    EXPECT_EQ(payRewardDue(store), 40 + baseReward(2));
    EXPECT_EQ(store.getInt(keys::Gold), 40 + baseReward(2));
    EXPECT_EQ(store.getInt(keys::RewardDue), 0);
}

TEST(MatchReward, APaymentThatFailsHalfWayLeavesTheGoldStillDue) {
    platform::MemoryStore store;
    store.setInt(keys::Gold, 10);
    recordMatchResult(store, 1, 0);
    store.failWritesAfter(1);  // the gold lands, clearing what is owed fails
    payRewardDue(store);
    EXPECT_EQ(store.getInt(keys::Gold), 10) << "rolled back with the clearing";
    EXPECT_EQ(store.getInt(keys::RewardDue), baseReward(1));
    // Lifts the failure. The amount is still due, so the next call pays it in full and the one
    // after adds nothing.
    store.failWritesAfter(-1);
    EXPECT_EQ(payRewardDue(store), 10 + baseReward(1));
    EXPECT_EQ(payRewardDue(store), 10 + baseReward(1));
}

TEST(MatchReward, AnAmountThatCannotBeReadIsNeitherPaidNorCleared) {
    platform::MemoryStore store;
    store.setInt(keys::Gold, 10);
    recordMatchResult(store, 1, 0);
    // Writes still work here, so a failed read taken for "nothing due" could go on to clear the
    // debt and lose the gold. Reads are restored before the checks because those use the same
    // store.
    store.failReads(true);
    payRewardDue(store);
    store.failReads(false);
    EXPECT_EQ(store.getInt(keys::Gold), 10);
    EXPECT_EQ(store.getInt(keys::RewardDue), baseReward(1));
}

// The amount paid is the stored one held between 0 and the reward for first place: -500 pays 0, 95
// pays 95 and 100,000 pays baseReward(1).
struct DueCase {
    const char* what;
    int stored;
    int paid;
};

TEST(MatchReward, AHandEditedAmountPaysNoMoreThanAWinAndNeverTakesGold) {
    const DueCase cases[] = {
        {"a place's amount", 95, 95},
        {"nothing due", 0, 0},
        {"negative", -500, 0},
        {"the integer floor", INT_MIN, 0},
        {"more than a win", 100000, baseReward(1)},
        {"the integer limit", INT_MAX, baseReward(1)},
    };
    for (const DueCase& c : cases) {
        SCOPED_TRACE(c.what);
        platform::MemoryStore store;
        store.setInt(keys::Gold, 1000);
        // Set directly, without recordMatchResult, so the limits have to be applied when paying.
        store.setInt(keys::RewardDue, c.stored);
        EXPECT_EQ(payRewardDue(store), 1000 + c.paid);
        // Cleared even when the amount was out of range, so a bad value cannot pay again on the
        // next call.
        EXPECT_EQ(store.getInt(keys::RewardDue), 0);
    }
}

}  // namespace
}  // namespace game
