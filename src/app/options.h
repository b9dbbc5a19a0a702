#pragma once
// The command line of the game. Parsing never touches anything: a bad option
// comes back as a message and the caller prints the usage and exits.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

enum class RunMode { Window, Headless, Screenshot, Profile, Analytics, Bench, Replay, Help, Version };

struct Options {
    RunMode mode = RunMode::Window;
    std::optional<std::string> scene;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> profilePath;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::optional<int> matches;
    bool autopilot = false;
    bool json = false;
    bool offline = false;    // the device reports no network
    bool stateHash = false;  // print the simulation's state hash at the end
    std::string recordPath;  // headless: record the run to this file
    std::string replayPath;  // replay: the recording to play
    std::string screenshotPath;
    int width = 1280, height = 720;
    int benchShips = 10;
    std::vector<std::string> subArgs;  // everything after "profile" or "analytics"
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the line was understood
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usageText();

}  // namespace game
