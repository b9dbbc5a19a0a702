/*
 * Ties a behaviour to its own ship's controller and tells whether that controller is still active.
 */
#include "battle/ship_driven.h"

#include "battle/controll.h"

namespace game {

void ShipDriven::drivenBy(Controll* driver, const platform::SceneObject* ship) {
    driver_ = driver;
    from_ = driver && ship == &driver->object() ? driver : nullptr;
}

bool ShipDriven::driverRunning() const {
    const Controll* d = driver_.get();
    // d is tested first: from_ may be null too, and two nulls would compare equal.
    return d && d == from_ && d->isActiveAndEnabled();
}

}  // namespace game
