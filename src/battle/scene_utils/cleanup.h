#pragma once
// Clean-up of objects left behind: a piece hung three levels below a ship
// (a status bar part, a marker) goes when that ship goes, and is not wanted
// at all outside a match.
#include "platform/core/behaviour.h"
#include "platform/core/scene_object.h"

namespace game {

class DelParentNull : public platform::Behaviour {
public:
    platform::ObjectRef prn;  // the great-grandparent it belongs to
    void onStart() override;
    void onFrame() override;
};

}  // namespace game
