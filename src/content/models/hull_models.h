#pragma once
// The six hull models, from a one-masted sloop to a two-decked man-of-war:
// each longer, broader and taller than the last, with more masts, sail tiers,
// gun ports and castles. Built once and shared by every ship that uses them.
//
// Everything here is in the hull template's own frame: bow along +x, port
// side along +z, waterline on y = 0 (the fitting turns the hull a quarter
// under the ship's body so that its bow ends up on the ship's forward axis).
#include <vector>

#include "platform/render/components.h"

namespace game {

struct HullSailModel {
    platform::MeshPtr mesh;   // every tier of one mast's sails, with their yards
    platform::Vec3 position;  // the mast's foot on the deck; the mesh is drawn from there
};

struct HullModel {
    platform::MeshPtr body;            // hull, decks, castles, masts, rigging: one draw
    std::vector<HullSailModel> sails;  // one per mast, stern to bow; at most three
    float length = 0, beam = 0;
    float height = 0;        // of the highest mast top above the water
    platform::Vec3 capitan;  // where the captain stands, facing the bow
    // Where the cannons stand, on the deck: the main cannons by number
    // (odd to starboard, even to port, forward rows first), the chain-shot
    // cannons across the bow, the mine droppers across the stern.
    std::vector<platform::Vec3> mainCannons, cnippelCannons, mineCannons;
};

// Hull 0 to 5; an index out of range clamps to the nearest hull.
const HullModel& hullModel(int index);
int hullModelCount();

}  // namespace game
