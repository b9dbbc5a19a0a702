// The analytics outbox kept whole as one text, as a browser keeps it: one
// write per change, its bounds, damage set aside, a storage that fails.
#include "platform/sdk/stored_outbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/store/fake_text_storage.h"
#include "support/case_names.h"

namespace {

using platform::AnalyticsParams;
using platform::OutboxEvent;
using platform::OutboxKind;
using platform::StoredOutbox;
using testing_files::FakeTextStorage;

constexpr char kName[] = "app.analytics";

// Each call reads the stored text anew, so the tests also use it to see what was really stored,
// apart from what an open outbox believes.
std::unique_ptr<StoredOutbox> openOutbox(FakeTextStorage& storage, int kept = 100,
                                         std::size_t maxBytes = StoredOutbox::kMaxBytes) {
    auto opened = StoredOutbox::open(storage, kName, kept, maxBytes);
    EXPECT_TRUE(opened.outbox) << opened.problem;
    return std::move(opened.outbox);
}

std::vector<std::string> names(const std::vector<OutboxEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.name);
    return out;
}

// One parameter of each type. The damage case that changes a character searches the stored text
// for "ice", so that value has to stay or be changed in both places.
const AnalyticsParams kLevel = {{"level_name", std::string("ice")}, {"level_count", 3}};

bool shipAll(long long, const std::vector<OutboxEvent>&) { return true; }

TEST(StoredOutbox, EachEventAndEachSendIsOneWriteAndAFailedOneKeepsNothingOfIt) {
    FakeTextStorage storage;
    auto outbox = openOutbox(storage);
    ASSERT_TRUE(outbox->add(OutboxKind::Event, "level_start", kLevel));
    // One write in total, so opening an outbox on an empty storage does not write by itself.
    EXPECT_EQ(storage.writesLanded, 1);
    const std::string before = storage.kept.at(kName);

    // No further write succeeds until this is set to -1, which lifts the limit.
    storage.writesLeft = 0;
    EXPECT_FALSE(outbox->add(OutboxKind::Event, "level_finish", kLevel));
    EXPECT_NE(outbox->lastError().find("keeping an event failed: the write failed"), std::string::npos)
        << outbox->lastError();
    EXPECT_EQ(storage.kept.at(kName), before);
    // The refused event must not linger in the open outbox either, or it would show up here and
    // vanish on the next start.
    EXPECT_EQ(names(outbox->events()), (std::vector<std::string>{"level_start"}));

    // Handed on but not marked: it waits, and goes again under the same id.
    std::vector<long long> shippedIds;
    const auto ship = [&](long long, const std::vector<OutboxEvent>& batch) {
        for (const auto& e : batch) shippedIds.push_back(e.id);
        return true;
    };
    // The sender accepts the batch, but the mark cannot be written, so the send as a whole reports
    // failure.
    EXPECT_FALSE(outbox->sendWaiting(ship));
    EXPECT_NE(outbox->lastError().find("marking the batch sent failed"), std::string::npos) << outbox->lastError();
    storage.writesLeft = -1;
    EXPECT_EQ(openOutbox(storage)->events().at(0).batch, 0);
    EXPECT_TRUE(outbox->sendWaiting(ship));
    ASSERT_EQ(shippedIds.size(), 2u);
    // The same event was handed over twice, once in each attempt; the unchanged id is what lets a
    // receiver recognise the repeat.
    EXPECT_EQ(shippedIds[0], shippedIds[1]);
    // 1 and not 2: the attempt that could not be marked did not use up a number.
    EXPECT_EQ(openOutbox(storage)->events().at(0).batch, 1);
}

