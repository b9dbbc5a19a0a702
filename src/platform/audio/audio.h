#pragma once
// Sound: named clips (synthesized at start-up by the back-end), sources with a
// volume that play them, and one global volume. The silent back-end used
// headless plays nothing but records every request, for tests and reports.
#include <string>
#include <vector>

#include "platform/core/behaviour.h"

namespace platform {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void play(const std::string& clip, float volume) = 0;
    void setGlobalVolume(float v) { globalVolume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
    float globalVolume() const { return globalVolume_; }

private:
    float globalVolume_ = 1;
};

class SilentAudio final : public AudioOutput {
public:
    struct Played {
        std::string clip;
        float volume;
    };
    void play(const std::string& clip, float volume) override { played_.push_back({clip, volume * globalVolume()}); }
    const std::vector<Played>& played() const { return played_; }
    std::size_t countOf(const std::string& clip) const;
    void clear() { played_.clear(); }

private:
    std::vector<Played> played_;
};

class AudioSource : public Behaviour {
public:
    std::string clip;
    float volume = 1;
    bool playOnStart = false;
    // Plays through the engine's AudioOutput service, if there is one.
    void play();
    void onStart() override {
        if (playOnStart) play();
    }
};

}  // namespace platform
