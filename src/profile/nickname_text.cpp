#include "profile/nickname_text.h"

#include "platform/text/graphemes.h"
#include "platform/text/unicode_text.h"
#include "profile/profile_keys.h"

namespace game {
namespace {

// Decoded text with everything that draws nothing taken out.
std::u32string visibleCodePoints(std::string_view raw) {
    std::u32string out;
    for (char32_t c : platform::decodeUtf8Strict(raw)) {
        if (platform::isControl(c) || platform::isInvisible(c) || c == 0x2028 || c == 0x2029) continue;
        // A mark with nothing to sit on would join whatever comes before
        // the name wherever it is shown.
        if (out.empty() && platform::isCombiningMark(c)) continue;
        out.push_back(c);
    }
    return out;
}

// The longest run of whole characters within the code point limit.
std::u32string cutToLimit(std::u32string_view text) {
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = platform::graphemeEnd(text, end);
        if (next > kNicknameMaxCodePoints) break;
        end = next;
    }
    return std::u32string(text.substr(0, end));
}

bool hasVisibleCharacter(std::u32string_view text) {
    for (std::size_t i = 0; i < text.size(); i = platform::graphemeEnd(text, i)) {
        const char32_t base = text[i];
        if (!platform::isWhiteSpace(base) && !platform::isBlankLooking(base)) return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> cleanNickname(std::string_view raw) {
    const std::u32string text =
        cutToLimit(platform::capCombiningMarks(visibleCodePoints(raw), kNicknameMaxMarksPerCharacter));
    if (!hasVisibleCharacter(text)) return std::nullopt;
    return platform::encodeUtf8(text);
}

std::string nicknameAsShown(const platform::KeyValueStore& store) {
    return cleanNickname(store.getText(keys::Nickname)).value_or(std::string(kUnnamedNickname));
}

}  // namespace game
