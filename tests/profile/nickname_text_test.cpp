/*
 * Pins down how typed bytes become a nickname that can be stored, or are refused with nullopt. The
 * table of cases feeds one parameterised test, which compares the result and cleans each accepted
 * name a second time. The remaining tests cover a very long input and the name as shown, which is
 * cleaned again when it is read from the store and falls back to "Player" when nothing visible is
 * left.
 */
#include "profile/nickname_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/store/memory_store.h"
#include "platform/text/unicode_text.h"

namespace {

using game::cleanNickname;

// The name must be unique in the table and use only letters, digits and underscores, because
// GoogleTest accepts nothing else in a parameter's name.
struct CleanCase {
    const char* name;  // readable description, used as the test's name
    std::string raw;
    std::optional<std::string> cleaned;  // nullopt: refused
};

// Repeats whole strings and not bytes, so characters of several bytes stay intact. A count of 0
// gives an empty string.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// These strings must stay above kCases. Objects at namespace scope in one file are constructed in
// the order they are written, and the table's rows are built from them.
const std::string kAcute = "\xCC\x81";             // U+0301, combining
const std::string kDiaeresis = "\xCC\x88";         // U+0308, combining
const std::string kRlo = "\xE2\x80\xAE";           // U+202E right-to-left override
const std::string kLri = "\xE2\x81\xA6";           // U+2066 left-to-right isolate
const std::string kRlm = "\xE2\x80\x8F";           // U+200F right-to-left mark
const std::string kZwsp = "\xE2\x80\x8B";          // U+200B zero-width space
const std::string kZwj = "\xE2\x80\x8D";           // U+200D zero-width joiner
const std::string kBom = "\xEF\xBB\xBF";           // U+FEFF
const std::string kNbsp = "\xC2\xA0";              // U+00A0
const std::string kIdeoSpace = "\xE3\x80\x80";     // U+3000
const std::string kEmSpace = "\xE2\x80\x83";       // U+2003
// Unicode does not class this one or the Braille blank as white space, though both look empty, so
// a test for white space alone would accept them as names.
const std::string kHangulFiller = "\xE3\x85\xA4";  // U+3164
const std::string kBrailleBlank = "\xE2\xA0\x80";  // U+2800
const std::string kAnchor = "\xE2\x9A\x93";        // U+2693, 3 bytes
// Tells a limit in code points from a limit in bytes: sixteen of these are 64 bytes and are still
// kept whole.
const std::string kShip = "\xF0\x9F\x9A\xA2";      // U+1F6A2, 4 bytes
const std::string kFfd = "\xEF\xBF\xBD";           // U+FFFD
const std::string kE = "e";

// Order matters: invisible characters go first, then marks are capped at 4 per letter, then the
// cut falls, then visibility is judged. So sixteen spaces before "Late" are refused, and "Z" with
// 10,000 accents still keeps its "ed". Five letters with 6 marks each become 5 code points apiece;
// three make 15 and a fourth would pass 16, so three remain. Literals are split after a hex escape
// because following letters such as "ab" would be read as part of it. The row with an inner NUL
// passes its length, or the string would end there.
const CleanCase kCases[] = {
    // Plain names and the hidden codes pass through exactly as typed.
    {"plain_name", "Player40000", "Player40000"},
    {"code_word", "8193", "8193"},
    {"code_clear", "8193clear", "8193clear"},
    {"code_lvl", "8193lvl", "8193lvl"},
    {"code_attack", "8193attack", "8193attack"},
    {"code_hulls", "8193hulls", "8193hulls"},
    {"inner_spaces_kept", "Le Grand Bleu", "Le Grand Bleu"},
    {"one_space_around_kept", " Ahab ", " Ahab "},
    {"cyrillic", "\xD0\x9A\xD0\xB0\xD0\xBF\xD0\xB8\xD1\x82\xD0\xB0\xD0\xBD",
     "\xD0\x9A\xD0\xB0\xD0\xBF\xD0\xB8\xD1\x82\xD0\xB0\xD0\xBD"},
    {"four_byte_character", "Sail" + kShip, "Sail" + kShip},
    // Nothing visible: refused.
    {"empty", "", std::nullopt},
    {"one_space", " ", std::nullopt},
    {"sixteen_spaces", std::string(16, ' '), std::nullopt},
    {"forty_spaces", std::string(40, ' '), std::nullopt},
    {"no_break_and_ideographic_spaces", kNbsp + kIdeoSpace + kEmSpace, std::nullopt},
    {"tabs_and_newlines", "\t\n\r\v\f", std::nullopt},
    {"only_zero_width", kZwsp + kZwj + kBom, std::nullopt},
    {"only_direction_controls", kRlo + kLri + kRlm, std::nullopt},
    {"hangul_fillers", kHangulFiller + kHangulFiller, std::nullopt},
    {"braille_blank", kBrailleBlank + kBrailleBlank, std::nullopt},
    {"accent_on_a_space", " " + kAcute, std::nullopt},
    {"only_combining_marks", kAcute + kAcute + kDiaeresis, std::nullopt},
    {"only_nul_bytes", std::string(3, '\0'), std::nullopt},
    {"spaces_up_to_the_cut", std::string(16, ' ') + "Late", std::nullopt},
    // Invisible and steering characters are dropped, the rest kept.
    {"nul_inside", std::string("Ah\0ab", 5), "Ahab"},
    {"controls_inside",
     "A\x01h\x1B[31ma\x7F"
     "b",
     "Ah[31mab"},
    {"c1_control",
     "Ah\xC2\x9B"
     "ab",
     "Ahab"},
    {"newline_inside", "Ah\nab", "Ahab"},
    {"line_separator",
     "Ah\xE2\x80\xA8"
     "ab",
     "Ahab"},
    {"right_to_left_override", "Ahab" + kRlo + "gnp.exe", "Ahabgnp.exe"},
    {"isolates_and_marks", kLri + "Ahab" + kRlm, "Ahab"},
    {"zero_width_inside", "A" + kZwsp + "h" + kZwj + "a" + kBom + "b", "Ahab"},
    {"soft_hyphen",
     "Ah\xC2\xAD"
     "ab",
     "Ahab"},
    {"private_use",
     "Ah\xEE\x80\x80"
     "ab",
     "Ahab"},
    {"noncharacter",
     "Ah\xEF\xBF\xBF"
     "ab",
     "Ahab"},
    {"leading_mark_dropped", kAcute + "Ahab", "Ahab"},
    {"accent_kept_on_its_letter", "Ren" + kE + kAcute, "Ren" + kE + kAcute},
    // Broken UTF-8: each broken sequence becomes one U+FFFD.
    {"stray_continuation",
     "A\x80"
     "b",
     "A" + kFfd + "b"},
    {"overlong_slash",
     "A\xC0\xAF"
     "b",
     "A" + kFfd + kFfd + "b"},
    {"overlong_nul",
     "A\xC0\x80"
     "b",
     "A" + kFfd + kFfd + "b"},
    {"overlong_three_bytes",
     "A\xE0\x80\xAF"
     "b",
     "A" + kFfd + kFfd + kFfd + "b"},
    {"surrogate",
     "A\xED\xA0\x80"
     "b",
     "A" + kFfd + kFfd + kFfd + "b"},
    {"past_the_last_code_point",
     "A\xF4\x90\x80\x80"
     "b",
     "A" + kFfd + kFfd + kFfd + kFfd + "b"},
    {"cut_sequence_at_end", "Ahab\xF0\x9F\x9A", "Ahab" + kFfd},
    {"cut_sequence_inside",
     "Ah\xE2\x9A"
     "ab",
     "Ah" + kFfd + "ab"},
    {"invalid_lead_byte",
     "Ah\xFF"
     "ab",
     "Ah" + kFfd + "ab"},
    // The cut: 16 code points, never inside a character.
    {"exactly_sixteen", std::string(16, 'x'), std::string(16, 'x')},
    {"seventeen_cut", std::string(17, 'x'), std::string(16, 'x')},
    {"long_name_cut", repeat("Ahab", 100), repeat("Ahab", 4)},
    {"four_byte_characters_cut", repeat(kShip, 20), repeat(kShip, 16)},
    {"three_byte_characters_cut", repeat(kAnchor, 17), repeat(kAnchor, 16)},
    {"accent_not_parted_at_the_cut", std::string(15, 'x') + kE + kAcute, std::string(15, 'x')},
    {"accent_fits_before_the_cut", std::string(14, 'x') + kE + kAcute + "y", std::string(14, 'x') + kE + kAcute},
    {"flag_not_split", std::string(15, 'x') + "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", std::string(15, 'x')},
    {"dropped_characters_do_not_count", repeat("a" + kZwsp, 16) + "b", repeat("a", 16)},
    // A flood of marks keeps the first few on each letter.
    {"mark_flood_capped", "Z" + repeat(kAcute, 10000) + "ed", "Z" + repeat(kAcute, 4) + "ed"},
    {"four_marks_kept", "Z" + repeat(kDiaeresis, 4), "Z" + repeat(kDiaeresis, 4)},
    {"marks_on_every_letter", repeat("a" + repeat(kAcute, 6), 5), repeat("a" + repeat(kAcute, 4), 3)},
};

// Carries no state; it only ties the row type to the suite.
class CleanNickname : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleanNickname, GivesTheStoredNameOrRefuses) {
    const CleanCase& c = GetParam();
    const std::optional<std::string> cleaned = cleanNickname(c.raw);
    // Compares optionals, so a refusal matches only nullopt and never an empty string.
    EXPECT_EQ(cleaned, c.cleaned);
    if (cleaned) {
        EXPECT_TRUE(platform::isValidUtf8(*cleaned));
        // nicknameAsShown cleans a stored name again, so a result that changed on the second pass
        // would be shown differently from what was stored.
        EXPECT_EQ(cleanNickname(*cleaned), cleaned) << "a second cleaning changes nothing";
    }
}

