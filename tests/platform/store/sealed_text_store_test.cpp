// The profile kept whole as one sealed text, as a browser keeps it: what
// reaches the storage, one write per group, damage set aside, a full storage.
#include "platform/store/sealed_text_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "platform/store/fake_text_storage.h"
#include "platform/store/sealed_text.h"
#include "support/case_names.h"

namespace {

using platform::SealedTextStore;
using testing_files::FakeTextStorage;
using namespace std::chrono_literals;

// The recovery tests spell this name out inside the messages they expect, so changing it here
// means changing those strings too.
constexpr char kName[] = "app.profile";

// Opens a store that looks at the storage again on each read, so a test can change the storage
// behind its back and see the effect at once. The store keeps working on the storage it was given,
// which must therefore outlive it; the tests declare the storage first for that reason.
std::unique_ptr<SealedTextStore> openStore(FakeTextStorage& storage,
                                           std::size_t maxBytes = SealedTextStore::kMaxBytes) {
    auto opened = SealedTextStore::open(storage, kName, maxBytes);
    EXPECT_TRUE(opened.store) << opened.problem;
    // EXPECT_TRUE records a failure but lets the function go on, so a store that did not open
    // still has to be tested for null here.
    if (opened.store) opened.store->setRecheckInterval(0ms);
    return std::move(opened.store);
}

// A stored profile of a few keys, as the game would have left it.
std::string soundProfileText() {
    FakeTextStorage storage;
    auto store = openStore(storage);
    // One group makes the three values land in a single write. The storage is local to this
    // function, so the caller gets a copy of the text and may damage it freely.
    store->writeGroup([&] {
        store->setInt("Gold", 1200);
        store->setText("Nickname", "Captain Ada");
        store->setInt("Ship0", 1);
    });
    return storage.kept.at(kName);
}

// The text's body with one line changed, sealed again so that only the
// changed line is wrong.
std::string resealedWith(const std::string& line) {
    return platform::seal(SealedTextStore::kKind, "i :Gold 1200\n" + line + "\n");
}

TEST(SealedTextStore, EverythingWrittenIsReadBackByTheNextStart) {
    FakeTextStorage storage;
    // The length is given because a plain C string would end at the NUL after the a. Nine bytes
    // are the eight written here plus the literal's closing NUL. The line break, space, percent
    // sign and colon are characters the stored format itself uses.
    const std::string binary("a\0b\xff\n %:", 9);
    {
        auto store = openStore(storage);
        store->setInt("max", INT_MAX);
        store->setInt("min", INT_MIN);
        store->setText("unicode", "Капитан 船長 قبطان");
        store->setText("binary", binary);
        // An empty key and, on the next line, an empty value must both survive, so neither may be
        // taken for something absent.
        store->setText("", "empty key");
        store->setText(std::string("key with\nbreak", 14), "");
        // A key holds one value of one type. The text written next replaces this number, so the
        // eight writes leave seven entries, and reading Gold as a number then gives 0.
        store->setInt("Gold", 5);
        store->setText("Gold", "now a text");
    }
    auto again = openStore(storage);
    EXPECT_EQ(again->getInt("max"), INT_MAX);
    EXPECT_EQ(again->getInt("min"), INT_MIN);
    EXPECT_EQ(again->getText("unicode"), "Капитан 船長 قبطان");
    EXPECT_EQ(again->getText("binary"), binary);
    EXPECT_EQ(again->getText(""), "empty key");
    EXPECT_EQ(again->entries().size(), 7u);
    EXPECT_EQ(again->getInt("Gold"), 0) << "the key's last write made it a text";
    EXPECT_EQ(again->getText("Gold"), "now a text");
    // Bytes such as 0xff and the Cyrillic, Chinese and Arabic letters must have been escaped: only
    // line breaks and 0x20 to 0x7e may reach the storage.
    for (const char c : storage.kept.at(kName)) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(c == '\n' || (byte >= 0x20 && byte < 0x7f)) << "the stored text is plain ASCII";
    }
}

