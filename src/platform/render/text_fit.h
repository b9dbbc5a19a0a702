#pragma once
// Fitting a text to the box it is shown in. Whatever the text holds, what is
// drawn stays inside the box and shows something sensible: broken UTF-8
// shows U+FFFD, controls are dropped, a flood of combining marks keeps the
// first few on each character, and a line too wide is first set a little
// smaller, then shortened with an ellipsis at the end of a whole character.
// A text of a megabyte is handled like any long line: only its start, as
// much as any box could show, is ever measured.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Marks kept on one character: enough for every living script's accents
// (Vietnamese stacks two, Thai a vowel and a tone), few enough that a
// stack cannot cover the screen.
inline constexpr std::size_t kMaxMarksPerCharacter = 4;
// No box on a screen holds more characters on a line or more lines than
// these; the rest of a longer text is never measured.
inline constexpr std::size_t kMaxCharactersPerLine = 300;
inline constexpr std::size_t kMaxLines = 60;
// A text may be set down to this share of its size to fit before it is
// shortened: numbers stay whole, and what is left stays readable.
inline constexpr float kSmallestFitScale = 0.7f;
inline constexpr std::string_view kEllipsis = "\u2026";

struct DisplayLine {
    std::u32string text;
    bool cut = false;  // the source line went on past what is kept
};

// The lines ("\n"; a "\r" before it is dropped) of `utf8` as they can be
// drawn: valid, no controls, marks capped, at most kMaxLines lines of at
// most kMaxCharactersPerLine characters. A line that was cut short or
// stands for dropped lines is marked so its end shows an ellipsis.
std::vector<DisplayLine> displayLines(std::string_view utf8);

// The line as it fits `maxWidth` under `measure` (its width as drawn): the
// line itself when it fits and was not cut, otherwise the most whole
// characters that fit with an ellipsis after them (just the ellipsis when
// not even one does).
std::string fitLine(const DisplayLine& line, float maxWidth, const std::function<float(const std::string&)>& measure);

// Lines that fit `maxHeight` at `lineHeight` each: at least one.
std::size_t linesThatFit(float maxHeight, float lineHeight);

}  // namespace platform
