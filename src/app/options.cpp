/*
 * Turns the command line into Options or one error message. The first word can pick a subcommand;
 * otherwise each argument is either a flag set on the spot or a name looked up in a table of
 * setters, which store the value and return an error text. The names seen are collected on the way
 * and checked against the mode only at the end, because a later option can still change the mode.
 * Parsing stops at the first error.
 */
#include "app/options.h"

#include <functional>
#include <map>
#include <set>

#include "app/decimal_number.h"

namespace game {
namespace {

// Splits at the first x, so 1280x720 gives 1280 and 720. The range of 16 to 8192 a side is tested
// after parsing into w and h, so on false the caller must not rely on what they hold.
bool parseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    return parseDecimal(text.substr(0, x), w) && parseDecimal(text.substr(x + 1), h) && w >= 16 && h >= 16 &&
           w <= 8192 && h <= 8192;
}

using ValueSetter = std::function<std::string(Options&, const std::string&)>;

// Options that take a value: name -> how to store it (returns an error or "").
const std::map<std::string, ValueSetter>& valueOptions() {
    // Built once, on the first call. An option added here must also be listed in appliesTo for
    // each mode that reads it, or checkAgainstMode refuses it.
    static const std::map<std::string, ValueSetter> table = {
        {"--scene",
         [](Options& o, const std::string& v) -> std::string {
             // The text setters store first and complain after; that is enough because
             // parseOptions returns as soon as a setter reports an error.
             o.scene = v;
             return v.empty() ? "--scene needs a scene name" : "";
         }},
        {"--seed",
         [](Options& o, const std::string& v) -> std::string {
             std::uint64_t s = 0;
             // Parsed into a local, so a refused value leaves the optional unset.
             if (!parseDecimal(v, s)) return "--seed needs a whole number from 0 up, not '" + v + "'";
             o.seed = s;
             return "";
         }},
        {"--profile",
         [](Options& o, const std::string& v) -> std::string {
             o.profilePath = v;
             return v.empty() ? "--profile needs a file path" : "";
         }},
        {"--frames",
         [](Options& o, const std::string& v) -> std::string {
             long long n = 0;
             if (!parseDecimal(v, n) || n < 1) return "--frames needs a whole number of at least 1, not '" + v + "'";
             o.frames = n;
             return "";
         }},
        {"--seconds",
         [](Options& o, const std::string& v) -> std::string {
             double s = 0;
             if (!parseDecimal(v, s) || s <= 0) return "--seconds needs a number of seconds above 0, not '" + v + "'";
             o.seconds = s;
             return "";
         }},
        {"--matches",
         [](Options& o, const std::string& v) -> std::string {
             int n = 0;
             if (!parseDecimal(v, n) || n < 1) return "--matches needs a whole number of at least 1, not '" + v + "'";
             o.matches = n;
             return "";
         }},
        {"--size",
         [](Options& o, const std::string& v) -> std::string {
             if (!parseSize(v, o.width, o.height)) return "--size needs WIDTHxHEIGHT such as 1280x720, not '" + v + "'";
             return "";
         }},
        {"--screenshot",
         [](Options& o, const std::string& v) -> std::string {
             // The one setter that changes the mode. It overrides Headless too, but
             // checkAgainstMode then refuses the pair; for the bench, parseOptions puts the mode
             // back.
             o.mode = RunMode::Screenshot;
             o.screenshotPath = v;
             return v.empty() ? "--screenshot needs a file path" : "";
         }},
        {"--record",
         [](Options& o, const std::string& v) -> std::string {
             o.recordPath = v;
             return v.empty() ? "--record needs a file path" : "";
         }},
        {"--ships",
         [](Options& o, const std::string& v) -> std::string {
             int n = 0;
             if (!parseDecimal(v, n) || n < 2 || n > 5000)
                 return "--ships needs a whole number from 2 to 5000, not '" + v + "'";
             o.benchShips = n;
             return "";
         }},
    };
    return table;
}

// Words for the refusal message. Only Window falls to the default in practice, since parseOptions
// returns before the mode check for profile, analytics, replay, help and version.
const char* modeName(RunMode mode) {
    switch (mode) {
        case RunMode::Headless:
            return "a headless run";
        case RunMode::Screenshot:
            return "a screenshot";
        case RunMode::Bench:
            return "the bench";
        default:
            return "a window run";
    }
}

// The options each mode reads; any other is refused rather than ignored,
// so a mistyped line never silently does something else than asked.
bool appliesTo(const std::string& option, RunMode mode) {
    static const std::map<RunMode, std::set<std::string>> table = {
        {RunMode::Window, {"--scene", "--seed", "--profile", "--autopilot", "--size", "--offline"}},
        {RunMode::Headless,
         {"--headless", "--scene", "--seed", "--profile", "--autopilot", "--json", "--frames", "--seconds", "--matches",
          "--offline", "--state-hash", "--record"}},
        {RunMode::Screenshot,
         {"--screenshot", "--scene", "--seed", "--profile", "--autopilot", "--frames", "--size", "--offline"}},
        {RunMode::Bench, {"--ships", "--seconds", "--seed", "--json", "--state-hash"}},
    };
    // A mode without a row accepts no option at all.
    const auto it = table.find(mode);
    return it != table.end() && it->second.count(option) != 0;
}

// Returns the first problem found, or an empty string. Repeats are looked for before anything
// else, by name alone, so --seed 1 --seed=1 is refused even though the values agree.
std::string checkAgainstMode(const std::vector<std::string>& given, RunMode mode) {
    std::set<std::string> seen;
    for (const std::string& option : given) {
        if (!seen.insert(option).second) return option + " is given twice";
    }
    // Tested before the table so that the message explains the clash; the table alone would only
    // say that --headless does not apply to a screenshot.
    if (seen.count("--headless") && seen.count("--screenshot"))
        return "--headless and --screenshot cannot be used together: a screenshot is already drawn without a window";
    for (const std::string& option : given) {
        if (!appliesTo(option, mode)) return std::string(option) + " does not apply to " + modeName(mode);
    }
    return "";
}

}  // namespace

