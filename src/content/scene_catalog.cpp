#include "content/scene_catalog.h"

namespace game {
namespace {

// The first scene of a run: it only hands over to the hangar.
class BootLoader : public platform::Behaviour {
public:
    void onStart() override { engine().loadScene("Menu"); }
};

void buildBoot(platform::Engine& engine) {
    engine.createObject("Boot").add<BootLoader>();
}

void buildMenu(platform::Engine& engine) {
    engine.createObject("MenuManager");
}

}  // namespace

void registerContent(platform::Engine& engine) {
    auto& scenes = engine.scenes();
    scenes.add(kBootScene, buildBoot);
    scenes.add("Menu", buildMenu);
}

}  // namespace game
