#pragma once
// Ranges of code points by Unicode property, generated from the Unicode
// database (scripts/make-unicode-tables.py). Sorted, not overlapping.
#include <cstddef>

namespace platform::unicode_tables {

struct CodeRange {
    char32_t lo, hi;
};

extern const CodeRange kCombiningMarks[];
extern const std::size_t kCombiningMarksCount;
extern const CodeRange kFormatCharacters[];
extern const std::size_t kFormatCharactersCount;

}  // namespace platform::unicode_tables