TEST(StoredOutbox, StaysWithinItsBytesByDroppingOldSentEventsAndRefusesWhenOnlyWaitingOnesAreLeft) {
    FakeTextStorage storage;
    constexpr std::size_t kBound = 2000;
    // 1000 events would never fit into 2000 bytes, so the size is the limit that takes effect
    // here, not the count.
    auto outbox = openOutbox(storage, 1000, kBound);
    // Counts the events that were accepted, e0 onwards. The loop ends at the first refusal, which
    // must come because none of them has been sent and so none may be dropped.
    int added = 0;
    while (outbox->add(OutboxKind::Event, "e" + std::to_string(added), kLevel)) ++added;
    // Makes sure that the bound leaves room for several events, so that dropping one differs from
    // dropping them all.
    EXPECT_GT(added, 5);
    EXPECT_NE(outbox->lastError().find("the outbox is full: " + std::to_string(added) + " events wait to be sent"),
              std::string::npos)
        << outbox->lastError();
    // Nothing is removed by this, but the events now count as sent and may give way to new ones.
    ASSERT_TRUE(outbox->sendWaiting(shipAll));
    ASSERT_TRUE(outbox->add(OutboxKind::Event, "after", kLevel)) << outbox->lastError();
    EXPECT_LE(storage.kept.at(kName).size(), kBound);
    const auto kept = openOutbox(storage, 1000, kBound)->events();
    EXPECT_EQ(kept.back().name, "after");
    // If 20 events had fitted, e0 would go and "after" would come, leaving e1 to e19 and "after":
    // 20 again.
    EXPECT_EQ(kept.size(), static_cast<std::size_t>(added)) << "exactly the oldest sent one made room";
    EXPECT_EQ(kept.front().name, "e1");
}

TEST(StoredOutbox, TwoCopiesSharingTheStorageKeepEachOthersEvents) {
    FakeTextStorage storage;
    auto first = openOutbox(storage);
    // Opened while the storage is still empty. If the second copy wrote back only what it knew
    // from this moment, its first add would erase "from first", so each change has to start from
    // the text stored at that time.
    auto second = openOutbox(storage);
    first->add(OutboxKind::Event, "from first", {});
    second->add(OutboxKind::Progression, "progression", {{"status", std::string("start")}});
    first->add(OutboxKind::Event, "first again", {});
    EXPECT_EQ(names(openOutbox(storage)->events()),
              (std::vector<std::string>{"from first", "progression", "first again"}));
    // The second copy sends all three events, including the two that the first one added.
    ASSERT_TRUE(second->sendWaiting(shipAll));
    EXPECT_EQ(first->events().at(2).batch, 1) << "the other copy's send is seen";
}

TEST(StoredOutbox, AStoredOutboxChangedIntoDamageIsLeftAloneForTheSession) {
    FakeTextStorage storage;
    auto outbox = openOutbox(storage);
    outbox->add(OutboxKind::Event, "a", {});
    // Changed behind the back of the open outbox, as another program sharing the storage could do.
    storage.kept[kName] = "scribbled over";
    // An open outbox refuses to write over text it cannot read; setting damage aside happens only
    // in openOrRecoverStoredOutbox.
    EXPECT_FALSE(outbox->add(OutboxKind::Event, "b", {}));
    EXPECT_NE(outbox->lastError().find("cannot be read (its contents are not an analytics outbox at all)"),
              std::string::npos)
        << outbox->lastError();
    EXPECT_FALSE(outbox->sendWaiting(shipAll));
    EXPECT_EQ(storage.kept.at(kName), "scribbled over");
}

// ---- damage ----

std::string soundOutboxText() {
    // Produces a text with one sent and one waiting event, so the cases that damage it start from
    // contents of both sorts.
    FakeTextStorage storage;
    auto outbox = openOutbox(storage);
    outbox->add(OutboxKind::Event, "level_start", kLevel);
    outbox->sendWaiting(shipAll);
    outbox->add(OutboxKind::Event, "tutorial", {{"step_name", std::string("01_start_tutorial")}});
    return storage.kept.at(kName);
}

// Gives the body a correct header and checksum, so that these cases get past those checks and fail
// on what the body says.
std::string resealed(const std::string& body) { return platform::seal(StoredOutbox::kKind, body); }

struct DamageCase {
    const char* name;
    // A function, so the text is built when its test runs and not while the table is being set up.
    std::function<std::string()> stored;
    const char* reason;
};

