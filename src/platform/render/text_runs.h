#pragma once
// Splitting a line of text for shaping: into runs of one script and one
// font, so each run can be shaped with its script and direction and drawn
// with a font that has its letters. Digits, spaces and punctuation belong
// to the script around them. A line whose first letter is right-to-left
// (Arabic, Hebrew) lays its runs out from the right.
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Code points of a UTF-8 text; a broken sequence gives U+FFFD and decoding goes on.
std::u32string decodeUtf8(const std::string& utf8);
std::string encodeUtf8(const std::u32string& text);
// Number of code points in a UTF-8 text.
std::size_t utf8Length(const std::string& s);

// ISO 15924 tag of the script a code point is written in ("Latn", "Cyrl",
// "Grek", "Arab", "Hebr", "Hani", "Hira", "Kana", "Hang", "Thai", "Deva",
// ...); "Zyyy" for characters common to all scripts.
const char* scriptOf(char32_t c);
bool isRightToLeftScript(const char* script);

struct TextRun {
    std::string utf8;
    std::string script;  // four letters
    bool rightToLeft = false;
    int font = 0;
};

// fontFor(c, preferred) gives the index of the font to draw c with;
// `preferred` is the font of the run so far (-1 at the start), which should
// be kept when it has the character, so spaces do not break runs.
std::vector<TextRun> splitRuns(const std::string& line, const std::function<int(char32_t, int)>& fontFor);
bool lineIsRightToLeft(const std::vector<TextRun>& runs);
// Splits on line breaks ("\n"; a "\r" before it is dropped).
std::vector<std::string> splitLines(const std::string& text);

}  // namespace platform
