/*
 * Checks the built-in nickname list, the splitter for comma-separated lists, and the random draw
 * that names bots. The list tests pin its size and the kinds of names it holds. The draw tests use
 * fixed seeds, so their statistical bounds give the same outcome on each run. They also check that
 * a player's name is avoided without disturbing the sequence of draws.
 */
#include "battle/nickname_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>

namespace {

using game::nicknameList;
using game::splitNicknames;

TEST(NicknameList, HoldsTwoHundredFortyTwoNonEmptyEntries) {
    const auto& names = nicknameList();
    ASSERT_EQ(names.size(), 242u);
    for (const auto& n : names) EXPECT_FALSE(n.empty());
    // Splitting gives one entry more than there are commas, so 241 commas must yield the 242
    // entries above, with none dropped or merged.
    EXPECT_EQ(std::count(game::nicknameListText().begin(), game::nicknameListText().end(), ','), 241);
}

TEST(NicknameList, TwentyFivePlayerNamesWithFourOrFiveDigits) {
    // regex_match must cover the whole entry, so a name with six digits or a suffix is not
    // counted.
    const std::regex playerForm("Player[0-9]{4,5}");
    int players = 0;
    for (const auto& n : nicknameList())
        if (std::regex_match(n, playerForm)) ++players;
    EXPECT_EQ(players, 25);
    // A bot's generated "Player#" name must not collide with the list's form.
    for (const auto& n : nicknameList()) EXPECT_NE(n.rfind("Player#", 0), 0u) << n;
}

TEST(NicknameList, KeepsTheEntryThatStartsWithASpace) {
    std::vector<std::string> padded;
    // front() needs a non-empty entry, which the first test establishes for the whole list.
    for (const auto& n : nicknameList())
        if (n.front() == ' ') padded.push_back(n);
    ASSERT_EQ(padded.size(), 1u);
    EXPECT_EQ(padded[0], " Ghost");
    for (const auto& n : nicknameList()) EXPECT_NE(n.back(), ' ') << '"' << n << '"';
}

// First UTF-8 lead bytes of a few scripts: the list must reach beyond Latin.
TEST(NicknameList, MixesAlphabetsCaseDigitsAndPunctuation) {
    auto any = [](auto pred) { return std::any_of(nicknameList().begin(), nicknameList().end(), pred); };
    // Looks at every byte of a name, not only the first. UTF-8 continuation bytes lie between 0x80
    // and 0xBF, so the values asked for below can only be lead bytes.
    auto hasPrefixByte = [&](unsigned char lead) {
        return any([lead](const std::string& n) {
            return std::any_of(n.begin(), n.end(), [lead](char c) { return static_cast<unsigned char>(c) == lead; });
        });
    };
    EXPECT_TRUE(hasPrefixByte(0xD0) || hasPrefixByte(0xD1)) << "Cyrillic";
    EXPECT_TRUE(hasPrefixByte(0xCE) || hasPrefixByte(0xCF)) << "Greek";
    EXPECT_TRUE(hasPrefixByte(0xD8) || hasPrefixByte(0xD9)) << "Arabic";
    EXPECT_TRUE(hasPrefixByte(0xE6) || hasPrefixByte(0xE9)) << "CJK";
    EXPECT_TRUE(hasPrefixByte(0xC3) || hasPrefixByte(0xC5)) << "Latin with diacritics";
    // The search starts at index 1, so the leading space of \" Ghost\" does not count as an inner
    // one.
    EXPECT_TRUE(any([](const std::string& n) { return n.find(' ', 1) != std::string::npos; })) << "inner space";
    // The cast matters because ispunct is undefined for negative values, which bytes of non-Latin
    // names become where char is signed.
    EXPECT_TRUE(any([](const std::string& n) { return std::ispunct(static_cast<unsigned char>(n[0])); }));
    auto isUpper = [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; };
    auto isLower = [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; };
    // Both cases must occur within one name; an all-capitals name beside an all-lowercase one is
    // not enough.
    EXPECT_TRUE(any([&](const std::string& n) {
        return std::any_of(n.begin(), n.end(), isUpper) && std::any_of(n.begin(), n.end(), isLower);
    }));
    EXPECT_TRUE(any([](const std::string& n) { return n.find_first_of("0123456789") != std::string::npos; }));
}

TEST(SplitNicknames, SplitsOnEveryCommaWithoutTrimming) {
    struct Case {
        const char* list;
        std::vector<std::string> want;
    };
    // An empty piece is kept wherever it falls: \"a,\" gives two entries, and the empty string
    // gives one empty entry rather than none.
    const Case cases[] = {
        {"Kraken", {"Kraken"}}, {" a , b", {" a ", " b"}}, {"a,,b", {"a", "", "b"}}, {"a,", {"a", ""}}, {"", {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitNicknames(c.list), c.want) << '"' << c.list << '"';
}

}  // namespace

namespace {

TEST(RandomNickname, FourInFiveFromTheListTheRestPlayerHashSixDigits) {
    platform::Random random(20240611);
    const std::set<std::string> listed(nicknameList().begin(), nicknameList().end());
    const std::regex generatedForm("Player#([0-9]{6})");
    constexpr int kDraws = 20000;
    int fromList = 0, generated = 0;
    // Both start beyond the opposite end of the six-digit range, so the first generated number
    // replaces each of them.
    long long lowest = 1'000'000, highest = 0;
    double sum = 0;
    std::set<std::string> drawnFromList;
    for (int i = 0; i < kDraws; ++i) {
        const std::string name = game::randomNickname(random);
        std::smatch m;
        // Names are sorted by where they came from: list entries first, then the generated form.
        // Anything else fails at once, and the sum check below then fails too.
        if (listed.count(name)) {
            ++fromList;
            drawnFromList.insert(name);
        } else if (std::regex_match(name, m, generatedForm)) {
            ++generated;
            const long long n = std::stoll(m[1]);
            lowest = std::min(lowest, n);
            highest = std::max(highest, n);
            sum += static_cast<double>(n);
        } else {
            ADD_FAILURE() << "unexpected name \"" << name << '"';
        }
    }
    // Binomial spread at this size is about 0.3 %; the bounds allow over 5 %.
    EXPECT_NEAR(static_cast<double>(fromList) / kDraws, 0.8, 0.02);
    EXPECT_EQ(fromList + generated, kDraws);
    EXPECT_GE(lowest, game::kGeneratedNumberMin);
    EXPECT_LT(highest, game::kGeneratedNumberEnd);
    // The mean of an even spread is the middle of its range, here 548259.5. With about 4000
    // generated numbers the mean strays by roughly 4000, so 20000 leaves about five times that.
    EXPECT_NEAR(sum / generated, (113111.0 + 983408.0) / 2, 20000.0);
    // About 66 draws per entry: every entry, the first, last and padded ones
    // included, must come up.
    EXPECT_EQ(drawnFromList, listed);
    EXPECT_TRUE(drawnFromList.count(" Ghost"));
}

TEST(RandomNickname, SameSeedSameNames) {
    // Two separate generators, so the names can agree only through the seed and not through shared
    // state.
    platform::Random a(7), b(7);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(game::randomNickname(a), game::randomNickname(b));
}

}  // namespace

namespace {

// A player named like a list entry, or like a generated name, never meets a
// bot of the same name, however many are drawn; other names still come up.
TEST(RandomNickname, NeverDrawsThePlayersOwnName) {
    const std::string taken[] = {"Kraken", " Ghost", "Tempest"};
    for (const std::string& player : taken) {
        platform::Random random(99);
        std::set<std::string> seen;
        for (int i = 0; i < 20000; ++i) {
            const std::string name = game::randomNickname(random, player);
            ASSERT_NE(name, player);
            seen.insert(name);
        }
        // A draw that dodged the player's name by falling back on a few fixed names would pass the
        // check above; more than 121 different names rules that out.
        EXPECT_GT(seen.size(), game::nicknameList().size() / 2) << player;
    }
}

// With no name taken the draws are those of before, so a seed plays the same match.
TEST(RandomNickname, AFreeNameLeavesTheDrawsAsTheyWere) {
    platform::Random a(5), b(5);
    // Comparing a long run matters: if the name check used up one extra random number, the two
    // generators would fall out of step and later names would differ.
    for (int i = 0; i < 200; ++i) EXPECT_EQ(game::randomNickname(a), game::randomNickname(b, "Nobody's Name"));
}

}  // namespace
