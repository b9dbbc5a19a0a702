#pragma once
// Reading UTF-8 strictly and telling characters apart by what they do on
// screen: marks that combine with the character before, white space, and
// invisible characters that only steer layout. Text from outside (names,
// files) is hostile: nothing here trusts a byte.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

struct Utf8Step {
    char32_t codePoint = kReplacementCharacter;
    std::size_t length = 1;  // bytes read; at least 1
    bool valid = false;
};

// Decodes the character at `pos` (pos < text.size()). Overlong forms,
// surrogates, values past U+10FFFF and cut sequences are invalid: they give
// U+FFFD and the length of the broken part, so each broken sequence is one
// replacement and decoding resumes at the next byte that may start one.
Utf8Step decodeUtf8At(std::string_view text, std::size_t pos);
bool isValidUtf8(std::string_view text);
// Every broken sequence replaced by U+FFFD.
std::u32string decodeUtf8Strict(std::string_view text);
void appendUtf8(std::string& out, char32_t c);
std::string encodeUtf8(std::u32string_view text);

// Marks that combine with the character before (accents, vowel signs,
// enclosing circles).
bool isCombiningMark(char32_t c);
// Spaces of every width and the line and paragraph separators.
bool isWhiteSpace(char32_t c);
// Characters that draw blank although they are not white space (the
// Braille blank pattern).
bool isBlankLooking(char32_t c);
// Controls, line breaks aside.
bool isControl(char32_t c);
// Characters that never draw anything themselves: format characters
// (direction embeddings, overrides, isolates and marks, zero-width spaces
// and joiners, the soft hyphen, tags), fillers and variation selectors
// that Unicode says to ignore, noncharacters and private-use characters.
bool isInvisible(char32_t c);

}  // namespace platform