TEST(SealedTextStore, EachGroupAndEachLoneWriteIsOneStorageWriteAndNoChangeIsNone) {
    FakeTextStorage storage;
    auto store = openStore(storage);
    store->setInt("Gold", 1);
    // The count is 1 after the first value, which also shows that opening an empty storage wrote
    // nothing.
    EXPECT_EQ(storage.writesLanded, 1);
    EXPECT_TRUE(store->writeGroup([&] {
        for (int i = 0; i < 20; ++i) store->setInt("Ship" + std::to_string(i), i);
        // A group inside a group joins the outer one: twenty numbers and this text land together
        // when the outer group ends, taking the count from 1 to 2.
        store->writeGroup([&] { store->setText("Nickname", "x"); });
    }));
    EXPECT_EQ(storage.writesLanded, 2);
    // Gold is already 1, so nothing differs from what is kept and the storage is left alone. The
    // empty group below still counts as a success, because nothing failed to land.
    store->setInt("Gold", 1);
    EXPECT_TRUE(store->writeGroup([] {}));
    EXPECT_EQ(storage.writesLanded, 2) << "writing what is already kept writes nothing";
    EXPECT_EQ(store->addInt("Gold", 10), 11);
    EXPECT_EQ(storage.writesLanded, 3);
}

// A group whose write does not land leaves the stored profile exactly as it
// was: a purchase is either kept whole or not at all, whenever the tab dies.
TEST(SealedTextStore, AGroupThatCannotLandLeavesTheStoredProfileAsItWas) {
    FakeTextStorage storage;
    auto store = openStore(storage);
    store->writeGroup([&] {
        store->setInt("Gold", 500);
        store->setInt("Ship1", 0);
    });
    const std::string before = storage.kept.at(kName);
    std::vector<std::string> told;
    store->onStoppedSaving([&](const std::string& problem) { told.push_back(problem); });
    // From here every write is refused. The starting profile had to land before this, and the
    // reopening at the end still works because it only reads.
    storage.writesLeft = 0;
    // The group's body runs to its end even though the write will fail: memory goes from 500 to
    // 200 while the stored text keeps 500. Only the returned value tells the caller that the
    // purchase was not kept.
    const bool landed = store->writeGroup([&] {
        store->setInt("Ship1", 1);
        store->setInt("Gold", store->getInt("Gold") - 300);
    });
    EXPECT_FALSE(landed);
    EXPECT_EQ(storage.kept.at(kName), before);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("saving the profile failed: the write failed"), std::string::npos) << told[0];
    EXPECT_EQ(store->getInt("Gold"), 200) << "the session plays on with what it did";

    auto reopened = openStore(storage);
    EXPECT_EQ(reopened->getInt("Gold"), 500);
    EXPECT_EQ(reopened->getInt("Ship1"), 0);
}

// A full storage is said, once, and never taken for a save: the store stops
// saving and leaves the last sound profile where it is.
TEST(SealedTextStore, AFullStorageStopsSavingAndIsNeverReportedAsSaved) {
    FakeTextStorage storage;
    auto store = openStore(storage);
    store->setInt("Gold", 700);
    const std::string before = storage.kept.at(kName);
    std::vector<std::string> told;
    store->onStoppedSaving([&](const std::string& problem) { told.push_back(problem); });
    // Leaves about forty bytes to spare, while the nickname alone needs 500, so the next write
    // cannot fit.
    storage.quota = before.size() + 40;

    store->setText("Nickname", std::string(500, 'n'));
    EXPECT_FALSE(store->saving());
    EXPECT_NE(store->problem().find("the storage is full"), std::string::npos) << store->problem();
    // After the stop, writes are still applied in memory but report failure: false for a group, no
    // value for an add. Neither calls the callback again.
    EXPECT_FALSE(store->writeGroup([&] { store->setInt("Gold", 1); }));
    EXPECT_EQ(store->addInt("Gold", 5), std::nullopt);
    EXPECT_EQ(told.size(), 1u) << "said once";

    // There is room again, so a write would land if it were tried. The store must not try: the
    // stop lasts for the whole session, and Gold becomes 2 in memory only.
    storage.quota = SIZE_MAX;
    const int landedBefore = storage.writesLanded;
    store->setInt("Gold", 2);
    EXPECT_EQ(storage.writesLanded, landedBefore) << "a store that stopped saving never writes again";
    EXPECT_EQ(storage.kept.at(kName), before);
    EXPECT_EQ(store->getInt("Gold"), 2);
}

TEST(SealedTextStore, AProfileThatWouldOutgrowWhatIsReadBackIsNotWritten) {
    FakeTextStorage storage;
    // The same limit governs writing and opening. A text of 1000 letters saved under a limit of
    // 600 would be refused at the next start, so the store stops saving instead and the smaller
    // profile stays readable.
    auto store = openStore(storage, 600);
    store->setInt("Gold", 1);
    const std::string before = storage.kept.at(kName);
    store->setText("Nickname", std::string(1000, 'w'));
    EXPECT_FALSE(store->saving());
    EXPECT_NE(store->problem().find("more than the 600 it may hold"), std::string::npos) << store->problem();
    EXPECT_EQ(storage.kept.at(kName), before);
    EXPECT_TRUE(SealedTextStore::open(storage, kName, 600).store) << "what is stored still opens";
}

