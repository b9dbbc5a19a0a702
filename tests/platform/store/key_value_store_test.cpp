// What every store back-end must agree on; the game relies on these exactly.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "platform/store/fake_text_storage.h"
#include "platform/store/memory_store.h"
#include "platform/store/profile_fixtures.h"
#include "platform/store/sealed_text_store.h"
#include "platform/store/sqlite_store.h"

namespace {

using platform::KeyValueStore;

struct MemoryBackend {
    std::unique_ptr<KeyValueStore> make() { return std::make_unique<platform::MemoryStore>(); }
};

// Created is expected because the folder is new for each test; another status would mean the store
// did not start from nothing.
struct SqliteBackend {
    testing_files::TempFolder folder;
    std::unique_ptr<KeyValueStore> make() {
        auto opened = platform::SqliteStore::open(folder / "profile.sqlite");
        EXPECT_EQ(opened.status, platform::SqliteStore::Status::Created) << opened.problem;
        return std::move(opened.store);
    }
};

// Runs each test body once per back-end, on a store made for that test alone. Tests reach the
// store as this->owned because the base class depends on the template parameter.
template <typename Backend>
class KeyValueStoreTest : public ::testing::Test {
protected:
    // Must stay declared before owned: the initializer of owned calls backend.make(), and members
    // are destroyed in reverse, so the store goes before the folder or storage it was opened on.
    Backend backend;
    std::unique_ptr<KeyValueStore> owned = backend.make();
};

// The profile kept whole as one text, as a browser keeps it.
struct SealedTextBackend {
    testing_files::FakeTextStorage storage;
    std::unique_ptr<KeyValueStore> make() {
        auto opened = platform::SealedTextStore::open(storage, "profile");
        EXPECT_EQ(opened.status, platform::SealedTextStore::Status::Created) << opened.problem;
        return std::move(opened.store);
    }
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend, SealedTextBackend>;
// A back-end joins these tests by having a make() that returns an empty store and by being listed
// in Backends.
TYPED_TEST_SUITE(KeyValueStoreTest, Backends);

TYPED_TEST(KeyValueStoreTest, MissingKeysReadAsZeroAndEmpty) {
    EXPECT_EQ(this->owned->getInt("Gold"), 0);
    EXPECT_EQ(this->owned->getText("Nickname"), "");
    EXPECT_TRUE(this->owned->entries().empty());
}

// Near misses are read as well as the keys themselves: "CurShip" is a prefix of "CurShips", "Gold"
// differs from "gold" in case, and "Ship" is what remains of the six-byte key when it is cut at
// its NUL.
TYPED_TEST(KeyValueStoreTest, KeysAreComparedExactlyIncludingCase) {
    auto& store = *this->owned;
    store.setInt("CurShips", 4);
    store.setInt("gold", 7);
    store.setInt(std::string("Ship\0x", 6), 9);  // bytes after a NUL still count
    EXPECT_EQ(store.getInt("CurShip"), 0);
    EXPECT_EQ(store.getInt("CurShips"), 4);
    EXPECT_EQ(store.getInt("Gold"), 0);
    EXPECT_EQ(store.getInt("gold"), 7);
    EXPECT_EQ(store.getInt("Ship"), 0);
    EXPECT_EQ(store.getInt(std::string("Ship\0x", 6)), 9);
}

// A key holds one value of one type. After setInt its text reads as empty, after setText its
// integer reads as 0, and entries() shows one entry, not one per type.
TYPED_TEST(KeyValueStoreTest, AWriteOfEitherTypeReplacesTheKey) {
    auto& store = *this->owned;
    store.setText("k", "text");
    store.setInt("k", 5);
    EXPECT_EQ(store.getInt("k"), 5);
    EXPECT_EQ(store.getText("k"), "");
    store.setText("k", "again");
    EXPECT_EQ(store.getInt("k"), 0);
    EXPECT_EQ(store.getText("k"), "again");
    const auto entries = store.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].isText);
    EXPECT_EQ(entries[0].textValue, "again");
}

