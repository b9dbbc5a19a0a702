/*
 * Wraps a text so that damage shows when it is read back: a first line with tag and format, the
 * body, then a check line over everything before it. unseal tests emptiness, tag and characters,
 * format, length and checksum in that order, and gives the first reason that applies. The token
 * functions carry arbitrary bytes in the printable ASCII that unseal demands, and parseWholeNumber
 * accepts one spelling per number.
 */
#include "platform/store/sealed_text.h"

#include <charconv>
#include <cstdint>

namespace platform {
namespace {

constexpr std::string_view kCheckWord = "check ";
constexpr std::size_t kCheckDigits = 16;

// FNV-1a: catches a changed or lost character, which is all a checksum here
// is for; it is not meant to stop someone who wants to forge one.
std::uint64_t checksum(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// The lowest digit goes last; 42 gives fourteen zeros and "2a".
std::string hex(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(kCheckDigits, '0');
    for (std::size_t i = kCheckDigits; i-- > 0; value >>= 4) out[i] = kDigits[value & 15];
    return out;
}

bool printable(std::string_view text) {
    for (const char c : text) {
        // Plain char may be signed, which would make bytes from 0x80 up negative.
        const auto byte = static_cast<unsigned char>(c);
        if (c != '\n' && (byte < 0x20 || byte > 0x7e)) return false;
    }
    return true;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Tag "T", format 1 and body "a=1" give the lines "T 1", "a=1" and the check line. The added
// newline stays, so unseal returns "a=1\n". A body with bytes outside printable ASCII and newline
// seals but does not unseal.
std::string seal(const SealedKind& kind, std::string_view body) {
    std::string text = std::string(kind.tag) + " " + std::to_string(kind.format) + "\n";
    text += body;
    if (!body.empty() && body.back() != '\n') text += '\n';
    text += std::string(kCheckWord) + hex(checksum(text)) + "\n";
    return text;
}

Unsealed unseal(const SealedKind& kind, std::string_view text) {
    const std::string what(kind.words);
    const auto notOurs = [&] { return Unsealed{{}, "its contents are not " + what + " at all"}; };
    if (text.empty()) return {{}, "it is empty"};
    const std::size_t firstEnd = text.find('\n');
    const std::string_view first = text.substr(0, firstEnd);
    const std::string prefix = std::string(kind.tag) + " ";
    if (first.substr(0, prefix.size()) != prefix || !printable(text)) return notOurs();
    const std::optional<int> format = parseWholeNumber(first.substr(prefix.size()));
    if (!format || *format < 1) return notOurs();
    // Tested before the checksum, so a text of another format is reported as that even if its
    // check line differs.
    if (*format != kind.format) {
        return {{},
                "it is " + what + " of format " + std::to_string(*format) + ", and this game reads format " +
                    std::to_string(kind.format)};
    }
    // The check line is the last; a text without one, or with anything after
    // it, was cut or added to.
    const std::size_t checkLength = kCheckWord.size() + kCheckDigits + 1;
    // The shortest valid text has an empty body: the first line, its newline and the 23 characters
    // of the check line.
    if (firstEnd == std::string_view::npos || text.size() < firstEnd + 1 + checkLength || text.back() != '\n') {
        return {{}, "it is cut short"};
    }
    const std::size_t checkAt = text.size() - checkLength;
    const std::string_view check = text.substr(checkAt, checkLength - 1);
    if (text[checkAt - 1] != '\n' || check.substr(0, kCheckWord.size()) != kCheckWord) return {{}, "it is cut short"};
    if (check.substr(kCheckWord.size()) != hex(checksum(text.substr(0, checkAt)))) {
        return {{}, "its contents do not match their checksum"};
    }
    // For "T 1\na=1\n" plus the check line, firstEnd is 3 and checkAt is 8, so four characters
    // from position 4 come back.
    return {std::string(text.substr(firstEnd + 1, checkAt - firstEnd - 1)), {}};
}

// The leading colon keeps an empty value from being an empty token. "a b%" becomes ":a%20b%25".
std::string escapeToken(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = ":";
    out.reserve(bytes.size() + 1);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x20 && byte < 0x7f && c != '%') {
            out += c;
        } else {
            out += '%';
            out += kDigits[byte >> 4];
            out += kDigits[byte & 15];
        }
    }
    return out;
}

std::optional<std::string> unescapeToken(std::string_view token) {
    if (token.empty() || token.front() != ':') return std::nullopt;
    std::string out;
    out.reserve(token.size());
    for (std::size_t i = 1; i < token.size(); ++i) {
        const auto byte = static_cast<unsigned char>(token[i]);
        if (byte <= 0x20 || byte >= 0x7f) return std::nullopt;
        if (token[i] != '%') {
            out += token[i];
            continue;
        }
        // Two digits must follow: ":%4" stops here, while ":%41" gives "A".
        if (i + 2 >= token.size()) return std::nullopt;
        const int high = hexValue(token[i + 1]), low = hexValue(token[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

std::optional<int> parseWholeNumber(std::string_view text) {
    const std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
    // Refuses "-0", "007" and a bare "-"; from_chars below refuses "+5" and values beyond int, and
    // the end test refuses "12a".
    if (digits.empty() || (digits.size() > 1 && digits.front() == '0') ||
        (digits == "0" && digits.size() != text.size())) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace platform
