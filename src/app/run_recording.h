#pragma once
// A recorded run: the seed and scene it started from, every frame's time,
// what reached the game's input before and during each frame (axes, pointer,
// keys, typed text, button presses), and the state hash after every fixed
// step. Replaying it must reach the same hashes.
//
// On disk it is a short text, one item a line:
//   broadside-recording 1
//   seed 7
//   scene 1
//   frame 3c888889            the frame time's float bits
//   before axis Horizontal 3f800000
//   during click active 412 ButtonFire
//   steps 30000               then one 16-digit hex hash a line
// Names are written with %XX for spaces, controls, '%' and bytes past ASCII.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace game {

struct RecordedEvent {
    enum class Kind { Axis, Pointer, PointerAt, Press, Release, Text, Click };
    Kind kind = Kind::Axis;
    std::string name;         // axis, key, typed text or the pressed object's name
    platform::Vec2 value{};   // axis value in x; pointer position
    bool held = false;        // pointer
    bool keptScene = false;   // click: the object is in the scene kept across loads
    std::uint64_t index = 0;  // click: the object's place in its scene's list
};

struct RecordedFrame {
    float dt = 0;
    std::vector<RecordedEvent> before;  // fed between the last frame and this one
    std::vector<RecordedEvent> during;  // fed while this frame ran (the autopilot's, at its end)
};

struct RunRecording {
    std::uint64_t seed = 1;
    std::string scene;
    std::vector<RecordedFrame> frames;
    std::vector<std::uint64_t> stepHashes;  // after every fixed step, in order
};

// Far above any real recording (an hour of frames is a few megabytes).
inline constexpr std::uintmax_t kMaxRecordingBytes = 256u << 20;

std::string formatRecording(const RunRecording& r);

struct RecordingParse {
    RunRecording recording;
    std::string error;  // "line N: problem"; empty when the text was understood
};
RecordingParse parseRecording(const std::string& text);

// Reads only a regular file of at most kMaxRecordingBytes; errors name the file.
RecordingParse readRecording(const std::filesystem::path& path);
// Writes a new file or replaces a regular file, never through a link, a
// device or a pipe: the text goes to a scratch file beside it, then is
// renamed into place. Returns an error, or "".
std::string writeRecording(const std::filesystem::path& path, const RunRecording& r);
// Why `path` cannot take a recording (something other than a regular file is
// there), or "": checked before a run, so that a long run is not lost at the end.
std::string recordingPathProblem(const std::filesystem::path& path);

}  // namespace game
