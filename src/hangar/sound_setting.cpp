#include "hangar/sound_setting.h"

#include "platform/audio/audio.h"
#include "profile/profile_access.h"
#include "profile/profile_keys.h"

namespace game {

bool soundMuted(const platform::Engine& engine) { return profileInt(engine, keys::Sounds) != 0; }

void applySoundSetting(platform::Engine& engine) {
    if (auto* audio = engine.service<platform::AudioOutput>()) audio->setGlobalVolume(soundMuted(engine) ? 0.0f : 1.0f);
}

// Any value but 0 reads as muted, so the flip is 1 - value only for 0 and 1;
// an odd stored value turns sound on rather than giving a third state.
bool toggleSoundSetting(platform::Engine& engine) {
    setProfileInt(engine, keys::Sounds, soundMuted(engine) ? 0 : 1);
    applySoundSetting(engine);
    return soundMuted(engine);
}

}  // namespace game