// Fills the options from left to right and checks them as a set at the end. When error is not
// empty, the options may be half filled and are not meant to be used.
ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    std::size_t i = 0;
    // Only the first word can name a subcommand. What follows is handed on unparsed, so "profile
    // --help" is answered by the subcommand's own parser and not by the loop below.
    if (!args.empty() && (args[0] == "profile" || args[0] == "analytics")) {
        o.mode = args[0] == "profile" ? RunMode::Profile : RunMode::Analytics;
        o.subArgs.assign(args.begin() + 1, args.end());
        return r;
    }
    if (!args.empty() && args[0] == "replay") {
        o.mode = RunMode::Replay;
        if (args.size() != 2 || args[1].empty()) r.error = "replay needs one recording file: broadside replay FILE";
        else o.replayPath = args[1];
        return r;
    }
    if (!args.empty() && args[0] == "bench") {
        o.mode = RunMode::Bench;
        // Steps over the word "bench", which the loop would refuse as an unexpected argument.
        i = 1;
    }
    std::vector<std::string> given;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Help and version win at once over whatever stands to their right, and skip the mode
        // check. A bad option further left has already returned its error.
        if (a == "--help" || a == "-h") {
            o.mode = RunMode::Help;
            return r;
        }
        if (a == "--version") {
            o.mode = RunMode::Version;
            return r;
        }
        if (a == "--headless" || a == "--autopilot" || a == "--json" || a == "--offline" || a == "--state-hash") {
            given.push_back(a);
            // Switches only from the default mode, so --headless after bench or --screenshot
            // leaves the mode alone and is refused by the final check.
            if (a == "--headless" && o.mode == RunMode::Window) o.mode = RunMode::Headless;
            if (a == "--autopilot") o.autopilot = true;
            if (a == "--json") o.json = true;
            if (a == "--offline") o.offline = true;
            if (a == "--state-hash") o.stateHash = true;
            continue;
        }
        std::string name = a, value;
        bool inlineValue = false;
        // Splits at the first '=', so --scene=a=b gives the value a=b. Flags were compared whole
        // above, so --json=1 gets here, is not in the table and ends as an unknown option.
        if (const auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            inlineValue = true;
        }
        const auto it = valueOptions().find(name);
        if (it == valueOptions().end()) {
            // The message quotes the whole argument, value included, and a leading dash decides
            // whether it is called an option or a stray argument.
            r.error = a.rfind("-", 0) == 0 ? "unknown option '" + a + "'" : "unexpected argument '" + a + "'";
            return r;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                r.error = name + " needs a value";
                return r;
            }
            // The next argument is taken whatever it looks like: --scene --json asks for a scene
            // called "--json" and does not set the flag.
            value = args[++i];
        }
        given.push_back(name);
        const RunMode before = o.mode;
        r.error = it->second(o, value);
        // Keeps "bench --screenshot x.png" a bench, so that the final check refuses --screenshot.
        // Without this the line would quietly turn into a screenshot run.
        if (before == RunMode::Bench) o.mode = RunMode::Bench;
        if (!r.error.empty()) return r;
    }
    r.error = checkAgainstMode(given, o.mode);
    // Reached with a record path only in a headless run, as no other mode accepts --record. Both
    // rules exist because a replay has neither the user's profile nor a choice of device.
    if (r.error.empty() && !o.recordPath.empty() && o.profilePath)
        r.error = "--record plays on a fresh profile (a replay has no other), so it does not take --profile";
    else if (r.error.empty() && !o.recordPath.empty() && o.offline)
        r.error = "--record plays on the fixed device a replay has, so it does not take --offline";
    return r;
}

