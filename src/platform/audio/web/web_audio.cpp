#include "platform/audio/web/web_audio.h"

#include <emscripten.h>

namespace platform {
namespace {

// The listeners stay for the page's life: a context the browser suspends
// again (a phone call, the page in the background) is resumed at the next
// gesture, and one that runs costs a gesture no more than a look at its state.
// clang-format off
EM_JS(void, page_audio_listen, (), {
    if (Module.audio) return;
    var audio = {context: null, buffers: [], voices: {}};
    Module.audio = audio;
    var events = ["pointerdown", "touchstart", "touchend", "mousedown", "keydown"];
    var unlock = function() {
        try {
            if (!audio.context) {
                var Context = window.AudioContext || window.webkitAudioContext;
                if (!Context) return;
                audio.context = new Context();
            }
            if (audio.context.state !== "running") {
                var resumed = audio.context.resume();
                if (resumed && resumed.catch) resumed.catch(function() {});
            }
        } catch (e) {
        }
    };
    events.forEach(function(name) { window.addEventListener(name, unlock, {capture: true, passive: true}); });
});
// clang-format on

// clang-format off
EM_JS(int, page_audio_running, (), {
    var context = Module.audio && Module.audio.context;
    return context && context.state === "running" ? 1 : 0;
});
// clang-format on

// clang-format off
EM_JS(int, page_audio_rate, (), { return Module.audio.context.sampleRate | 0; });
// clang-format on

// clang-format off
EM_JS(double, page_audio_now, (), { return Module.audio.context.currentTime; });
// clang-format on

// clang-format off
EM_JS(int, page_audio_load, (int clip, const float* samples, int count, int rate), {
    try {
        var buffer = Module.audio.context.createBuffer(1, count, rate);
        buffer.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
        Module.audio.buffers[clip] = buffer;
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(int, page_audio_start, (int clip, int voice, float gain), {
    var audio = Module.audio;
    try {
        var source = audio.context.createBufferSource();
        source.buffer = audio.buffers[clip];
        var level = audio.context.createGain();
        level.gain.value = gain;
        source.connect(level);
        level.connect(audio.context.destination);
        source.onended = function() { delete audio.voices[voice]; };
        source.start();
        audio.voices[voice] = source;
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(void, page_audio_stop, (int voice), {
    var source = Module.audio.voices[voice];
    if (!source) return;
    delete Module.audio.voices[voice];
    try {
        source.stop();
    } catch (e) {
    }
});
// clang-format on

}  // namespace

WebAudio::WebAudio(ClipBook clips, Log* log) : clips_(device_, std::move(clips), log) { page_audio_listen(); }

void WebAudio::play(const std::string& clip, float volume) {
    clips_.setGlobalVolume(globalVolume());
    clips_.play(clip, volume);
}

bool WebAudio::started() { return device_.running(); }

bool WebAudio::ContextDevice::running() { return page_audio_running() != 0; }
int WebAudio::ContextDevice::sampleRate() { return page_audio_rate(); }
double WebAudio::ContextDevice::now() { return page_audio_now(); }

bool WebAudio::ContextDevice::load(int clip, const std::vector<float>& samples, int sampleRate) {
    return page_audio_load(clip, samples.data(), static_cast<int>(samples.size()), sampleRate) != 0;
}

bool WebAudio::ContextDevice::start(int clip, int voice, float gain) {
    return page_audio_start(clip, voice, gain) != 0;
}

void WebAudio::ContextDevice::stop(int voice) { page_audio_stop(voice); }

}  // namespace platform
