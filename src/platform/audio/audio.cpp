/*
 * Counts recorded plays by exact clip name, and passes a source's clip and volume to the engine's
 * AudioOutput service.
 */
#include "platform/audio/audio.h"

#include "platform/core/engine.h"

namespace platform {

std::size_t SilentAudio::countOf(const std::string& c) const {
    std::size_t n = 0;
    for (const auto& p : played_)
        if (p.clip == c) ++n;
    return n;
}

void AudioSource::play() {
    if (clip.empty()) return;
    if (auto* out = engine().service<AudioOutput>()) out->play(clip, volume);
}

}  // namespace platform
