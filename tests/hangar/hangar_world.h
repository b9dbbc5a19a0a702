#pragma once
// The screens between matches, run headless as a game session runs them:
// the real scenes and templates over an in-memory profile and silent audio.
#include <string>

#include "battle/battle_fixture.h"
#include "platform/ui/widgets.h"

namespace hangar_test {

using namespace platform;

struct HangarWorld : battle_test::BattleWorld {
    // Loads a scene and runs its first frame.
    void enter(const char* scene) {
        ASSERT_TRUE(engine.loadSceneNow(scene));
        frames(1);
    }
    Button* button(const char* name) const {
        SceneObject* o = engine.find(name);
        return o ? o->get<Button>() : nullptr;
    }
    std::string text(const char* name) const {
        SceneObject* o = engine.find(name);
        const Text* t = o ? o->get<Text>() : nullptr;
        return t ? t->text : "<missing " + std::string(name) + ">";
    }
    float volume() const { return audio.globalVolume(); }
};

}  // namespace hangar_test
