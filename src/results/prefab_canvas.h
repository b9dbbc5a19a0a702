#pragma once
// The in-match menu: a home button opens a menu panel over the running match,
// a close button removes it, and an exit button leaves the match half a
// second later, as a "leave", through the match director's end sequence.
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace game {

class PrefabCanvas : public platform::Behaviour {
public:
    static constexpr float kLeaveDelay = 0.5f;

    // The panel kept inactive in the scene; each opening shows a fresh copy of
    // it, built by the same factory that built it (objects are not cloned).
    platform::ObjectRef MenuPlane;
    platform::Template menuPlaneTemplate;
    platform::ObjectRef menuPlane;  // the copy now open, if any

    void onCreate() override;
    void onStart() override;
    // "ButtonHome", "ButtonClose" or "ButtonExit"; any other name does nothing.
    void ButtonPress(std::string_view name);

private:
    void openPanel();
    void wireButtons(platform::SceneObject& panel);
    platform::Routine BacktoMenu();
};

}  // namespace game
