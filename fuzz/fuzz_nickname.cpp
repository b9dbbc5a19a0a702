// Any bytes as a typed nickname and as a label on screen: the cleaned name
// is valid, visible, short and stable; the label fits its box.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/render/text_fit.h"
#include "platform/text/graphemes.h"
#include "platform/text/printable_text.h"
#include "platform/text/unicode_text.h"
#include "profile/nickname_text.h"

namespace {

// Measures text for fitLine as a flat 10 units per grapheme, so no font is needed and a combined
// character counts once: three graphemes give 30.
float tenPerCharacter(const std::string& s) {
    return 10.0f * static_cast<float>(platform::countGraphemes(platform::decodeUtf8Strict(s)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    if (const auto name = game::cleanNickname(raw)) {
        FUZZ_CHECK(platform::isValidUtf8(*name));
        const std::u32string cps = platform::decodeUtf8Strict(*name);
        FUZZ_CHECK(!cps.empty() && cps.size() <= game::kNicknameMaxCodePoints);
        for (char32_t c : cps) FUZZ_CHECK(!platform::isControl(c) && !platform::isInvisible(c));
        // Compares two optionals, so a second cleaning that refuses the name breaks the property
        // just as one that alters it does.
        FUZZ_CHECK(game::cleanNickname(*name) == name);
    }
    for (const auto& line : platform::displayLines(raw)) {
        // At 10 units a grapheme, a width of 120 leaves room for 12 graphemes, whatever their byte
        // length.
        const std::string shown = platform::fitLine(line, 120, tenPerCharacter);
        FUZZ_CHECK(platform::isValidUtf8(shown));
        FUZZ_CHECK(tenPerCharacter(shown) <= 120);
    }
    const std::string quoted = platform::quoted(raw);
    FUZZ_CHECK(platform::isValidUtf8(quoted));
    // Without the cast, bytes of multi-byte UTF-8 would be negative where char is signed and fail
    // the check.
    for (char c : quoted) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20);
    return 0;
}
