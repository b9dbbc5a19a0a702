#pragma once
// The hangar tutorial, on its own object with two hint overlays: on the
// first hangar visit after the tutorial match it gives its gold, points to
// the hull panel (step 1), then to an upgrade (step 2), and ends once the
// upgrade window has been opened: the tutorial is marked done and the next
// Play starts arena 2. Each step is reported.
//
// The gold is paid once per installation: reopening the hangar while the
// tutorial is still pending shows it again but pays nothing more.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace game {

class MenuManager;

class TutorialMenu : public platform::Behaviour {
public:
    static constexpr float kStep2Wait = 0.3f;  // seconds in step 2 before the window counts

    platform::ObjectRef step1;  // towards the hull panel
    platform::ObjectRef step2;  // towards an upgrade row

    void onStart() override;
    void onFrame() override;
    int currentStep() const { return step; }

private:
    void payGoldOnce();

    float timer = 0;
    int step = 1;
    platform::Handle<MenuManager> MM;
};

}  // namespace game