// The lambda puts the row's name in place of GoogleTest's running number, so a failure reads
// Cases/CleanNickname.GivesTheStoredNameOrRefuses/plain_name.
INSTANTIATE_TEST_SUITE_P(Cases, CleanNickname, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CleanCase>& info) { return std::string(info.param.name); });

TEST(CleanNicknameLimits, AMegabyteOfTextIsCutQuickly) {
    // 1 << 20 is 1,048,576 characters, of which 16 remain.
    const std::string huge(1 << 20, 'W');
    EXPECT_EQ(cleanNickname(huge), std::string(game::kNicknameMaxCodePoints, 'W'));
}

}  // namespace

namespace {

TEST(NicknameAsShown, IsTheCleanedStoredNameOrPlayer) {
    platform::MemoryStore store;
    EXPECT_EQ(game::nicknameAsShown(store), "Player") << "never written";
    store.setText("Nickname", "Player40000");
    EXPECT_EQ(game::nicknameAsShown(store), "Player40000");
    // Written to the store uncleaned, so the reading side has to do the work. The override is
    // dropped, the other 44 characters are cut to 16, and after "Ahab" there is room for 12 of the
    // 40.
    store.setText("Nickname",
                  "\xE2\x80\xAE"
                  "Ahab" +
                      std::string(40, 'b'));
    EXPECT_EQ(game::nicknameAsShown(store), "Ahab" + std::string(12, 'b'));
    // The tab is dropped and both spaces are blank, so cleaning refuses the name and the fallback
    // is shown.
    store.setText("Nickname", "\t \xE3\x80\x80");
    EXPECT_EQ(game::nicknameAsShown(store), "Player");
}

}  // namespace
