// The six hulls as numbers, and the lines every hull is drawn from.
#include <algorithm>
#include <cmath>

#include "content/models/hull_parts.h"

namespace game::hull {
namespace {

using platform::Color;

constexpr Color kCream{0.97f, 0.94f, 0.85f, 1};
constexpr Color kDeck{0.72f, 0.52f, 0.33f, 1};

// Sloop, brig, corvette, frigate, galleon, man-of-war: each a step longer,
// broader and taller, with more masts, sail tiers, ports and castles, and a
// colour scheme of its own so that a hull is known at a glance.
constexpr HullLines kHullLines[] = {
    {6.2f,
     2.2f,
     0.9f,
     0.55f,
     0.22f,
     0.22f,
     1,
     6.0f,
     2,
     0,
     0,
     0,
     0,
     0,
     false,
     {0.66f, 0.43f, 0.24f, 1},
     {0.1f, 0.62f, 0.64f, 1},
     kDeck,
     kCream,
     kCream,
     {0.1f, 0.7f, 0.72f, 1},
     SailMark::Plain},
    {7.2f,
     2.5f,
     1.0f,
     0.62f,
     0.24f,
     0.25f,
     2,
     6.4f,
     2,
     0.42f,
     0.2f,
     0,
     0,
     0,
     false,
     {0.52f, 0.3f, 0.16f, 1},
     {0.82f, 0.16f, 0.14f, 1},
     kDeck,
     kCream,
     {0.82f, 0.18f, 0.15f, 1},
     {0.85f, 0.15f, 0.13f, 1},
     SailMark::Band},
    {8.2f,
     2.8f,
     1.1f,
     0.7f,
     0.25f,
     0.28f,
     2,
     7.0f,
     3,
     0.5f,
     0.24f,
     0,
     1,
     3,
     false,
     {0.14f, 0.22f, 0.4f, 1},
     {0.96f, 0.76f, 0.2f, 1},
     kDeck,
     {0.98f, 0.97f, 0.93f, 1},
     kCream,
     {0.98f, 0.8f, 0.15f, 1},
     SailMark::Plain},
    {9.6f,
     3.2f,
     1.2f,
     0.8f,
     0.27f,
     0.3f,
     3,
     7.4f,
     3,
     0.55f,
     0.24f,
     0.42f,
     1,
     4,
     false,
     {0.4f, 0.23f, 0.13f, 1},
     {0.93f, 0.93f, 0.9f, 1},
     kDeck,
     {0.97f, 0.95f, 0.9f, 1},
     {0.2f, 0.42f, 0.82f, 1},
     {0.2f, 0.45f, 0.9f, 1},
     SailMark::Stripes},
    {11.0f,
     3.7f,
     1.35f,
     0.88f,
     0.28f,
     0.36f,
     3,
     7.8f,
     3,
     1.0f,
     0.3f,
     0.58f,
     1,
     5,
     false,
     {0.5f, 0.17f, 0.1f, 1},
     {0.96f, 0.74f, 0.2f, 1},
     kDeck,
     kCream,
     {0.8f, 0.12f, 0.1f, 1},
     {0.85f, 0.12f, 0.1f, 1},
     SailMark::Cross},
    {12.4f,
     4.2f,
     1.5f,
     1.0f,
     0.3f,
     0.34f,
     3,
     8.2f,
     3,
     0.8f,
     0.27f,
     0.6f,
     2,
     6,
     true,
     {0.13f, 0.12f, 0.12f, 1},
     {0.95f, 0.76f, 0.28f, 1},
     kDeck,
     {0.98f, 0.97f, 0.94f, 1},
     {0.95f, 0.76f, 0.28f, 1},
     {0.85f, 0.1f, 0.1f, 1},
     SailMark::Band},
};
// Counted from the table, so a new row is picked up by the clamp in hullLines as well.
constexpr int kHullLinesCount = static_cast<int>(sizeof(kHullLines) / sizeof(kHullLines[0]));

}  // namespace

// An index out of range gives the nearest hull.
const HullLines& hullLines(int index) { return kHullLines[std::clamp(index, 0, kHullLinesCount - 1)]; }
int hullLinesCount() { return kHullLinesCount; }

// Turns a share of the length, 0 at the stern and 1 at the bow, into z with the ship centred on 0:
// at length 10, t = 0.75 gives 2.5.
float zAt(const HullLines& s, float t) { return (t - 0.5f) * s.length; }

// The outline seen from above, as a distance from the centre line. The three pieces meet at full
// width, so there is no step between them.
float halfWidth(const HullLines& s, float t) {
    // A rounded taper to a broad transom, full beam amidships, and a long
    // bluff curve to a sharp stem.
    constexpr float kStern = 0.72f, kFullFrom = 0.3f, kFullTo = 0.58f;
    float w = 1;
    // At t = 0 this gives 0.72 of the half beam. In the bow curve the cosine reaches zero at t =
    // 1, where rounding can leave it slightly negative; the clamp keeps pow from returning NaN.
    if (t < kFullFrom) w = kStern + (1 - kStern) * std::sin(t / kFullFrom * platform::kPi / 2);
    else if (t > kFullTo)
        w = std::pow(std::max(std::cos((t - kFullTo) / (1 - kFullTo) * platform::kPi / 2), 0.0f), 0.85f);
    return w * s.beam * 0.5f;
}

// Takes off the thickness of the bulwark, 0.12 at length 10. Near the stem the hull is narrower
// than that, and without the floor of 0 the two inner edges would cross.
float innerHalfWidth(const HullLines& s, float t) {
    return std::max(halfWidth(s, t) - (0.07f + 0.005f * s.length), 0.0f);
}

// A parabola lowest at t = 0.45. The bow gets the full sheer, the stern about two thirds of it,
// since u is about -0.82 there.
float railY(const HullLines& s, float t) {
    const float u = (t - 0.45f) / 0.55f;
    return s.freeboard + s.bulwark + s.sheer * u * u;
}

float deckY(const HullLines& s, float t) { return railY(s, t) - s.bulwark; }

// Without a forecastle this is the bow itself, so nothing lies ahead of it.
float forecastleStart(const HullLines& s) { return s.forecastle > 0 ? 0.82f : 1.0f; }
// One height for the whole castle, so its floor is level while the rail beside it slopes.
float castleFloor(const HullLines& s) { return railY(s, 0) + s.castle - s.sheer * 0.4f; }
float forecastleFloor(const HullLines& s) { return railY(s, forecastleStart(s)) + s.forecastle; }

// The height to stand on at t. The castle ends belong to the raised decks, so a point exactly at
// castleLength is on the castle.
float floorAt(const HullLines& s, float t) {
    if (s.castle > 0 && t <= s.castleLength) return castleFloor(s);
    if (s.forecastle > 0 && t >= forecastleStart(s)) return forecastleFloor(s);
    return deckY(s, t);
}

platform::Vec3 capitanSpot(const HullLines& s) {
    // A little aft of the castle's middle: a castleLength of 0.24 puts the captain at about t =
    // 0.1.
    const float t = s.castle > 0 ? s.castleLength * 0.42f : 0.14f;
    return {0, floorAt(s, t), zAt(s, t)};
}

// Heights of the port centres, lowest first; profileOf relies on that order. A freeboard of 1 with
// two gun decks gives 0.42 and 0.92.
std::vector<float> portRows(const HullLines& s) {
    if (s.gunDecks <= 0) return {};
    if (s.gunDecks == 1) return {s.freeboard * 0.6f};
    return {s.freeboard * 0.42f, s.freeboard * 0.42f + 0.5f};
}

// Listed from aft to bow. mastHeightAt uses the same numbering, so the two must change together.
std::vector<float> mastStations(const HullLines& s) {
    if (s.masts <= 1) return {0.56f};
    if (s.masts == 2) return {0.38f, 0.68f};
    return {0.22f, 0.5f, 0.75f};
}

float mastHeightAt(const HullLines& s, int mast) {
    // The main mast is the tallest; the mizzen (aft) and fore masts are shorter.
    constexpr float k2[] = {1.0f, 0.9f}, k3[] = {0.8f, 1.0f, 0.9f};
    // A single mast takes the full height whatever `mast` is; otherwise the number is clamped into
    // the table.
    if (s.masts <= 1) return s.mastHeight;
    if (s.masts == 2) return s.mastHeight * k2[std::clamp(mast, 0, 1)];
    return s.mastHeight * k3[std::clamp(mast, 0, 2)];
}

float mastRadius(const HullLines& s) { return 0.09f + 0.011f * s.length; }

// The foot rests on whatever floor is there: the aft mast of three, at 0.22, stands on the castle
// when castleLength is 0.24.
platform::Vec3 mastFoot(const HullLines& s, int mast) {
    const std::vector<float> at = mastStations(s);
    const float t = at[static_cast<std::size_t>(std::clamp(mast, 0, static_cast<int>(at.size()) - 1))];
    return {0, floorAt(s, t), zAt(s, t)};
}

}  // namespace game::hull
