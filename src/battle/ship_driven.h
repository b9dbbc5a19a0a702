#pragma once
// For a behaviour that its ship's controller runs from its own frame (the
// bot pilot, the status bar): the controller calls it straight after itself,
// while the ship's state is still in cache, and it sleeps in the frame list
// meanwhile. It runs once a frame whatever the controller does: stopped
// just after driving it, the controller leaves it to wake and not run
// again; started again after its own turn, it leaves that frame to it.
#include <cstdint>

#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace game {

class Controll;

class ShipDriven {
public:
    // Only the controller on `ship` may drive.
    void drivenBy(Controll* driver, const platform::SceneObject* ship);
    bool drives(const Controll& c) const { return &c == from_; }
    // True the first time it is asked in a frame: the call that runs it.
    bool firstIn(std::uint64_t frame) {
        if (frame == ranOn_) return false;
        ranOn_ = frame;
        return true;
    }
    // The controller that drives it is running, so it may sleep.
    bool driverRunning() const;

private:
    // The two read every frame first.
    const Controll* from_ = nullptr;  // compared with, never followed
    std::uint64_t ranOn_ = ~std::uint64_t{0};
    platform::Handle<Controll> driver_;
};

}  // namespace game
