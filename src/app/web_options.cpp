/*
 * Turns the page's address into run options, or into one message saying why it was refused.
 * webRunOptions cuts the query at each '&', readPart splits and decodes a piece, and the setter
 * found in keyTable checks the value and stores it. An empty error string means success
 * throughout, and the first error ends the reading. Rules that join two keys wait until all pieces
 * are read.
 */
#include "app/web_options.h"

#include <functional>
#include <map>
#include <optional>
#include <set>

#include "app/decimal_number.h"
#include "app/headless_run.h"

namespace game {
namespace {

// Longer than any address the page itself makes; a longer one is not ours.
constexpr std::size_t kMaxQueryLength = 1024;
// Measured on the decoded name, so an escape such as "%20" counts as one character.
constexpr std::size_t kMaxSceneNameLength = 64;
// A refused value is quoted in the message, cut to this many characters.
constexpr std::size_t kMaxQuoted = 40;

// Gives -1 for anything that is not a hex digit, which the caller must test before combining two
// digits.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes the address's escapes ("%20", and "+" for a space as forms write
// it). Anything decoded must be plain printable text: a control character, a
// NUL or a byte past ASCII has no business in a key or value here, and
// refusing it keeps it out of the message the page shows.
std::optional<std::string> percentDecoded(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == '+') c = ' ';
        else if (c == '%') {
            // Both digits must be there: "%2" has size 2 and is refused at i = 0, while "%20" has
            // size 3 and passes.
            if (i + 2 >= raw.size()) return std::nullopt;
            const int high = hexDigit(raw[i + 1]), low = hexDigit(raw[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            // "%41" gives 4 * 16 + 1 = 65, the letter A. The result is not looked at again, so
            // "%2B" yields a real plus sign and "%25" a real percent sign.
            c = static_cast<char>(high * 16 + low);
            i += 2;
        }
        // char may be signed, in which case a byte past ASCII would be negative; the cast makes
        // the range test hold on either kind of platform.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) return std::nullopt;
        out += c;
    }
    return out;
}

std::string inQuotes(std::string_view text) {
    if (text.size() <= kMaxQuoted) return "'" + std::string(text) + "'";
    return "'" + std::string(text.substr(0, kMaxQuoted)) + "...'";
}

using KeySetter = std::function<std::string(WebRunOptions&, const std::string&)>;

// On a refused value `out` keeps what it had.
std::string readSwitch(const std::string& key, const std::string& value, bool& out) {
    if (value != "0" && value != "1") return key + " needs 0 or 1, not " + inQuotes(value);
    out = value == "1";
    return "";
}

// Built on the first call and shared afterwards. Keys are matched exactly, so "Seed" is unknown.
const std::map<std::string, KeySetter>& keyTable() {
    static const std::map<std::string, KeySetter> table = {
        {"autopilot",
         [](WebRunOptions& w, const std::string& v) { return readSwitch("autopilot", v, w.options.autopilot); }},
        {"offline", [](WebRunOptions& w, const std::string& v) { return readSwitch("offline", v, w.options.offline); }},
        {"fixed",
         [](WebRunOptions& w, const std::string& v) {
             bool fixed = false;
             std::string error = readSwitch("fixed", v, fixed);
             // fixed=0 stores 0, the same as leaving the key out, so the later checks on steps and
             // hashes treat both alike.
             w.fixedFrameTime = fixed ? kHeadlessFrameTime : 0.0f;
             return error;
         }},
        {"seed",
         [](WebRunOptions& w, const std::string& v) -> std::string {
             std::uint64_t seed = 0;
             if (!parseDecimal(v, seed)) return "seed needs a whole number from 0 up, not " + inQuotes(v);
             w.options.seed = seed;
             return "";
         }},
        {"steps",
         [](WebRunOptions& w, const std::string& v) -> std::string {
             int steps = 0;
             // The range is tested only once parsing has succeeded, and the option is written
             // after both, so a refused number never reaches it.
             if (!parseDecimal(v, steps) || steps < 1 || steps > kMaxWebSteps)
                 return "steps needs a whole number from 1 to " + std::to_string(kMaxWebSteps) + ", not " + inQuotes(v);
             w.stepsPerFrame = steps;
             return "";
         }},
        {"hashes",
         [](WebRunOptions& w, const std::string& v) -> std::string {
             int every = 0;
             if (!parseDecimal(v, every) || every < 1 || every > kMaxWebHashEvery)
                 return "hashes needs a whole number from 1 to " + std::to_string(kMaxWebHashEvery) + ", not " +
                        inQuotes(v);
             w.hashEvery = every;
             return "";
         }},
        {"scene",
         [](WebRunOptions& w, const std::string& v) -> std::string {
             // Only emptiness and length are checked here; whether such a scene exists shows when
             // the session starts it.
             if (v.empty()) return "scene needs a scene name";
             if (v.size() > kMaxSceneNameLength) return "scene needs a scene name, not " + inQuotes(v);
             w.options.scene = v;
             return "";
         }},
    };
    return table;
}

// One "key=value" part of the address, decoded; an error when it is not.
struct Part {
    std::string key, value, error;
};

Part readPart(std::string_view raw) {
    Part p;
    // Splits at the first '=' of the raw text, so "scene=a=b" has the value "a=b" and an escaped
    // "%3D" never separates.
    const std::size_t eq = raw.find('=');
    if (raw.empty()) {
        p.error = "the address has an empty option (two '&' in a row, or one at an end)";
        return p;
    }
    const auto key = percentDecoded(raw.substr(0, eq));
    if (!key) {
        p.error = "the address has an option name with a broken escape or a character that is not plain text";
        return p;
    }
    p.key = *key;
    // A key without '=' gets a hint if it is known: "autopilot" is answered with "autopilot needs
    // a value, such as autopilot=1".
    if (eq == std::string_view::npos) {
        p.error = keyTable().count(p.key) ? p.key + " needs a value, such as " + p.key + "=1"
                                          : "unknown option " + inQuotes(p.key);
        return p;
    }
    const auto value = percentDecoded(raw.substr(eq + 1));
    if (!value) p.error = p.key + " has a broken escape or a character that is not plain text";
    else p.value = *value;
    return p;
}

}  // namespace

WebOptionsResult webRunOptions(std::string_view query) {
    WebOptionsResult r;
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    // No options is not an error: the defaults stand, with the browser's clock and one engine
    // frame per animation frame.
    if (query.empty()) return r;
    // Measured before decoding and without the leading '?', so the work below is bounded by the
    // raw length.
    if (query.size() > kMaxQueryLength) {
        r.error = "the address's options are too long (" + std::to_string(query.size()) + " characters, at most " +
                  std::to_string(kMaxQueryLength) + ")";
        return r;
    }
    std::set<std::string> seen;
    for (;;) {
        // Cutting comes before decoding, so "%26" inside a value stays part of that value. At the
        // last piece amp is npos and substr takes all that is left.
        const std::size_t amp = query.find('&');
        const Part part = readPart(query.substr(0, amp));
        if (!part.error.empty()) {
            r.error = part.error;
            return r;
        }
        const auto it = keyTable().find(part.key);
        if (it == keyTable().end()) {
            r.error = "unknown option " + inQuotes(part.key);
            return r;
        }
        // insert reports false for a key already seen, so even a repeat with the same value is
        // refused.
        if (!seen.insert(part.key).second) {
            r.error = part.key + " is given twice";
            return r;
        }
        // The setter writes straight into r.run, so after an error the options may be half filled;
        // callers must look at error first.
        r.error = it->second(r.run, part.value);
        if (!r.error.empty()) return r;
        if (amp == std::string_view::npos) break;
        // After a trailing '&' this leaves an empty query, which the next round hands to readPart
        // to be refused as an empty option.
        query.remove_prefix(amp + 1);
    }
    // Checked after the loop so that the order of keys does not matter: "steps=4&fixed=1" is
    // accepted, "steps=4&fixed=0" is not.
    const bool fixed = r.run.fixedFrameTime > 0.0f;
    if (seen.count("steps") && !fixed) {
        r.error = "steps needs fixed=1: with the browser's clock each animation frame is one engine frame";
        return r;
    }
    if (seen.count("hashes") && !fixed) {
        r.error = "hashes needs fixed=1: with the browser's clock no two runs step alike";
        return r;
    }
    // With "fixed=1" alone this raises the step count from 1 to 8; an explicit "steps=1" is kept,
    // which is why `seen` is asked and not the value.
    if (fixed && !seen.count("steps")) r.run.stepsPerFrame = kDefaultWebSteps;
    return r;
}

// The limits and the default in this text are typed by hand, so a change to kMaxWebSteps or
// kDefaultWebSteps must be repeated here.
std::string webOptionsHelp() {
    return "Options go after '?' in the address, joined by '&', each once:\n"
           "  autopilot=1   the built-in player plays\n"
           "  seed=N        the match seed (a whole number)\n"
           "  scene=NAME    the first scene\n"
           "  offline=1     play as if no network were reachable\n"
           "  fixed=1       frames of 1/60 s, so a seed gives its match\n"
           "  steps=N       frames per screen refresh with fixed=1 (1 to 64, default 8)\n"
           "  hashes=N      with fixed=1, the state hash to the console every N frames\n";
}

}  // namespace game