// Two tabs share one storage: a group starts from what the other saved.
TEST(SealedTextStore, AGroupStartsFromWhatAnotherCopySavedSinceAndReadsCatchUp) {
    FakeTextStorage storage;
    auto first = openStore(storage);
    auto second = openStore(storage);
    first->setInt("Gold", 100);
    EXPECT_EQ(second->getInt("Gold"), 100);
    EXPECT_EQ(second->addInt("Gold", 50), 150);
    // The second copy has just made it 150, so this group must begin from 150 and reach 175.
    // Beginning from the 100 that the first copy wrote itself would give 125 and lose the other
    // tab's 50.
    EXPECT_TRUE(first->writeGroup([&] { first->setInt("Gold", first->getInt("Gold") + 25); }));
    EXPECT_EQ(openStore(storage)->getInt("Gold"), 175) << "no one's gold was lost";

    EXPECT_EQ(second->getInt("Gold"), 175);
    // The read just above has looked at the storage, so with an hour between looks the next read
    // answers from memory and misses the 1 written by the other copy.
    second->setRecheckInterval(1h);
    first->setInt("Gold", 1);
    EXPECT_EQ(second->getInt("Gold"), 175) << "between looks a read trusts its copy";
}

TEST(SealedTextStore, AStoredProfileChangedIntoDamageStopsSavingAndIsNeverOverwritten) {
    FakeTextStorage storage;
    auto store = openStore(storage);
    store->setInt("Gold", 100);
    storage.kept[kName] = "garbage from another script";
    // This read is what discovers the damage. It still answers with the 100 held in memory, and it
    // also ends saving, so the later write of 5 cannot replace the foreign text.
    EXPECT_EQ(store->getInt("Gold"), 100);
    EXPECT_FALSE(store->saving());
    EXPECT_NE(store->problem().find("not a profile at all"), std::string::npos) << store->problem();
    store->setInt("Gold", 5);
    EXPECT_EQ(storage.kept.at(kName), "garbage from another script");
}

TEST(SealedTextStore, AProfileTakenAwayMidSessionIsWrittenWholeAgainAtTheNextWrite) {
    FakeTextStorage storage;
    auto store = openStore(storage);
    store->writeGroup([&] {
        store->setInt("Gold", 100);
        store->setInt("Ship2", 1);
    });
    // A missing text is not treated as damage: the values in memory stay and saving goes on. The
    // next write changes only Ship3, yet it stores the whole profile, so Gold and Ship2 come back
    // with it.
    storage.kept.clear();
    EXPECT_EQ(store->getInt("Gold"), 100);
    store->setInt("Ship3", 1);
    auto reopened = openStore(storage);
    EXPECT_EQ(reopened->getInt("Gold"), 100);
    EXPECT_EQ(reopened->getInt("Ship2"), 1);
    EXPECT_EQ(reopened->getInt("Ship3"), 1);
}

// ---- damage ----

struct DamageCase {
    const char* name;
    // A function, not a ready string, so the text is built while its test runs. The table is
    // filled before any test starts, too early for the store and the checks that soundProfileText
    // uses.
    std::function<std::string()> stored;
    const char* reason;  // what the player is told is wrong
};

