/*
 * Models the captains as low-polygon figures, each joined into one coloured mesh from boxes,
 * cylinders, cones and spheres. A table of looks drives it: a figure gets its body, head and hat,
 * then a parrot if the look has one, and is enlarged at the end. The parts share one space with
 * the feet at y = 0 and the face towards +z, so they fit together by their numbers alone. The
 * first request builds the whole set, and later ones pick from it by index.
 */
#include "content/models/captain_models.h"

#include <algorithm>
#include <vector>

#include "content/models/model_kit.h"
#include "platform/render/mesh_builders.h"

namespace game {
namespace {

using platform::Color;
using platform::Mesh;
using platform::Vec3;

// A new style needs its own case in addHat; without one the captain is bareheaded.
enum class Hat { SailorCap, Bandana, Tricorne, Plumed, SouWester, Bicorne, Cavalier, Crown };

// The table fills these fields by position, so keep their order. Swapping two of the flags at the
// end would still compile and dress the captains wrongly.
struct Look {
    Color coat, trousers, hat;
    Hat style;
    Color beard;   // alpha 0: clean-shaven
    Color parrot;  // alpha 0: none
    bool eyepatch, epaulettes, cape;
};

constexpr Color kNone{0, 0, 0, 0};
constexpr Color kSkin{0.97f, 0.77f, 0.6f, 1};
constexpr Color kShirt{0.97f, 0.96f, 0.92f, 1};
constexpr Color kBoots{0.12f, 0.09f, 0.08f, 1};
constexpr Color kGold{0.98f, 0.78f, 0.2f, 1};
constexpr Color kBlack{0.1f, 0.1f, 0.11f, 1};
constexpr Color kTrousers{0.25f, 0.2f, 0.16f, 1};

// Cheapest first; the dearer, the grander.
constexpr Look kLooks[] = {
    {{0.16f, 0.32f, 0.66f, 1},
     {0.92f, 0.92f, 0.9f, 1},
     {0.97f, 0.97f, 0.97f, 1},
     Hat::SailorCap,
     kNone,
     kNone,
     false,
     false,
     false},
    {{0.82f, 0.15f, 0.14f, 1}, kTrousers, kBlack, Hat::Bandana, {0.15f, 0.1f, 0.08f, 1}, kNone, false, false, false},
    {{0.17f, 0.52f, 0.26f, 1},
     kTrousers,
     {0.36f, 0.22f, 0.12f, 1},
     Hat::Tricorne,
     {0.45f, 0.26f, 0.12f, 1},
     {0.9f, 0.15f, 0.12f, 1},
     false,
     false,
     false},
    {{0.99f, 0.8f, 0.14f, 1},
     {0.3f, 0.3f, 0.35f, 1},
     {0.99f, 0.8f, 0.14f, 1},
     Hat::SouWester,
     {0.96f, 0.96f, 0.96f, 1},
     kNone,
     false,
     false,
     false},
    {{0.1f, 0.14f, 0.36f, 1}, {0.92f, 0.92f, 0.9f, 1}, kBlack, Hat::Bicorne, kNone, kNone, false, true, false},
    {{0.45f, 0.72f, 0.92f, 1},
     kTrousers,
     {0.14f, 0.34f, 0.82f, 1},
     Hat::Bandana,
     kNone,
     {0.2f, 0.78f, 0.25f, 1},
     true,
     false,
     false},
    {{0.52f, 0.2f, 0.62f, 1}, kTrousers, kBlack, Hat::Plumed, {0.2f, 0.14f, 0.1f, 1}, kNone, false, false, false},
    {{0.12f, 0.12f, 0.14f, 1}, kBlack, kGold, Hat::Bicorne, {0.1f, 0.08f, 0.07f, 1}, kNone, true, true, false},
    {{0.94f, 0.5f, 0.12f, 1},
     kTrousers,
     {0.32f, 0.2f, 0.12f, 1},
     Hat::Tricorne,
     {0.62f, 0.62f, 0.64f, 1},
     {0.2f, 0.5f, 0.96f, 1},
     false,
     true,
     false},
    {{0.6f, 0.08f, 0.14f, 1}, kBlack, {0.55f, 0.06f, 0.1f, 1}, Hat::Cavalier, kNone, kNone, false, false, true},
    {{0.96f, 0.78f, 0.26f, 1},
     {0.55f, 0.08f, 0.1f, 1},
     kGold,
     Hat::Crown,
     {0.12f, 0.09f, 0.08f, 1},
     kNone,
     false,
     true,
     true},
};
// Taken from the table, so a new look extends the valid range by itself. A look's position is its
// index, so inserting one in the middle shifts the captains after it.
constexpr int kCount = static_cast<int>(sizeof(kLooks) / sizeof(kLooks[0]));

// The face, beard and hats are placed from these two. The head's underside, 0.94 - 0.21 = 0.73,
// dips below the coat's top at 0.76, which leaves no gap at the neck.
constexpr float kHeadY = 0.94f, kHeadR = 0.21f;

void addBody(Mesh& m, const Look& look) {
    for (float x : {-0.09f, 0.09f}) {
        addPart(m, platform::boxMesh({0.13f, 0.26f, 0.15f}, look.trousers), {x, 0.2f, 0});
        addPart(m, platform::boxMesh({0.15f, 0.1f, 0.21f}, kBoots), {x, 0.05f, 0.02f});
    }
    // The bar's ends are already in the figure's space, so it is appended without an offset. It
    // starts at 0.24, below the tops of the legs at 0.33, to hide the joint.
    platform::appendMesh(m, barMesh({0, 0.24f, 0}, {0, 0.76f, 0}, 0.27f, 0.2f, 8, look.coat), {});
    // The tilt follows the coat's taper: narrowing from 0.27 to 0.2 over a height of 0.52 is a
    // slope of about 7.7 degrees.
    addPart(m, platform::boxMesh({0.15f, 0.34f, 0.05f}, kShirt), {0, 0.57f, 0.2f}, {-8, 0, 0});
    addPart(m, platform::cylinderMesh(0.245f, 0.06f, 8, {0.22f, 0.13f, 0.07f, 1}, false), {0, 0.42f, 0});
    addPart(m, platform::boxMesh({0.08f, 0.07f, 0.04f}, kGold), {0, 0.45f, 0.25f});
    for (float side : {-1.0f, 1.0f}) {
        // `side` mirrors both the offset and the roll, so the arms swing outwards at the bottom,
        // where the hands sit at 0.31 against the arm's middle at 0.28.
        addPart(m, platform::boxMesh({0.11f, 0.38f, 0.13f}, look.coat), {side * 0.28f, 0.54f, 0.02f},
                {0, 0, side * 10});
        addPart(m, platform::boxMesh({0.09f, 0.09f, 0.09f}, kSkin), {side * 0.31f, 0.32f, 0.04f});
        if (look.epaulettes) addPart(m, platform::boxMesh({0.15f, 0.05f, 0.15f}, kGold), {side * 0.22f, 0.77f, 0});
    }
    if (look.cape)
        addPart(m, platform::boxMesh({0.5f, 0.62f, 0.04f}, {0.8f, 0.1f, 0.12f, 1}), {0, 0.46f, -0.24f}, {-6, 0, 0});
}

void addHead(Mesh& m, const Look& look) {
    addPart(m, platform::icosphereMesh(kHeadR, 1, kSkin), {0, kHeadY, 0});
    addPart(m, platform::boxMesh({0.06f, 0.06f, 0.07f}, shade(kSkin, 0.85f)), {0, kHeadY - 0.02f, kHeadR});
    // The eyes sit a little back from the full radius because the sphere curves away: at 0.075
    // across and 0.04 up its surface is at about 0.192, and the eyes are centred at 0.195.
    for (float x : {-0.075f, 0.075f})
        addPart(m, platform::boxMesh({0.04f, 0.05f, 0.02f}, kBlack), {x, kHeadY + 0.04f, kHeadR * 0.93f});
    if (look.eyepatch) {
        // Larger than the eye on the +x side and set slightly further forward, so it hides it.
        addPart(m, platform::boxMesh({0.09f, 0.08f, 0.03f}, kBlack), {0.075f, kHeadY + 0.04f, kHeadR * 0.96f});
        addPart(m, platform::cylinderMesh(kHeadR * 1.01f, 0.025f, 8, kBlack, false), {0, kHeadY + 0.06f, 0},
                {12, 0, 0});
    }
    if (look.beard.a > 0)
        addPart(m, platform::icosphereMesh(0.16f, 0, look.beard), {0, kHeadY - 0.12f, 0.1f}, {}, {1.15f, 0.95f, 0.75f});
}

void addHat(Mesh& m, const Look& look) {
    // This is 1.087, below the head's summit at 1.15, so hats are pulled down over the skull. The
    // head is about 0.15 in radius at that height, which a hat's tube must exceed to keep skin
    // from showing through.
    const float top = kHeadY + kHeadR * 0.7f;
    const Color c = look.hat, trim = shade(c, 0.7f);
    switch (look.style) {
        case Hat::SailorCap:
            addPart(m, platform::cylinderMesh(0.2f, 0.1f, 10, c), {0, top - 0.04f, 0});
            addPart(m, platform::cylinderMesh(0.205f, 0.04f, 10, {0.1f, 0.16f, 0.4f, 1}, false), {0, top - 0.04f, 0});
            addPart(m, platform::icosphereMesh(0.05f, 0, {0.9f, 0.15f, 0.15f, 1}), {0, top + 0.08f, 0});
            break;
        case Hat::Bandana:
            addPart(m, platform::icosphereMesh(kHeadR * 1.06f, 1, c), {0, kHeadY + 0.05f, -0.01f}, {}, {1, 0.72f, 1});
            // The same `x` sets a tail's place and its roll: 0.05 * 300 spreads the two tails 15
            // degrees to either side.
            for (float x : {-0.05f, 0.05f})
                addPart(m, platform::boxMesh({0.06f, 0.14f, 0.04f}, c), {x, kHeadY - 0.03f, -kHeadR - 0.02f},
                        {20, 0, x * 300});
            break;
        case Hat::Tricorne:
        case Hat::Plumed:
            // A cylinder with three sides is a triangle, which makes the brim.
            addPart(m, platform::cylinderMesh(0.36f, 0.07f, 3, c), {0, top - 0.02f, 0});  // a corner forward
            addPart(m, platform::cylinderMesh(0.18f, 0.14f, 8, trim), {0, top, 0});
            if (look.style == Hat::Plumed)
                addPart(m, platform::icosphereMesh(0.12f, 0, kShirt), {-0.12f, top + 0.2f, -0.05f}, {0, 0, 25},
                        {0.45f, 1.6f, 0.45f});
            break;
        case Hat::SouWester:
            addPart(m, platform::coneMesh(0.34f, 0.2f, 10, c), {0, top - 0.06f, -0.02f});
            addPart(m, platform::cylinderMesh(0.19f, 0.12f, 10, c), {0, top, 0});
            break;
        case Hat::Bicorne:
            addPart(m, platform::boxMesh({0.64f, 0.18f, 0.17f}, c), {0, top + 0.06f, 0});
            addPart(m, platform::boxMesh({0.4f, 0.1f, 0.15f}, c), {0, top + 0.19f, 0});
            // The badge turns black on a gold hat, where gold would not show. The test compares
            // colours exactly, so a slightly different gold in the table would keep the gold
            // badge.
            addPart(m, platform::boxMesh({0.09f, 0.09f, 0.03f}, look.hat == kGold ? kBlack : kGold),
                    {0, top + 0.08f, 0.1f});
            break;
        case Hat::Cavalier:
            addPart(m, platform::cylinderMesh(0.4f, 0.04f, 12, c), {0, top - 0.02f, 0});
            addPart(m, platform::cylinderMesh(0.19f, 0.2f, 10, c), {0, top, 0});
            addPart(m, platform::icosphereMesh(0.14f, 0, kShirt), {-0.2f, top + 0.2f, -0.06f}, {0, 0, 40},
                    {0.4f, 1.7f, 0.4f});
            break;
        case Hat::Crown:
            // The crown takes its colour from kGold and ignores the look's hat colour.
            addPart(m, platform::cylinderMesh(0.19f, 0.14f, 10, kGold, false), {0, top - 0.02f, 0});
            addPart(m, platform::cylinderMesh(0.17f, 0.1f, 10, {0.7f, 0.08f, 0.12f, 1}), {0, top - 0.02f, 0});
            for (int i = 0; i < 5; ++i) {
                const float a = 72.0f * static_cast<float>(i);
                // The points stand 72 degrees apart, starting from the front. For i = 1 this gives
                // about 0.16 to one side and 0.05 forward. Its y stays 0, so scaling it for the
                // jewel moves the jewel outwards without lifting it.
                const Vec3 at = platform::Quat::yaw(a).rotate({0, 0, 0.17f});
                addPart(m, platform::coneMesh(0.055f, 0.12f, 4, kGold), at + Vec3{0, top + 0.12f, 0});
                addPart(m, platform::boxMesh({0.04f, 0.04f, 0.02f}, {0.9f, 0.1f, 0.2f, 1}),
                        at * 1.06f + Vec3{0, top + 0.05f, 0}, {0, a, 0});
            }
            break;
    }
}

void addParrot(Mesh& m, Color feathers) {
    // The bird's parts are offsets from this point, so moving it moves the whole bird. The body's
    // underside comes to about 0.78, just into an epaulette whose top is at 0.795, so the bird
    // looks seated.
    const Vec3 perch{-0.26f, 0.8f, 0};
    addPart(m, platform::icosphereMesh(0.085f, 0, feathers), perch + Vec3{0, 0.09f, 0}, {}, {0.85f, 1.25f, 0.85f});
    addPart(m, platform::icosphereMesh(0.065f, 0, feathers), perch + Vec3{0, 0.22f, 0.03f});
    addPart(m, platform::coneMesh(0.03f, 0.07f, 4, kGold), perch + Vec3{0, 0.21f, 0.08f}, {90, 0, 0});
    addPart(m, platform::boxMesh({0.05f, 0.16f, 0.03f}, {0.15f, 0.3f, 0.85f, 1}), perch + Vec3{0, 0.0f, -0.07f},
            {-30, 0, 0});
}

Mesh figure(const Look& look) {
    Mesh m;
    addBody(m, look);
    addHead(m, look);
    addHat(m, look);
    if (look.parrot.a > 0) addParrot(m, look.parrot);
    // A touch larger than life, so a captain reads from the match camera.
    Mesh out;
    // Scaling is about the origin at the feet, so the captain stays on the ground while the head's
    // top rises from 1.15 to about 1.44. Sizes in the functions above are before this step.
    addPart(out, m, {}, {}, {1.25f, 1.25f, 1.25f});
    return out;
}

}  // namespace

int captainModelCount() { return kCount; }

platform::MeshPtr captainModel(int index) {
    static const std::vector<platform::MeshPtr> meshes = [] {
        std::vector<platform::MeshPtr> all;
        for (const Look& look : kLooks) all.push_back(platform::share(figure(look)));
        return all;
    }();
    // Out-of-range indices go to the nearest end: -1 gives the first captain and 11 the last, at
    // index 10. The clamp comes before the cast, which would turn a negative index into a huge
    // one. Callers asking for the same index share one mesh.
    return meshes[static_cast<std::size_t>(std::clamp(index, 0, kCount - 1))];
}

}  // namespace game