// The figures in this text are typed by hand: ten minutes stands for kDefaultSecondsCap (600
// seconds), 1/60 s for kHeadlessFrameTime and 1280x720 for the defaults in Options, so they have
// to change together.
std::string usageText() {
    return R"(Usage:
  broadside [--scene NAME] [--seed N] [--profile PATH] [--autopilot] [--size WxH] [--offline]
      Opens a window and plays.
  broadside --headless [--frames N] [--seconds S] [--matches N] [--scene NAME]
                       [--seed N] [--profile PATH] [--autopilot] [--json] [--offline]
                       [--state-hash] [--record FILE]
      Runs the same game with no window and no sound, as fast as the machine
      allows, with a fixed frame time of 1/60 s. It stops at the first limit
      reached; with none given it stops after one finished match. Without
      --frames or --seconds it also stops after ten simulated minutes per
      match asked for. Without --profile it plays on a fresh profile kept
      in memory, so your own profile is never touched. --state-hash prints
      a hash of the simulation's state at the end; --record writes the run
      (seed, inputs, frame times, the hash after every fixed step) to FILE.
  broadside replay FILE
      Plays a recorded run twice and checks that every fixed step reaches
      the recorded state hash.
  broadside --screenshot PATH [--scene NAME] [--frames N] [--size WxH]
                           [--seed N] [--profile PATH] [--autopilot] [--offline]
      Renders offscreen (no display needed) and writes a PNG after N frames
      (default 120) at the given size (default 1280x720).
  Headless runs and screenshots play on a fixed device: English, online.
  A window reads the language and the network from the machine. --offline
  makes any of them play as if no network were reachable.
  broadside bench --ships N [--seconds S] [--seed N] [--json] [--state-hash]
      Runs an arena match headless with N ships and prints how fast it ran.
  broadside profile [--profile PATH] dump | get KEY | set [--text] KEY VALUE
      Reads or changes the saved profile, for support.
  broadside analytics [--profile PATH] dump
      Prints the analytics events kept beside the profile, one JSON line each.
  broadside --help | --version
Numbers are whole decimal numbers (seconds may have a decimal point); an
option that the chosen mode does not read is refused.
)";
}

}  // namespace game
