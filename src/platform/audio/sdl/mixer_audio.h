#pragma once
// Sound through SDL2_mixer. Supports: every clip of the book it is given,
// synthesized once at open; up to 32 sounds at once (the oldest is cut
// when all channels play); a per-play volume times the global volume.
// Does not: stream music, pan or pitch. A name it does not know is logged
// once and otherwise ignored. When no audio device can be opened, open()
// says why and the caller falls back to SilentAudio; the sound library's
// own error lines are kept off the terminal then.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/synth.h"

struct Mix_Chunk;

namespace platform {

class Log;

class MixerAudio final : public AudioOutput {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 32;

    explicit MixerAudio(Log* log = nullptr) : log_(log) {}
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // The clips open() makes; set before it.
    void setClips(ClipBook clips) { clips_ = std::move(clips); }
    bool open(std::string& error);
    void close();
    bool isOpen() const { return open_; }

    void play(const std::string& clip, float volume) override;
    std::size_t playCount() const { return plays_; }
    std::size_t clipCount() const { return chunks_.size(); }

private:
    bool openDevice(std::string& error);
    struct Clip {
        Mix_Chunk* chunk = nullptr;
        std::vector<std::int16_t> samples;  // the chunk points into these
    };
    Log* log_;
    ClipBook clips_;
    bool open_ = false;
    bool ownsSubsystem_ = false;
    std::map<std::string, Clip, std::less<>> chunks_;
    std::set<std::string, std::less<>> unknown_;
    std::size_t plays_ = 0;
};

}  // namespace platform
