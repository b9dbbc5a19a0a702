#pragma once
// User-perceived characters (grapheme clusters): a letter with its accents,
// a Hangul syllable spelt in jamo, a flag of two regional indicators, an
// emoji joined to the next. Text is cut and counted by these, so an accent
// is never parted from its letter.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Index one past the end of the character that starts at `start`
// (start < text.size()).
std::size_t graphemeEnd(std::u32string_view text, std::size_t start);
std::size_t countGraphemes(std::u32string_view text);

// Keeps at most `maxMarks` combining marks on each character: a flood of
// marks stacked on one letter would otherwise draw a bar across the screen.
std::u32string capCombiningMarks(std::u32string_view text, std::size_t maxMarks);

}  // namespace platform
