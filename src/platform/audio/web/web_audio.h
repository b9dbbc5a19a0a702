#pragma once
// Sound through the browser's Web Audio. Browsers start an audio context only
// inside a user's gesture, so the context is made and resumed at the page's
// first touch, click or key, and until then nothing sounds and nothing
// fails (GatedClipOutput). Each clip becomes one AudioBuffer at the
// context's own rate; each play is a buffer source through a gain node.
#include "platform/audio/gated_clips.h"

namespace platform {

class WebAudio final : public AudioOutput {
public:
    // Starts listening for the gesture that lets sound start.
    explicit WebAudio(ClipBook clips, Log* log = nullptr);
    void play(const std::string& clip, float volume) override;
    // True once the browser let the context run.
    bool started();

private:
    class ContextDevice final : public SoundDevice {
    public:
        bool running() override;
        int sampleRate() override;
        double now() override;
        bool load(int clip, const std::vector<float>& samples, int sampleRate) override;
        bool start(int clip, int voice, float gain) override;
        void stop(int voice) override;
    };
    ContextDevice device_;
    GatedClipOutput clips_;
};

}  // namespace platform