// The first cases spoil the text as a whole. Those made with resealedWith carry a correct
// checksum, so they reach the checks on single entries.
const DamageCase kDamage[] = {
    {"Empty", [] { return std::string(); }, "it is empty"},
    {"AnotherProgramsData", [] { return std::string(R"({"volume": 3})"); }, "its contents are not a profile at all"},
    {"OtherKindOfSealedText",
     [] {
         // The body is a good profile entry and the seal is intact; only the kind differs. A
         // sealed text of another kind must not be read as a profile.
         return platform::seal({"other-kind", "a list", 1}, "i :Gold 3\n");
     },
     "its contents are not a profile at all"},
    {"LettersOutsideAscii", [] { return "é" + soundProfileText(); }, "its contents are not a profile at all"},
    {"NewerFormat",
     [] {
         // Differs from a readable profile in the format number alone. The reason names both
         // formats, so the player does not take a newer profile for a broken one.
         return platform::seal({"key-value-profile", "a profile", 2}, "i :Gold 3\n");
     },
     "it is a profile of format 2, and this game reads format 1"},
    {"CutShort",
     [] {
         const std::string t = soundProfileText();
         return t.substr(0, t.size() - 9);
     },
     "it is cut short"},
    {"CheckLineLost",
     [] {
         const std::string t = soundProfileText();
         // Every entry is still whole here and only the closing line is gone. The entries alone
         // must not be accepted, since nothing would show whether more had followed.
         return t.substr(0, t.rfind("check"));
     },
     "it is cut short"},
    {"OneCharacterChanged",
     [] {
         std::string t = soundProfileText();
         // Turns 1200 into 9200, still a well-formed number of the same length, so the checksum
         // alone can tell that it changed.
         t[t.find("1200")] = '9';
         return t;
     },
     "its contents do not match their checksum"},
    {"UnknownType", [] { return resealedWith("f :Speed 1.5"); }, "line 3 is not an entry of a profile"},
    {"NumberPastThirtyTwoBits", [] { return resealedWith("i :Gold2 99999999999"); },
     "line 3 holds a number that is not a whole number of 32 bits"},
    {"NumberWithLetters", [] { return resealedWith("i :Gold2 12abc"); },
     "line 3 holds a number that is not a whole number of 32 bits"},
    {"BrokenEscape", [] { return resealedWith("t :Nickname :Ada%G1"); },
     "line 3 holds a text that is not written as a profile writes one"},
    {"KeyWithoutMark", [] { return resealedWith("i Gold2 3"); },
     "line 3 holds a key that is not written as a profile writes one"},
    {"KeyGivenTwice", [] { return resealedWith("t :Gold :rich"); },
     "line 3 holds a key already given on an earlier line"},
    {"Huge", [] { return std::string(SealedTextStore::kMaxBytes + 1, 'x'); }, "it is larger than any profile"},
};

// The table's tests run as Kinds/DamagedStoredProfile, so the plain tests below can use the same
// name without this fixture. Those have no parameter to ask for.
class DamagedStoredProfile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStoredProfile, IsSetAsideExactlyThePlayerIsToldAndPlayGoesOnFresh) {
    FakeTextStorage storage;
    const std::string damaged = GetParam().stored();
    storage.kept[kName] = damaged;
    const auto now = std::chrono::system_clock::from_time_t(1735000000);

    // Recovery copies the damaged text under a new name, then writes a fresh profile under the old
    // one. The result carries the store, the copy's name and the notice for the player.
    platform::StoredProfile profile = platform::openOrRecoverStoredProfile(storage, kName, now);
    ASSERT_TRUE(profile.store) << profile.error;
    ASSERT_FALSE(profile.setAsideName.empty());
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // name begins with this prefix.
    EXPECT_EQ(profile.setAsideName.rfind(std::string(kName) + ".damaged-", 0), 0u) << profile.setAsideName;
    EXPECT_EQ(storage.kept.at(profile.setAsideName), damaged) << "kept byte for byte";
    EXPECT_EQ(
        profile.notice.rfind("Your saved profile in the test storage under \"app.profile\" could not be read (", 0), 0u)
        << profile.notice;
    EXPECT_NE(profile.notice.find(GetParam().reason), std::string::npos) << profile.notice;
    EXPECT_NE(profile.notice.find("It was kept, unchanged, as \"" + profile.setAsideName +
                                  "\", and a new profile was started."),
              std::string::npos)
        << profile.notice;

