#pragma once
// Data kept as one text that says what it is and proves it is whole: a first
// line with a kind tag and a format number, the body, and a last line with a
// checksum of everything before it. A text cut short, changed by hand, of
// another kind or of a later format is told apart, with words for each, so it
// is set aside instead of read as something it is not.
//
// Everything in a sealed text is printable ASCII: values are escaped (see
// escapeToken), so any bytes survive storage that keeps only text, and a
// stray character in the wrong place is damage, never a value.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct SealedKind {
    std::string_view tag;    // first word of the text, e.g. "app-profile"
    std::string_view words;  // what it is, in plain words, with its article: "a profile"
    int format = 1;          // the format this build reads and writes
};

std::string seal(const SealedKind& kind, std::string_view body);

struct Unsealed {
    std::string body;     // when problem is empty
    std::string problem;  // why the text is not a sound one of its kind, in plain words
};
Unsealed unseal(const SealedKind& kind, std::string_view text);

// A value as one token of printable ASCII without spaces: a ':' and then the
// bytes, each outside '!'..'~', and each '%', as %XX. An empty value is ":".
std::string escapeToken(std::string_view bytes);
// The bytes of a token; nothing when it is not one escapeToken makes.
std::optional<std::string> unescapeToken(std::string_view token);

// A 32-bit whole number written by std::to_string; nothing for anything else
// (a sign alone, leading zeros, a number past the range, spaces).
std::optional<int> parseWholeNumber(std::string_view text);

}  // namespace platform
