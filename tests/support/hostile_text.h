#pragma once
// Generated hostile text for names and labels: broken and overlong UTF-8,
// NUL and other controls, direction overrides and isolates, zero-width
// characters, floods of combining marks, every kind of space, 4-byte
// characters placed where a cut falls, and now and then a very long text.
// The same seed gives the same texts.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace hostile_text {

inline void appendCodePoint(std::string& out, char32_t c) {
    auto put = [&](unsigned v) { out.push_back(static_cast<char>(v)); };
    const auto v = static_cast<unsigned>(c);
    if (v < 0x80) put(v);
    else if (v < 0x800) put(0xC0 | (v >> 6)), put(0x80 | (v & 0x3F));
    else if (v < 0x10000) put(0xE0 | (v >> 12)), put(0x80 | ((v >> 6) & 0x3F)), put(0x80 | (v & 0x3F));
    else put(0xF0 | (v >> 18)), put(0x80 | ((v >> 12) & 0x3F)), put(0x80 | ((v >> 6) & 0x3F)), put(0x80 | (v & 0x3F));
}

class Generator {
public:
    explicit Generator(std::uint64_t seed) : draw_(seed) {}

    std::string next() {
        std::string out;
        const int pieces = pick(0, 12) == 0 ? pick(40, 200) : pick(0, 12);
        for (int i = 0; i < pieces; ++i) piece(out);
        if (pick(0, 2000) == 0) out += std::string(static_cast<std::size_t>(pick(20000, 200000)), 'W');
        return out;
    }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(draw_); }
    char32_t from(std::initializer_list<char32_t> choices) {
        return *(choices.begin() + pick(0, static_cast<int>(choices.size()) - 1));
    }

    void piece(std::string& out) {
        switch (pick(0, 15)) {
            case 0:  // plain letters and digits
                for (int n = pick(1, 8); n > 0; --n) out.push_back(static_cast<char>(pick(0x21, 0x7E)));
                break;
            case 1:  // stray and invalid bytes
                for (int n = pick(1, 4); n > 0; --n) out.push_back(static_cast<char>(pick(0x80, 0xFF)));
                break;
            case 2: {  // overlong forms, surrogates, values past the last code point
                static const char* const kBroken[] = {
                    "\xC0\x80",     "\xC1\xBF",     "\xE0\x80\xAF",     "\xF0\x80\x80\xAF",
                    "\xED\xA0\x80", "\xED\xBF\xBF", "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80",
                    "\xFE",         "\xFF"};
                out += kBroken[pick(0, 9)];
                break;
            }
            case 3: {  // a sequence cut short
                std::string c;
                appendCodePoint(c, static_cast<char32_t>(pick(0x800, 0x10FFFF)));
                out += c.substr(0, static_cast<std::size_t>(pick(1, static_cast<int>(c.size()) - 1)));
                break;
            }
            case 4:  // NUL, C0 and C1 controls, DEL
                appendCodePoint(out, from({0x00, 0x01, 0x07, 0x08, 0x09, 0x0A, 0x0D, 0x1B, 0x7F, 0x85, 0x9B}));
                break;
            case 5:  // direction embeddings, overrides, isolates and marks
                appendCodePoint(out, from({0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069,
                                           0x200E, 0x200F, 0x061C}));
                break;
            case 6:  // zero-width and other invisible characters
                appendCodePoint(out, from({0x200B, 0x200C, 0x200D, 0x2060, 0xFEFF, 0x180E, 0x00AD, 0x3164, 0x115F,
                                           0xFE0F, 0xE0041, 0xE000, 0xFFFF, 0x2028, 0x2029}));
                break;
            case 7:  // a flood of combining marks
                for (int n = pick(1, pick(0, 10) == 0 ? 5000 : 12); n > 0; --n)
                    appendCodePoint(out, static_cast<char32_t>(pick(0x0300, 0x036F)));
                break;
            case 8:  // white space of every kind
                for (int n = pick(1, 20); n > 0; --n)
                    appendCodePoint(out,
                                    from({0x20, 0xA0, 0x1680, 0x2000, 0x2003, 0x200A, 0x202F, 0x205F, 0x3000, 0x2800}));
                break;
            case 9:  // 4-byte characters, often just where a 16-character cut falls
                if (pick(0, 1)) out += std::string(static_cast<std::size_t>(pick(13, 16)), 'x');
                for (int n = pick(1, 4); n > 0; --n)
                    appendCodePoint(
                        out, static_cast<char32_t>(pick(0, 1) ? pick(0x1F300, 0x1F6FF) : pick(0x20000, 0x2A6DF)));
                break;
            case 10:  // flags and joined emoji
                appendCodePoint(out, static_cast<char32_t>(pick(0x1F1E6, 0x1F1FF)));
                if (pick(0, 1)) appendCodePoint(out, 0x200D), appendCodePoint(out, 0x1F469);
                break;
            case 11:  // Hangul jamo, which join into one character
                for (int n = pick(1, 30); n > 0; --n) appendCodePoint(out, static_cast<char32_t>(pick(0x1100, 0x11FF)));
                break;
            case 12:  // other scripts
                for (int n = pick(1, 6); n > 0; --n)
                    appendCodePoint(
                        out, from({0x0410, 0x05D0, 0x0627, 0x0915, 0x093F, 0x0E01, 0x0E31, 0x4E00, 0xAC00, 0x3042}));
                break;
            case 13:  // the hidden codes and near misses
                out += pick(0, 1) ? "8193" : "8193clear";
                break;
            case 14:  // any code point at all
                appendCodePoint(out, static_cast<char32_t>(pick(0, 0x10FFFF)));
                break;
            default:  // a terminal escape sequence
                out += "\x1B[2J\x1B]0;title\x07";
                break;
        }
    }

    std::mt19937_64 draw_;
};

}  // namespace hostile_text
