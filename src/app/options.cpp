#include "app/options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace game {
namespace {

template <class T>
bool parseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        try {
            std::size_t used = 0;
            out = static_cast<T>(std::stod(text, &used));
            return used == text.size() && std::isfinite(static_cast<double>(out));
        } catch (...) {
            return false;
        }
    } else {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    }
}

bool parseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    return parseNumber(text.substr(0, x), w) && parseNumber(text.substr(x + 1), h) && w >= 16 && h >= 16 &&
           w <= 8192 && h <= 8192;
}

using ValueSetter = std::function<std::string(Options&, const std::string&)>;

// Options that take a value: name -> how to store it (returns an error or "").
const std::map<std::string, ValueSetter>& valueOptions() {
    static const std::map<std::string, ValueSetter> table = {
        {"--scene", [](Options& o, const std::string& v) -> std::string {
             o.scene = v;
             return v.empty() ? "--scene needs a scene name" : "";
         }},
        {"--seed", [](Options& o, const std::string& v) -> std::string {
             std::uint64_t s = 0;
             if (!parseNumber(v, s)) return "--seed needs a whole number from 0 up, not '" + v + "'";
             o.seed = s;
             return "";
         }},
        {"--profile", [](Options& o, const std::string& v) -> std::string {
             o.profilePath = v;
             return v.empty() ? "--profile needs a file path" : "";
         }},
        {"--frames", [](Options& o, const std::string& v) -> std::string {
             long long n = 0;
             if (!parseNumber(v, n) || n < 1) return "--frames needs a whole number of at least 1, not '" + v + "'";
             o.frames = n;
             return "";
         }},
        {"--seconds", [](Options& o, const std::string& v) -> std::string {
             double s = 0;
             if (!parseNumber(v, s) || s <= 0) return "--seconds needs a number of seconds above 0, not '" + v + "'";
             o.seconds = s;
             return "";
         }},
        {"--matches", [](Options& o, const std::string& v) -> std::string {
             int n = 0;
             if (!parseNumber(v, n) || n < 1) return "--matches needs a whole number of at least 1, not '" + v + "'";
             o.matches = n;
             return "";
         }},
        {"--size", [](Options& o, const std::string& v) -> std::string {
             if (!parseSize(v, o.width, o.height)) return "--size needs WIDTHxHEIGHT such as 1280x720, not '" + v + "'";
             return "";
         }},
        {"--screenshot", [](Options& o, const std::string& v) -> std::string {
             o.mode = RunMode::Screenshot;
             o.screenshotPath = v;
             return v.empty() ? "--screenshot needs a file path" : "";
         }},
        {"--ships", [](Options& o, const std::string& v) -> std::string {
             int n = 0;
             if (!parseNumber(v, n) || n < 2 || n > 5000) return "--ships needs a whole number from 2 to 5000, not '" + v + "'";
             o.benchShips = n;
             return "";
         }},
    };
    return table;
}

}  // namespace

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    std::size_t i = 0;
    if (!args.empty() && (args[0] == "profile" || args[0] == "analytics")) {
        o.mode = args[0] == "profile" ? RunMode::Profile : RunMode::Analytics;
        o.subArgs.assign(args.begin() + 1, args.end());
        return r;
    }
    if (!args.empty() && args[0] == "bench") {
        o.mode = RunMode::Bench;
        i = 1;
    }
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.mode = RunMode::Help;
            return r;
        }
        if (a == "--version") {
            o.mode = RunMode::Version;
            return r;
        }
        if (a == "--headless") {
            if (o.mode == RunMode::Window) o.mode = RunMode::Headless;
            continue;
        }
        if (a == "--autopilot") { o.autopilot = true; continue; }
        if (a == "--json") { o.json = true; continue; }
        if (a == "--offline") { o.offline = true; continue; }
        std::string name = a, value;
        bool inlineValue = false;
        if (const auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            inlineValue = true;
        }
        const auto it = valueOptions().find(name);
        if (it == valueOptions().end()) {
            r.error = a.rfind("-", 0) == 0 ? "unknown option '" + a + "'" : "unexpected argument '" + a + "'";
            return r;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                r.error = name + " needs a value";
                return r;
            }
            value = args[++i];
        }
        const RunMode before = o.mode;
        r.error = it->second(o, value);
        if (before == RunMode::Bench) o.mode = RunMode::Bench;
        if (!r.error.empty()) return r;
    }
    if (o.offline && o.mode == RunMode::Bench) r.error = "--offline is for window, headless and screenshot runs";
    return r;
}

std::string usageText() {
    return R"(Usage:
  broadside [--scene NAME] [--seed N] [--profile PATH] [--autopilot] [--offline]
      Opens a window and plays.
  broadside --headless [--frames N] [--seconds S] [--matches N] [--scene NAME]
                       [--seed N] [--profile PATH] [--autopilot] [--json] [--offline]
      Runs the same game with no window and no sound, as fast as the machine
      allows, with a fixed frame time of 1/60 s. It stops at the first limit
      reached; with none given it stops after one finished match. Without
      --frames or --seconds it also stops after ten simulated minutes per
      match asked for. Without --profile it plays on a fresh profile kept
      in memory, so your own profile is never touched.
  broadside --screenshot PATH [--scene NAME] [--frames N] [--size WxH] [--offline]
      Renders offscreen (no display needed) and writes a PNG after N frames
      (default 120) at the given size (default 1280x720).
  Headless runs and screenshots play on a fixed device: English, online.
  A window reads the language and the network from the machine. --offline
  makes any of them play as if no network were reachable.
  broadside bench --ships N [--seconds S] [--seed N] [--json]
      Runs an arena match headless with N ships and prints how fast it ran.
  broadside profile [--profile PATH] dump | get KEY | set [--text] KEY VALUE
      Reads or changes the saved profile, for support.
  broadside analytics [--profile PATH] dump
      Prints the analytics events kept beside the profile, one JSON line each.
  broadside --help | --version
)";
}

}  // namespace game
