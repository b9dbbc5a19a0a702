#pragma once
// Sound for a device that may only start once the user has touched the page
// (a browser's audio context): until the device says it runs, every play is
// dropped, quietly, so nothing piles up to burst out at the first touch and
// nothing fails. Once it runs, every clip of the book is synthesized at the
// device's own rate and handed to it once; then each play starts a voice at
// the play's volume times the global volume, up to kVoices at once (the
// oldest is cut when all play). A name it does not know is logged once.
#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/synth.h"

namespace platform {

class Log;

// What such a device does; the browser gives one form, tests a fake.
class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    virtual bool running() = 0;
    virtual int sampleRate() = 0;
    // Seconds on the device's own clock.
    virtual double now() = 0;
    virtual bool load(int clip, const std::vector<float>& samples, int sampleRate) = 0;
    // Starts clip `clip` as voice `voice`; false when it could not.
    virtual bool start(int clip, int voice, float gain) = 0;
    virtual void stop(int voice) = 0;
};

class GatedClipOutput final : public AudioOutput {
public:
    static constexpr std::size_t kVoices = 32;

    GatedClipOutput(SoundDevice& device, ClipBook clips, Log* log = nullptr)
        : device_(device), book_(std::move(clips)), log_(log) {}

    void play(const std::string& clip, float volume) override;
    std::size_t plays() const { return plays_; }
    bool clipsLoaded() const { return loaded_; }

private:
    struct Voice {
        int id = 0;
        double endsAt = 0;
    };
    void load();

    SoundDevice& device_;
    ClipBook book_;
    Log* log_;
    bool loaded_ = false;
    std::vector<double> seconds_;  // each clip's length, by its place in the book
    std::vector<Voice> voices_;    // oldest first
    std::set<std::string, std::less<>> unknown_;
    int nextVoice_ = 1;
    std::size_t plays_ = 0;
};

}  // namespace platform
