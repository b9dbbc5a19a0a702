#include "results/prefab_canvas.h"

#include <string>
#include <vector>

#include "battle/game_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace game {

namespace {

GameManager* director(const platform::Engine& engine) {
    platform::SceneObject* obj = engine.find("GameManager");
    return obj ? obj->get<GameManager>() : nullptr;
}

}  // namespace

void PrefabCanvas::onCreate() {
    for (const char* name : {"ButtonHome", "ButtonClose", "ButtonExit"})
        registerMethod(name, [this, name] { ButtonPress(name); });
}

void PrefabCanvas::onStart() {
    if (MenuPlane) MenuPlane->setActive(false);
}

// Each name is tested on its own, in this order.
void PrefabCanvas::ButtonPress(std::string_view name) {
    if (name == "ButtonHome") openPanel();
    if (name == "ButtonClose") {
        if (MenuPlane) MenuPlane->setActive(false);
        if (menuPlane) engine().destroy(*menuPlane);
    }
    if (name == "ButtonExit") startRoutine(BacktoMenu());
}

// A copy opened before is not closed, only forgotten.
void PrefabCanvas::openPanel() {
    platform::SceneObject* authored = MenuPlane.get();
    if (!authored) return;
    authored->setActive(true);
    platform::SceneObject& copy = engine().instantiate(menuPlaneTemplate, authored->position(), authored->rotation());
    copy.setParent(object().parent(), false);
    copy.setLocalPosition(authored->localPosition());
    copy.setLocalScale(authored->localScale());
    copy.setActive(true);
    wireButtons(copy);
    menuPlane = &copy;
    authored->setActive(false);
}

// A copy's buttons press this behaviour under their own names.
void PrefabCanvas::wireButtons(platform::SceneObject& panel) {
    std::vector<platform::Button*> buttons;
    panel.getAllInChildren(buttons);
    for (platform::Button* button : buttons) {
        const std::string& name = button->object().name();
        if (hasMethod(name)) button->addHandler(*this, name);
    }
}

// The director ends the match on its next frame: the result is written as a
// "leave" and, its end delay being already past, the results screen follows.
platform::Routine PrefabCanvas::BacktoMenu() {
    co_await platform::WaitSeconds{kLeaveDelay};
    if (GameManager* gm = director(engine())) gm->leave = 1;
    if (GameManager* gm = director(engine())) gm->timerEnd = 2.51f;
}

}  // namespace game
