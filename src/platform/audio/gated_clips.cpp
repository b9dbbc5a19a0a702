/*
 * Turns a clip name and volume into a voice on the device. The first play that passes the gain and
 * running checks has load() synthesize the whole book. A clip's place in the book is both its
 * device number and its index in seconds_, so the book must keep its order once loaded.
 */
#include "platform/audio/gated_clips.h"

#include <algorithm>
#include <climits>

#include "platform/core/log.h"

namespace platform {

void GatedClipOutput::load() {
    loaded_ = true;
    const int rate = device_.sampleRate();
    seconds_.assign(book_.size(), 0);
    for (std::size_t i = 0; i < book_.size(); ++i) {
        const std::vector<float> samples = synthesizeClip(book_[i].make, rate);
        if (samples.empty() || !device_.load(static_cast<int>(i), samples, rate)) continue;
        seconds_[i] = static_cast<double>(samples.size()) / static_cast<double>(rate);
    }
}

void GatedClipOutput::play(const std::string& clip, float volume) {
    const float gain = std::clamp(volume, 0.0f, 1.0f) * globalVolume();
    if (gain <= 0 || !device_.running()) return;
    if (!loaded_) load();
    const auto named = std::find_if(book_.begin(), book_.end(), [&](const NamedClip& c) { return c.name == clip; });
    const std::size_t index = static_cast<std::size_t>(named - book_.begin());
    // A clip that gave no samples or failed to load keeps length 0 and is handled like an unknown
    // name.
    if (named == book_.end() || seconds_[index] <= 0) {
        if (unknown_.insert(clip).second && log_) log_->debug("audio: no clip named \"" + clip + "\"");
        return;
    }
    const double now = device_.now();
    // Ended voices go first, so they never cost a sounding one its place.
    std::erase_if(voices_, [&](const Voice& v) { return v.endsAt <= now; });
    if (voices_.size() >= kVoices) {
        device_.stop(voices_.front().id);
        voices_.erase(voices_.begin());
    }
    const int id = nextVoice_;
    nextVoice_ = nextVoice_ == INT_MAX ? 1 : nextVoice_ + 1;
    if (!device_.start(static_cast<int>(index), id, gain)) return;
    voices_.push_back({id, now + seconds_[index]});
    ++plays_;
}

}  // namespace platform
