#pragma once
// Text from outside shown in a message (a value from a file, an option):
// whatever it holds, what is printed is short, valid UTF-8 and free of
// control characters, so a 50 MB value or a terminal escape sequence in a
// file cannot flood or take over the terminal that shows the message.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::size_t kShownCharactersAtMost = 40;

// `text` with controls, invisible characters and broken UTF-8 written as
// \xNN or \u{NNNN}, backslashes and double quotes escaped, and cut after
// `maxCharacters` characters with "..." and the full length in bytes.
std::string printable(std::string_view text, std::size_t maxCharacters = kShownCharactersAtMost);
// The same between double quotes.
std::string quoted(std::string_view text, std::size_t maxCharacters = kShownCharactersAtMost);

}  // namespace platform
