#include "platform/audio/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#if BROADSIDE_HAS_ALSA
#include <alsa/asoundlib.h>
#endif

#include <algorithm>
#include <cmath>

#include "platform/audio/synth.h"
#include "platform/core/log.h"

namespace platform {

namespace {

#if BROADSIDE_HAS_ALSA
// The sound library reports each device it fails to open on the terminal,
// line after line. While a device is looked for, and for good once none
// opens, it says nothing: the caller says once, plainly, what it means.
void quietSoundLibrary(const char*, int, const char*, int, const char*, ...) {}
void hushSoundLibrary() { snd_lib_error_set_handler(quietSoundLibrary); }
void letSoundLibrarySpeak() { snd_lib_error_set_handler(nullptr); }
#else
void hushSoundLibrary() {}
void letSoundLibrarySpeak() {}
#endif

}  // namespace

MixerAudio::~MixerAudio() { close(); }

bool MixerAudio::open(std::string& error) {
    if (open_) return true;
    hushSoundLibrary();
    const bool opened = openDevice(error);
    if (opened) letSoundLibrarySpeak();  // a device that works may report its troubles
    return opened;
}

bool MixerAudio::openDevice(std::string& error) {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("audio: ") + SDL_GetError();
            return false;
        }
        ownsSubsystem_ = true;
    }
    // Stereo 16-bit at our own rate; SDL converts if the device differs.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        error = std::string("audio: ") + Mix_GetError();
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
        return false;
    }
    Mix_AllocateChannels(kChannels);
    for (const NamedClip& recipe : clips_) {
        const std::vector<float> mono = synthesizeClip(recipe.make, kRate);
        Clip c;
        c.samples.resize(mono.size() * 2);
        for (std::size_t i = 0; i < mono.size(); ++i) {
            const auto v = static_cast<std::int16_t>(std::lround(std::clamp(mono[i], -1.0f, 1.0f) * 32767.0f));
            c.samples[i * 2] = c.samples[i * 2 + 1] = v;
        }
        c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.samples.data()),
                                    static_cast<Uint32>(c.samples.size() * sizeof(std::int16_t)));
        if (c.chunk) chunks_.emplace(recipe.name, std::move(c));
    }
    open_ = true;
    return true;
}

void MixerAudio::close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [name, c] : chunks_) Mix_FreeChunk(c.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
    open_ = false;
}

void MixerAudio::play(const std::string& clip, float volume) {
    if (!open_) return;
    auto it = chunks_.find(clip);
    if (it == chunks_.end()) {
        if (unknown_.insert(clip).second && log_) log_->debug("audio: no clip named \"" + clip + "\"");
        return;
    }
    const float v = std::clamp(volume, 0.0f, 1.0f) * globalVolume();
    if (v <= 0) return;
    int channel = Mix_PlayChannel(-1, it->second.chunk, 0);
    if (channel < 0) {
        // Every channel busy: cut the one playing longest.
        const int oldest = Mix_GroupOldest(-1);
        if (oldest >= 0) Mix_HaltChannel(oldest);
        channel = Mix_PlayChannel(-1, it->second.chunk, 0);
    }
    if (channel < 0) return;
    Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
    ++plays_;
}

}  // namespace platform