TYPED_TEST(KeyValueStoreTest, ValuesRoundTripAtTheirLimits) {
    auto& store = *this->owned;
    // Five bytes by explicit length: a, NUL, b, 0xff and a newline. Without the length the string
    // would end at the NUL.
    const std::string binary("a\0b\xff\n", 5);
    store.setInt("max", INT_MAX);
    store.setInt("min", INT_MIN);
    store.setInt("zero", 0);
    store.setText("empty", "");
    store.setText("unicode", "Капитан 船長");
    store.setText("binary", binary);
    store.setInt("", 3);  // even an empty key is a key
    EXPECT_EQ(store.getInt("max"), INT_MAX);
    EXPECT_EQ(store.getInt("min"), INT_MIN);
    EXPECT_EQ(store.getText("unicode"), "Капитан 船長");
    EXPECT_EQ(store.getText("binary"), binary);
    EXPECT_EQ(store.getInt(""), 3);
    // A written zero or empty text is present, unlike a missing key.
    EXPECT_EQ(store.entries().size(), 7u);
}

// Byte order puts capitals before small letters, so keys written as b, B, a, A come back as A, B,
// a, b. The second write to "a" changes its 1 to 10 and adds no entry.
TYPED_TEST(KeyValueStoreTest, EntriesListEveryKeyInByteOrderWithItsType) {
    auto& store = *this->owned;
    store.setInt("b", 2);
    store.setText("B", "two");
    store.setInt("a", 1);
    store.setInt("A", -1);
    store.setInt("a", 10);
    const auto entries = store.entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].key, "A");
    EXPECT_EQ(entries[1].key, "B");
    EXPECT_TRUE(entries[1].isText);
    EXPECT_EQ(entries[1].textValue, "two");
    EXPECT_EQ(entries[2].key, "a");
    EXPECT_FALSE(entries[2].isText);
    EXPECT_EQ(entries[2].intValue, 10);
    EXPECT_EQ(entries[3].key, "b");
}

TYPED_TEST(KeyValueStoreTest, AGroupLandsWholeAndItsReadsSeeItsOwnWrites) {
    auto& store = *this->owned;
    store.setInt("Gold", 500);
    // Starts at a value the group cannot produce, so the check below also shows that the callback
    // ran to its end. Inside the group 500 - 300 must already read back as 200.
    int seenInside = -1;
    const bool landed = store.writeGroup([&] {
        store.setInt("Gold", store.getInt("Gold") - 300);
        store.setInt("Ship1", 1);
        store.writeGroup([&] { store.setInt("CurShips", 1); });  // joins the outer group
        store.setText("Nickname", "Buyer");
        seenInside = store.getInt("Gold");
    });
    EXPECT_TRUE(landed);
    EXPECT_EQ(seenInside, 200);
    EXPECT_EQ(store.getInt("Gold"), 200);
    EXPECT_EQ(store.getInt("Ship1"), 1);
    EXPECT_EQ(store.getInt("CurShips"), 1);
    EXPECT_EQ(store.getText("Nickname"), "Buyer");
    EXPECT_TRUE(store.writeGroup([] {}));  // an empty group lands trivially
}

// A group cut short keeps nothing of itself: the purchase either happened
// whole or not at all, never a hull without its price.
TEST(MemoryStoreGroups, AWriteFailingInsideAGroupRollsBackTheWholeGroup) {
    platform::MemoryStore store;
    store.setInt("Gold", 500);
    store.setInt("Ship1", 0);
    // Lets one more write land: Ship1 becomes 1, then the write of Gold fails. The rollback has to
    // undo the write that did land, so Ship1 reads 0 again and Gold 500.
    store.failWritesAfter(1);
    const bool landed = store.writeGroup([&] {
        store.setInt("Ship1", 1);
        store.setInt("Gold", 200);
    });
    EXPECT_FALSE(landed);
    EXPECT_EQ(store.getInt("Gold"), 500);
    EXPECT_EQ(store.getInt("Ship1"), 0);
    // Lifts the simulated failure, so the next group shows that the store still works after a
    // rollback.
    store.failWritesAfter(-1);
    EXPECT_TRUE(store.writeGroup([&] { store.setInt("Gold", 200); }));
    EXPECT_EQ(store.getInt("Gold"), 200);
}

}  // namespace