// The resealed cases spell out the rules of the body. "next 3 0" gives the next id and the last
// batch number, so an event must have an id below 3, and higher than the one before it, and a
// batch no greater than 0. A parameter line belongs to the event above it, so it cannot come
// first.
const DamageCase kDamage[] = {
    {"Empty", [] { return std::string(); }, "it is empty"},
    {"AnotherProgramsData", [] { return std::string("[1,2,3]"); }, "its contents are not an analytics outbox at all"},
    {"NewerFormat",
     [] {
         // Sealed properly as format 2, so the number of the format is the reason for the refusal
         // and not a broken checksum.
         return platform::seal({"analytics-outbox", "an analytics outbox", 2}, "next 1 0\n");
     },
     "it is an analytics outbox of format 2"},
    {"CutShort",
     [] {
         const std::string t = soundOutboxText();
         return t.substr(0, t.size() / 2);
     },
     "it is cut short"},
    {"OneCharacterChanged",
     [] {
         std::string t = soundOutboxText();
         // The length stays the same, so nothing looks cut short and only the checksum can reveal
         // the change.
         t[t.find("ice")] = 'X';
         return t;
     },
     "its contents do not match their checksum"},
    {"NoCounters", [] { return resealed(""); }, "it is cut short"},
    {"BadCounters", [] { return resealed("next 0 0\n"); }, "line 2 is not the counters of an analytics outbox"},
    {"ParameterBeforeAnyEvent", [] { return resealed("next 3 0\np :k i 1\n"); },
     "line 3 is not an event of an analytics outbox"},
    {"IdsOutOfOrder", [] { return resealed("next 3 0\ne 2 event 0 :a\ne 1 event 0 :b\n"); },
     "line 4 is not an event of an analytics outbox"},
    {"IdPastTheCounter", [] { return resealed("next 3 0\ne 3 event 0 :a\n"); },
     "line 3 is not an event of an analytics outbox"},
    {"BatchNeverSent", [] { return resealed("next 3 1\ne 1 event 2 :a\n"); },
     "line 3 is not an event of an analytics outbox"},
    {"UnknownKind", [] { return resealed("next 3 0\ne 1 purchase 0 :a\n"); },
     "line 3 is not an event of an analytics outbox"},
    {"ParameterOfNoType", [] { return resealed("next 3 0\ne 1 event 0 :a\np :k f 1.5\n"); },
     "line 4 is not an event of an analytics outbox"},
    {"Huge", [] { return std::string(StoredOutbox::kMaxBytes + 1, 'x'); }, "it is larger than any analytics outbox"},
};

class DamagedStoredOutbox : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStoredOutbox, IsSetAsideExactlyAndAFreshOutboxStarts) {
    FakeTextStorage storage;
    const std::string damaged = GetParam().stored();
    storage.kept[kName] = damaged;
    auto opened =
        platform::openOrRecoverStoredOutbox(storage, kName, 100, std::chrono::system_clock::from_time_t(1735000000));
    ASSERT_TRUE(opened.outbox) << opened.error;
    EXPECT_NE(opened.notice.find(GetParam().reason), std::string::npos) << opened.notice;
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // notice begins.
    EXPECT_EQ(
        opened.notice.rfind("The analytics outbox in the test storage under \"app.analytics\" could not be read (", 0),
        0u)
        << opened.notice;
    EXPECT_NE(opened.notice.find("and a new one was started."), std::string::npos) << opened.notice;
    // The set-aside copy and the entry under kName, and nothing else. The loop takes whichever
    // name is not kName, so the test does not depend on how the copy is named.
    ASSERT_EQ(storage.kept.size(), 2u);
    for (const auto& [name, text] : storage.kept) {
        if (name != kName) {
            EXPECT_EQ(text, damaged) << "set aside byte for byte under " << name;
        }
    }
    EXPECT_TRUE(opened.outbox->events().empty());
    EXPECT_TRUE(opened.outbox->add(OutboxKind::Event, "fresh", {})) << opened.outbox->lastError();
    // Opening once more gives no notice, so the outbox left by the recovery is itself readable and
    // the damage is reported just once.
    EXPECT_TRUE(platform::openOrRecoverStoredOutbox(storage, kName, 100).notice.empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStoredOutbox, ::testing::ValuesIn(kDamage), test_names::byDescription);

TEST(DamagedStoredOutbox, ThatCannotBeSetAsideIsLeftAsItIsAndSaysSo) {
    FakeTextStorage storage;
    storage.kept[kName] = std::string(3000, 'x');
    // The damaged text takes 3000 of these 4000, so a second copy of it cannot fit.
    storage.quota = 4000;
    auto opened = platform::openOrRecoverStoredOutbox(storage, kName, 100);
    EXPECT_FALSE(opened.outbox);
    // No outbox is started in this case: a fresh one would have to replace the only copy of the
    // damaged text.
    EXPECT_EQ(storage.kept.size(), 1u);
    EXPECT_NE(opened.error.find("could not be set aside (the storage is full"), std::string::npos) << opened.error;
}

}  // namespace
