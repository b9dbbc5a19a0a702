#pragma once
// What the hull builders share: the look of each hull as numbers, and the
// hull's lines (width, rail and deck height along its length). The builders
// work bow along +z, starboard along +x; hull_models.cpp turns the result
// into the template's frame.
#include <vector>

#include "platform/render/components.h"

namespace game::hull {

enum class SailMark { Plain, Stripes, Cross, Band };

struct HullLines {
    float length, beam;
    float depth;         // keel below the waterline
    float freeboard;     // main deck above the waterline, amidships
    float bulwark;       // rail above the deck
    float sheer;         // how much the rail rises toward bow and stern
    int masts;           // one to three
    float mastHeight;    // of the main mast, above its foot
    int tiers;           // sails stacked on each mast
    float castle;        // stern castle floor above the rail (0: none)
    float castleLength;  // of the length, from the stern
    float forecastle;    // forecastle floor above the rail (0: none)
    int gunDecks;        // rows of gun ports along each side
    int portsPerSide;
    bool chequer;  // bands through the gun-port rows instead of a stripe under the rail
    platform::Color hull, stripe, deck, sail, mark, flag;
    SailMark pattern;
};

const HullLines& hullLines(int index);
int hullLinesCount();

// The hull's lines at t (0 stern .. 1 bow).
float zAt(const HullLines& s, float t);
float halfWidth(const HullLines& s, float t);       // outer, at the rail
float innerHalfWidth(const HullLines& s, float t);  // inside the bulwark
float railY(const HullLines& s, float t);
float deckY(const HullLines& s, float t);
// Where the forecastle starts (1 when there is none) and its floor height.
float forecastleStart(const HullLines& s);
float castleFloor(const HullLines& s);
float forecastleFloor(const HullLines& s);
// The floor a thing standing at t stands on: castle, forecastle or deck.
float floorAt(const HullLines& s, float t);
// Where the captain stands: on the stern castle, or on the deck near the stern.
platform::Vec3 capitanSpot(const HullLines& s);
// Heights of the gun-port rows, lowest first.
std::vector<float> portRows(const HullLines& s);

// Where the masts stand (t), stern to bow, and each mast's height.
std::vector<float> mastStations(const HullLines& s);
float mastHeightAt(const HullLines& s, int mast);
float mastRadius(const HullLines& s);
platform::Vec3 mastFoot(const HullLines& s, int mast);  // on the floor it stands on

// Builders, in the bow-along-+z frame.
platform::Mesh hullBody(const HullLines& s);             // hull, decks, castles, ports, details
platform::Mesh rigging(const HullLines& s);              // masts, tops, bowsprit, jib, pennants
platform::Mesh mastSails(const HullLines& s, int mast);  // one mast's sails and yards, from the mast's foot

}  // namespace game::hull
