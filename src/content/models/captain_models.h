#pragma once
// The eleven captains: small figures standing on y = 0 and facing +z, told
// apart at a glance by coat colour and hat, and up close by beard, parrot,
// eyepatch, epaulettes or cape. Built once and shared.
#include "platform/render/components.h"

namespace game {

// Captain 0 to 10; an index out of range clamps to the nearest captain.
platform::MeshPtr captainModel(int index);
int captainModelCount();

}  // namespace game
