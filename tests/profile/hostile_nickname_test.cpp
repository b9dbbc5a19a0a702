// Generated hostile nicknames through the whole path a name takes: cleaning,
// the profile store and back, and the text layout that shows it. Every
// name comes out valid, visible, within the limit and unchanged by a second
// pass, or is refused; nothing crashes. BROADSIDE_HOSTILE_TEXT_COUNT sets
// how many (default 100,000; 10,000 in a debug build).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/render/text_fit.h"
#include "platform/store/memory_store.h"
#include "platform/store/profile_fixtures.h"
#include "platform/store/sqlite_store.h"
#include "platform/text/graphemes.h"
#include "platform/text/unicode_text.h"
#include "profile/nickname_text.h"
#include "support/hostile_text.h"

#if PLATFORM_HAS_WINDOW
#include "platform/render/sdl/ttf_text_rasterizer.h"
#endif

namespace {

// Text that is not a number, zero and negative values all fall through to the default, since atoi
// gives 0 for what it cannot parse. "250" gives 250 cases.
int count() {
    const char* v = std::getenv("BROADSIDE_HOSTILE_TEXT_COUNT");
    const int n = v ? std::atoi(v) : 0;
    if (n > 0) return n;
#ifdef NDEBUG
    return 100000;
#else
    return 10000;  // the sanitizer build is ten times slower
#endif
}

// What must hold of a cleaned name; empty when it all does.
std::string faultOf(const std::string& name) {
    // Validity is settled first, so the strict decoding below only meets well-formed bytes.
    if (!platform::isValidUtf8(name)) return "not valid UTF-8";
    const std::u32string cps = platform::decodeUtf8Strict(name);
    if (cps.empty() || cps.size() > game::kNicknameMaxCodePoints) return "length " + std::to_string(cps.size());
    bool visible = false;
    // Steps one whole character at a time, from i to end, so the mark count starts again at 0 for
    // each character and a flood on one letter cannot hide in an average.
    for (std::size_t i = 0; i < cps.size();) {
        const std::size_t end = platform::graphemeEnd(cps, i);
        std::size_t marks = 0;
        for (std::size_t k = i; k < end; ++k) {
            if (platform::isControl(cps[k]) || platform::isInvisible(cps[k])) return "holds an invisible character";
            marks += platform::isCombiningMark(cps[k]) ? 1 : 0;
        }
        if (marks > game::kNicknameMaxMarksPerCharacter) return "too many marks on one character";
        if (platform::isCombiningMark(cps[0])) return "starts with a mark";
        // Only the first code point of a character decides whether it shows. A space carrying an
        // accent therefore still counts as blank.
        visible = visible || (!platform::isWhiteSpace(cps[i]) && !platform::isBlankLooking(cps[i]));
        i = end;
    }
    if (!visible) return "nothing visible";
    // cleanNickname returns an optional, so a second pass that refuses the name compares unequal
    // too and is reported here.
    if (game::cleanNickname(name) != name) return "a second cleaning changes it";
    return "";
}

// Measures without a font, at 10 units per character, so a box of 160 units holds exactly 16
// characters on every machine.
float tenPerCharacter(const std::string& s) {
    return 10.0f * static_cast<float>(platform::countGraphemes(platform::decodeUtf8Strict(s)));
}

// The label the hangar shows: one line, inside 160 units.
std::string layoutFault(const std::string& text) {
    const auto lines = platform::displayLines(text);
    if (lines.empty() || lines.size() > platform::kMaxLines) return "line count";
    for (const auto& line : lines) {
        // Fitted and then measured with the same function, so any excess comes from the fitting
        // and not from two rulers that disagree.
        const std::string shown = platform::fitLine(line, 160, tenPerCharacter);
        if (!platform::isValidUtf8(shown)) return "layout not valid UTF-8";
        if (tenPerCharacter(shown) > 160) return "layout wider than its box";
    }
    return "";
}

TEST(HostileNicknames, AreCleanedStoredAndShownSafely) {
    // A constant seed keeps the case number in a failure message useful on the next run, as long
    // as the generator draws on nothing else.
    hostile_text::Generator generate(20261225);
    platform::MemoryStore store;
    const int n = count();
    int refused = 0, kept = 0, cut = 0;
    for (int i = 0; i < n; ++i) {
        const std::string raw = generate.next();
        // Layout is tried on the raw text as well, so it has to withstand input that cleaning
        // would refuse.
        ASSERT_EQ(layoutFault(raw), "") << "raw case " << i;
        const auto cleaned = game::cleanNickname(raw);
        if (!cleaned) {
            ++refused;
            continue;
        }
        ++kept;
        // Adds 1 when the raw text of a kept name was over the limit, whether the cut or dropped
        // characters made it shorter.
        cut += platform::decodeUtf8Strict(raw).size() > game::kNicknameMaxCodePoints;
        ASSERT_EQ(faultOf(*cleaned), "") << "case " << i;
        store.setText("Nickname", *cleaned);
        ASSERT_EQ(store.getText("Nickname"), *cleaned);
        ASSERT_EQ(layoutFault(*cleaned), "") << "case " << i;
        // A name that fits is shown whole.
        const auto lines = platform::displayLines(*cleaned);
        // Must hold before lines[0] is read below.
        ASSERT_EQ(lines.size(), 1u) << "case " << i;
        // Sixteen characters measure exactly 160 and still fit, hence <= and not <.
        if (tenPerCharacter(*cleaned) <= 160) {
            ASSERT_EQ(platform::fitLine(lines[0], 160, tenPerCharacter), *cleaned);
        }
    }
    // The mix must exercise both outcomes and the cut, or it proves little.
    EXPECT_GT(refused, n / 50);
    EXPECT_GT(kept, n / 2);
    EXPECT_GT(cut, n / 10);
    std::printf("hostile nicknames: %d generated, %d kept, %d refused, %d cut\n", n, kept, refused, cut);
}

TEST(HostileNicknames, SurviveARoundTripThroughTheProfileFile) {
    testing_files::TempFolder folder;
    auto opened = platform::SqliteStore::open(folder / "p.sqlite");
    ASSERT_TRUE(opened.store) << opened.problem;
    hostile_text::Generator generate(7);
    // Refused names use up a try but not one of the 100 stores. The bound on i ends the loop even
    // if nearly every name were refused.
    for (int i = 0, stored = 0; stored < 100 && i < 100000; ++i) {
        const auto cleaned = game::cleanNickname(generate.next());
        if (!cleaned) continue;
        ++stored;
        opened.store->setText("Nickname", *cleaned);
        // A second store opened on the same path has to find the name in the file, so nothing held
        // only by the writing store can satisfy the check.
        auto reopened = platform::SqliteStore::open(folder / "p.sqlite");
        ASSERT_TRUE(reopened.store) << reopened.problem;
        const std::string back = reopened.store->getText("Nickname");
        ASSERT_EQ(back, *cleaned) << "case " << i;
        ASSERT_EQ(game::cleanNickname(back), back);
    }
}

#if PLATFORM_HAS_WINDOW
TEST(HostileNicknames, DrawInsideTheirBox) {
    platform::TtfTextRasterizer fonts;
    std::string error;
    // Without a usable font there is nothing to measure, so the test is skipped and not failed.
    if (!fonts.open(error)) GTEST_SKIP() << error;
    platform::TextStyle style;
    style.pixelSize = 28;
    style.maxWidth = 220;
    style.maxHeight = 40;
    hostile_text::Generator generate(99);
    // 100,000 cases give 500 drawings; 10,000 would give 50 and are raised to 200.
    const int n = std::max(200, count() / 200);
    for (int i = 0; i < n; ++i) {
        const std::string raw = generate.next();
        // Draws each name as typed and as cleaned. A refused name becomes an empty string and is
        // passed over.
        for (const std::string& text : {raw, game::cleanNickname(raw).value_or("")}) {
            if (text.empty()) continue;
            const platform::RenderedText t = fonts.render(text, style);
            ASSERT_LE(t.picture.width, style.maxWidth) << "case " << i;
            // Width is held exactly, while height may run 8 over, to 48 here.
            ASSERT_LE(t.picture.height, style.maxHeight + 8) << "case " << i;
        }
    }
}
#endif

}  // namespace