    EXPECT_TRUE(profile.store->entries().empty());
    profile.store->setInt("Gold", 10);
    EXPECT_TRUE(profile.store->saving()) << profile.store->problem();
    // A second start must find the fresh profile sound, with no notice. The count of two kept
    // texts then shows that no further copy was made.
    platform::StoredProfile next = platform::openOrRecoverStoredProfile(storage, kName, now);
    ASSERT_TRUE(next.store);
    EXPECT_TRUE(next.notice.empty()) << "the next start finds a sound profile: " << next.notice;
    EXPECT_EQ(next.store->getInt("Gold"), 10);
    EXPECT_EQ(storage.kept.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStoredProfile, ::testing::ValuesIn(kDamage), test_names::byDescription);

TEST(DamagedStoredProfile, ASecondDamageTheSameSecondGetsItsOwnName) {
    FakeTextStorage storage;
    const auto now = std::chrono::system_clock::from_time_t(1735000000);
    storage.kept[kName] = "first damage";
    const std::string first = platform::openOrRecoverStoredProfile(storage, kName, now).setAsideName;
    storage.kept[kName] = "second damage";
    const std::string second = platform::openOrRecoverStoredProfile(storage, kName, now).setAsideName;
    // Both recoveries get the same time and would choose the same name. The suffix keeps the
    // second copy from replacing the first.
    EXPECT_EQ(second, first + "-2");
    EXPECT_EQ(storage.kept.at(first), "first damage");
    EXPECT_EQ(storage.kept.at(second), "second damage");
}

// No room to set the damage aside: nothing is changed and the game is told
// why, so it plays without saving instead of writing over the only copy.
TEST(DamagedStoredProfile, ThatCannotBeSetAsideIsLeftAsItIsAndSaysSo) {
    FakeTextStorage storage;
    storage.kept[kName] = std::string(3000, 'x');
    // The damaged text takes 3000 of the 4000 bytes, so a second copy of 3000 cannot fit.
    storage.quota = 4000;
    platform::StoredProfile profile = platform::openOrRecoverStoredProfile(storage, kName);
    EXPECT_FALSE(profile.store);
    EXPECT_EQ(storage.kept.size(), 1u);
    EXPECT_EQ(storage.kept.at(kName), std::string(3000, 'x'));
    EXPECT_NE(
        profile.error.find("the profile in the test storage under \"app.profile\" cannot be read (its contents are "
                           "not a profile at all) and could not be set aside (the storage is full"),
        std::string::npos)
        << profile.error;
    EXPECT_NE(profile.error.find("so it was left as it is"), std::string::npos) << profile.error;
}

TEST(DamagedStoredProfile, WhoseReplacementCannotBeWrittenLeavesNoCopyBehind) {
    FakeTextStorage storage;
    storage.kept[kName] = "damage";
    storage.writesLeft = 1;  // the copy lands, the fresh profile does not
    platform::StoredProfile profile = platform::openOrRecoverStoredProfile(storage, kName);
    EXPECT_FALSE(profile.store);
    // The copy that landed is taken back when the fresh profile fails, so a failed recovery leaves
    // the storage as it found it and repeated starts do not pile up copies.
    EXPECT_EQ(storage.kept.size(), 1u);
    EXPECT_EQ(storage.kept.at(kName), "damage");
    EXPECT_NE(profile.error.find("its replacement could not be put in its place"), std::string::npos) << profile.error;
}

TEST(SealedTextStore, AStorageThatCannotBeReadIsReportedAndNothingIsWritten) {
    FakeTextStorage storage;
    // A failed read says nothing about the contents, so it must count neither as damage nor as an
    // empty storage. Either mistake would lead to a write.
    storage.readsFail = true;
    platform::StoredProfile profile = platform::openOrRecoverStoredProfile(storage, kName);
    EXPECT_FALSE(profile.store);
    EXPECT_EQ(
        profile.error,
        "cannot use the profile in the test storage under \"app.profile\": the storage is switched off (simulated)");
    EXPECT_EQ(storage.writesLanded, 0);
}

TEST(SealedTextStore, AFailedLookMidSessionStopsSavingInsteadOfWritingOnIt) {
    FakeTextStorage storage;
    auto store = openStore(storage);
    store->setInt("Gold", 3);
    storage.readsFail = true;
    // A group looks at the storage before it writes, and here that look fails. Writing anyway
    // could cover something another copy saved, so the stored 3 must not become 4.
    EXPECT_FALSE(store->writeGroup([&] { store->setInt("Gold", store->getInt("Gold") + 1); }));
    EXPECT_NE(store->problem().find("reading the stored profile failed"), std::string::npos) << store->problem();
    storage.readsFail = false;
    EXPECT_EQ(openStore(storage)->getInt("Gold"), 3);
}

// ---- the sealed text ----

TEST(SealedText, TokensKeepEveryByteAndRefuseWhatTheyNeverWrite) {
    std::string every;
    for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
    const std::string token = platform::escapeToken(every);
    EXPECT_EQ(token.find(' '), std::string::npos);
    EXPECT_EQ(platform::unescapeToken(token), every);
    // In order: no mark at all, a missing colon, an escape with no digits, with one digit, with a
    // digit that is not hexadecimal, then a bare space and bare bytes outside ASCII.
    for (const char* bad : {"", "plain", ":%", ":%4", ":%4g", ":a b", ":\xc3\xa9"})
        EXPECT_EQ(platform::unescapeToken(bad), std::nullopt) << bad;
}

TEST(SealedText, WholeNumbersAreOnlyThoseToStringWrites) {
    for (const char* good : {"0", "-1", "2147483647", "-2147483648", "42"})
        EXPECT_EQ(platform::parseWholeNumber(good), std::stoi(good)) << good;
    // Each number has one accepted spelling. std::stoi would take -0, 007 and +5, but
    // std::to_string never writes them; 2147483648 is one past the largest int.
    for (const char* bad : {"", "-", "-0", "007", "+5", "2147483648", " 5", "5 ", "1e3", "0x10"})
        EXPECT_EQ(platform::parseWholeNumber(bad), std::nullopt) << bad;
}

}  // namespace
