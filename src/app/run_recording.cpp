/*
 * Turns a recorded run into line-based text and back, and moves that text to and from disk.
 * Writing formats the whole run in memory, fills a scratch file and renames it over the target.
 * Reading checks and loads the whole file, then parses it in a fixed order: header, seed, scene,
 * frames with their events, step count, hashes. Parsing stops at the first problem and hands back
 * no partial run. Problems travel as strings, where an empty one means success. The writer and the
 * parser must change together, since each field's place and spelling is checked.
 */
#include "app/run_recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>

namespace game {
namespace {

constexpr const char* kHeader = "broadside-recording 1";
constexpr std::size_t kMaxNameBytes = 4096;

using Kind = RecordedEvent::Kind;

// ---- writing ----

std::string escaped(const std::string& s) {
    // A lone "-" stands for an empty name, so that the field does not vanish between its spaces. A
    // real '-' is written as %2D, which keeps the two apart.
    if (s.empty()) return "-";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that bytes past ASCII compare above 0x7f and c >> 4 stays a valid index into
    // kHex. A space (0x20) becomes "%20".
    for (const unsigned char c : s) {
        if (c > 0x20 && c < 0x7f && c != '%' && c != '-') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Writes the exact bits instead of a decimal number, so that no rounding can make a replay drift:
// 1.0f gives "3f800000". Eight digits and the terminator fill the buffer.
std::string floatBits(float v) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", std::bit_cast<std::uint32_t>(v));
    return buf;
}

// The field order here is the one parseEvent() expects. Names go through escaped(), so a space or
// line break inside one cannot split the fields or the line.
void writeEvent(std::ostream& out, const char* when, const RecordedEvent& e) {
    out << when << ' ';
    switch (e.kind) {
        case Kind::Axis:
            out << "axis " << escaped(e.name) << ' ' << floatBits(e.value.x);
            break;
        case Kind::Pointer:
            out << "pointer " << (e.held ? 1 : 0) << ' ' << floatBits(e.value.x) << ' ' << floatBits(e.value.y);
            break;
        case Kind::PointerAt:
            out << "at " << floatBits(e.value.x) << ' ' << floatBits(e.value.y);
            break;
        case Kind::Press:
            out << "press " << escaped(e.name);
            break;
        case Kind::Release:
            out << "release " << escaped(e.name);
            break;
        case Kind::Text:
            out << "text " << escaped(e.name);
            break;
        case Kind::Click:
            out << "click " << (e.keptScene ? "kept" : "active") << ' ' << e.index << ' ' << escaped(e.name);
            break;
    }
    out << '\n';
}

// ---- reading ----

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    // Splits at every single space: two in a row give an empty field, which then upsets the field
    // counts or the value checks of the callers.
    while (i < line.size()) {
        const std::size_t end = line.find(' ', i);
        out.push_back(line.substr(i, end == std::string::npos ? std::string::npos : end - i));
        if (end == std::string::npos) break;
        i = end + 1;
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool unescaped(const std::string& s, std::string& out) {
    out.clear();
    if (s == "-") return true;
    // A byte takes at most three characters ("%XX"), so anything longer cannot decode to a name
    // within the limit and is refused before any work. An empty field is refused too, because "-"
    // is the spelling of an empty name.
    if (s.empty() || s.size() > 3 * kMaxNameBytes) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '%') {
            // Both digits must lie inside the text: for "%2", i is 0 and the size 2, so 0 + 2 >= 2
            // refuses it.
            if (i + 2 >= s.size()) return false;
            const int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
            if (hi < 0 || lo < 0) return false;
            // "%2D" gives 2 * 16 + 13 = 45, the code of '-'. The loop's own ++i steps over the
            // '%', and i += 2 over the digits.
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else if (c > 0x20 && c < 0x7f && c != '-') {
            out += static_cast<char>(c);
        } else {
            return false;
        }
    }
    return out.size() <= kMaxNameBytes;
}

// Accepts decimal digits only. from_chars reports a value too large for T, and the end check
// refuses trailing text, as in "12x".
template <class T>
bool wholeNumber(const std::string& s, T& out) {
    if (s.empty() || s[0] == '+' || s[0] == '-') return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Needs exactly `digits` characters. The callers ask for 8 or 16, and 16 digits of four bits just
// fill `out`, so it cannot overflow.
bool hexWord(const std::string& s, std::size_t digits, std::uint64_t& out) {
    if (s.size() != digits) return false;
    out = 0;
    for (const char c : s) {
        const int d = hexDigit(c);
        if (d < 0 || (c >= 'A' && c <= 'F')) return false;  // lowercase only: one spelling per value
        out = out * 16 + static_cast<std::uint64_t>(d);
    }
    return true;
}

// The reverse of floatBits(). Some bit patterns are not usable numbers, such as 7f800000 for
// infinity, so these are refused before they can reach the game. `out` may have been changed even
// when this returns false.
bool finiteFloat(const std::string& s, float& out) {
    std::uint64_t bits = 0;
    if (!hexWord(s, 8, bits)) return false;
    out = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    return std::isfinite(out);
}

// One event line's fields after "before"/"during"; returns a problem or "".
std::string parseEvent(const std::vector<std::string>& f, RecordedEvent& e) {
    // The caller passes at least two fields, so f[1] exists and the subtraction below cannot wrap
    // around.
    const std::string& what = f[1];
    const std::size_t n = f.size() - 2;  // fields after the event's name
    // Decodes a name into e.name and gives the problem, or "". The quoted part is cut at 40
    // characters to keep the message short.
    auto name = [&](const std::string& s) {
        return unescaped(s, e.name) ? "" : "a badly written name '" + s.substr(0, 40) + "'";
    };
    if (what == "axis") {
        e.kind = Kind::Axis;
        if (n != 2) return "an axis needs a name and a value";
        if (!finiteFloat(f[3], e.value.x)) return "an axis value must be 8 hex digits of a finite number";
        return name(f[2]);
    }
    if (what == "pointer" || what == "at") {
        e.kind = what == "pointer" ? Kind::Pointer : Kind::PointerAt;
        // The index of the x field, and also the number of fields needed: "pointer" has held, x,
        // y, so x is f[3] of three fields; "at" has x, y, so x is f[2] of two.
        const std::size_t first = what == "pointer" ? 3 : 2;
        if (n != first) return what + " needs " + (first == 3 ? "held (0 or 1) and " : "") + "x and y";
        if (first == 3) {
            if (f[2] != "0" && f[2] != "1") return "pointer held must be 0 or 1";
            e.held = f[2] == "1";
        }
        if (!finiteFloat(f[first], e.value.x) || !finiteFloat(f[first + 1], e.value.y))
            return "a pointer position must be 8 hex digits of a finite number each";
        return "";
    }
    if (what == "press" || what == "release" || what == "text") {
        e.kind = what == "press" ? Kind::Press : what == "release" ? Kind::Release : Kind::Text;
        if (n != 1) return what + " needs one name";
        return name(f[2]);
    }
    if (what == "click") {
        e.kind = Kind::Click;
        if (n != 3) return "a click needs its scene (active or kept), place and name";
        if (f[2] != "active" && f[2] != "kept") return "a click's scene must be 'active' or 'kept'";
        e.keptScene = f[2] == "kept";
        if (!wholeNumber(f[3], e.index)) return "a click's place must be a whole number";
        return name(f[4]);
    }
    return "unknown event '" + what.substr(0, 40) + "'";
}

}  // namespace

std::string formatRecording(const RunRecording& r) {
    std::ostringstream out;
    out << kHeader << '\n' << "seed " << r.seed << '\n' << "scene " << escaped(r.scene) << '\n';
    // Within a frame the "before" events come first; parseRecording() refuses the opposite order.
    for (const RecordedFrame& f : r.frames) {
        out << "frame " << floatBits(f.dt) << '\n';
        for (const RecordedEvent& e : f.before) writeEvent(out, "before", e);
        for (const RecordedEvent& e : f.during) writeEvent(out, "during", e);
    }
    out << "steps " << r.stepHashes.size() << '\n';
    // Sixteen hex digits and the terminator.
    char buf[17];
    for (const std::uint64_t h : r.stepHashes) {
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
        out << buf << '\n';
    }
    return out.str();
}

RecordingParse parseRecording(const std::string& text) {
    RecordingParse p;
    RunRecording& r = p.recording;
    std::size_t lineNo = 0, pos = 0;
    std::string line;
    // Takes the next line into `line` and moves `pos` past its newline. The last line may lack
    // one. False means the text is used up, and `lineNo` then still names the last line taken.
    auto next = [&]() {
        if (pos >= text.size()) return false;
        const std::size_t end = text.find('\n', pos);
        line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? text.size() : end + 1;
        ++lineNo;
        return true;
    };
    auto fail = [&](const std::string& problem) {
        // Empty text fails before any line is taken, so the number is raised from 0 to 1.
        p.error = "line " + std::to_string(std::max<std::size_t>(lineNo, 1)) + ": " + problem;
        // Drops what was read so far, so that a caller cannot replay half a recording by mistake.
        p.recording = {};
        return p;
    };
    if (!next() || line != kHeader)
        return fail("not a recording of this game (the first line must be '" + std::string(kHeader) + "')");
    if (!next() || line.rfind("seed ", 0) != 0 || !wholeNumber(line.substr(5), r.seed))
        return fail("expected 'seed N' with N a whole number");
    // The last test catches "scene -", which decodes without a problem but to an empty name.
    if (!next() || line.rfind("scene ", 0) != 0 || !unescaped(line.substr(6), r.scene) || r.scene.empty())
        return fail("expected 'scene NAME'");
    // Frame and event lines go round again; the "steps" line ends the loop, as every path after it
    // returns.
    for (;;) {
        if (!next()) return fail("the recording ends before its 'steps' line");
        const std::vector<std::string> f = fields(line);
        if (f.size() == 2 && f[0] == "frame") {
            RecordedFrame frame;
            // Exactly 1 second is accepted; zero and negative times are not.
            if (!finiteFloat(f[1], frame.dt) || !(frame.dt > 0) || frame.dt > 1)
                return fail("a frame time must be 8 hex digits of a number above 0 and at most 1 second");
            r.frames.push_back(std::move(frame));
            continue;
        }
        if (f.size() >= 2 && (f[0] == "before" || f[0] == "during")) {
            if (r.frames.empty()) return fail("an event before the first frame");
            // An event line does not name its frame: it belongs to the latest "frame" line above
            // it.
            RecordedFrame& frame = r.frames.back();
            if (f[0] == "before" && !frame.during.empty())
                return fail("a 'before' event after the frame's 'during' events");
            // A fresh event for each line, so that members its kind does not use keep their
            // defaults.
            RecordedEvent e;
            if (const std::string problem = parseEvent(f, e); !problem.empty()) return fail(problem);
            (f[0] == "before" ? frame.before : frame.during).push_back(std::move(e));
            continue;
        }
        std::size_t steps = 0;
        if (f.size() != 2 || f[0] != "steps" || !wholeNumber(f[1], steps))
            return fail("expected 'frame', 'before', 'during' or 'steps N', not '" + line.substr(0, 40) + "'");
        // A hash line takes 16 digits and a newline, 17 bytes, so 1700 bytes of text can hold at
        // most 100 steps. Checking this first keeps a false count from making reserve() ask for
        // huge memory.
        if (steps > text.size() / 17) return fail("more steps announced than the file holds");
        r.stepHashes.reserve(steps);
        for (std::size_t i = 0; i < steps; ++i) {
            std::uint64_t h = 0;
            if (!next())
                return fail("the recording ends after " + std::to_string(i) + " of its " + std::to_string(steps) +
                            " step hashes");
            if (!hexWord(line, 16, h)) return fail("a step hash must be 16 lowercase hex digits");
            r.stepHashes.push_back(h);
        }
        // The newline that ends the last hash is fine, but even one blank line after it is
        // refused.
        if (next()) return fail("text after the last step hash");
        return p;
    }
}

RecordingParse readRecording(const std::filesystem::path& path) {
    RecordingParse p;
    const std::string shown = path.string();
    // Non-blocking, so that a named pipe cannot hold the game at the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        p.error = shown + ": cannot open it (" + std::strerror(errno) + ")";
        return p;
    }
    struct stat st {};
    std::string text;
    // Asks about the open descriptor, not the path, so the answer holds for the very file that is
    // read below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        p.error = shown + ": not a regular file";
    } else if (static_cast<std::uintmax_t>(st.st_size) > kMaxRecordingBytes) {
        p.error = shown + ": too large for a recording (" + std::to_string(st.st_size) + " bytes, at most " +
                  std::to_string(kMaxRecordingBytes) + ")";
    } else {
        text.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        // One read may return less than asked, so it goes on until the buffer is full. A signal
        // only repeats the call; an early end of file or an error leaves `got` short, which is
        // reported below.
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (got != text.size()) p.error = shown + ": could not read it whole (" + std::strerror(errno) + ")";
    }
    ::close(fd);
    if (!p.error.empty()) return p;
    p = parseRecording(text);
    if (!p.error.empty()) p.error = shown + ": " + p.error;
    return p;
}

std::string recordingPathProblem(const std::filesystem::path& path) {
    struct stat st {};
    // lstat looks at a link itself, so a link is refused even when it leads to a regular file.
    // When lstat fails, as for a path with nothing there, no problem is reported.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return path.string() + ": not a regular file; a recording only replaces one";
    return "";
}

std::string writeRecording(const std::filesystem::path& path, const RunRecording& r) {
    const std::string shown = path.string();
    if (std::string problem = recordingPathProblem(path); !problem.empty()) return problem;
    const std::string text = formatRecording(r);
    // Beside the target, because rename cannot cross file systems. The process id keeps two
    // running games from sharing a scratch file.
    const std::filesystem::path scratch = path.string() + ".part-" + std::to_string(::getpid());
    // O_EXCL makes the open fail if the scratch name already exists, so nothing there is
    // overwritten. On failure this call has created no file, and there is nothing to remove.
    const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return shown + ": cannot create it (" + std::strerror(errno) + ")";
    std::size_t put = 0;
    int error = 0;
    while (put < text.size()) {
        const ssize_t n = ::write(fd, text.data() + put, text.size() - put);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so a full disk is reported in its place.
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        put += static_cast<std::size_t>(n);
    }
    // The text must reach the disk before the rename; otherwise a crash could leave the final name
    // on an incomplete file. From here on each step runs only if it still makes sense, and the
    // first error is the one kept.
    if (!error && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    // Until this succeeds, an older recording at `path` stays as it was.
    if (!error && ::rename(scratch.c_str(), path.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(scratch.c_str());
        return shown + ": cannot write it (" + std::strerror(error) + ")";
    }
    return "";
}

}  // namespace game
