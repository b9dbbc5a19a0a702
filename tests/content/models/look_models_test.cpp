// Captains, props, islands and arena looks: each told apart from its
// neighbours, sized for what it stands for, and the same every time.
#include <gtest/gtest.h>

#include <cmath>

#include "content/balance.h"
#include "content/models/arena_looks.h"
#include "content/models/captain_models.h"
#include "content/models/prop_models.h"
#include "support/case_names.h"

namespace {

using namespace platform;

// The colour a model shows on the whole, weighting each face by its area.
Color meanColour(const Mesh& m, bool (*keep)(Vec3 normal) = nullptr) {
    // The length of the cross product is twice the triangle's area; the factor of two is in both
    // the sums and the total, so it cancels. Red (1, 0, 0) over three parts of the area and white
    // over one part give a green of 1 / 4 = 0.25. The filter sees only the normal of a triangle's
    // first corner and keeps or drops the whole triangle by it.
    double r = 0, g = 0, b = 0, area = 0;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const Vertex& a = m.vertices[m.indices[t]];
        const Vec3 n = cross(m.vertices[m.indices[t + 1]].position - a.position,
                             m.vertices[m.indices[t + 2]].position - a.position);
        if (keep && !keep(a.normal)) continue;
        const double w = n.length();
        r += a.color.r * w;
        g += a.color.g * w;
        b += a.color.b * w;
        area += w;
    }
    // Reached when the filter keeps nothing or every face is flat to a line; dividing would have
    // no meaning then.
    if (area <= 0) return {};
    return {static_cast<float>(r / area), static_cast<float>(g / area), static_cast<float>(b / area), 1};
}

// Straight-line distance between two colours, with alpha left out. For channels from 0 to 1 it
// runs from 0 to about 1.73, which gives the scale for the thresholds below.
float colourGap(Color a, Color b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

// An empty mesh returns 1e9, so the checks for a base near zero fail on it.
float lowestY(const Mesh& m) {
    float y = 1e9f;
    for (const Vertex& v : m.vertices) y = std::min(y, v.position.y);
    return y;
}
// For an empty mesh this is -1e9, too low to pass as a standing figure.
float highestY(const Mesh& m) {
    float y = -1e9f;
    for (const Vertex& v : m.vertices) y = std::max(y, v.position.y);
    return y;
}

TEST(CaptainModels, ElevenFiguresStandingOnTheDeckAllTellableApart) {
    ASSERT_EQ(game::captainModelCount(), game::balance::capitanCount);
    for (int i = 0; i < game::captainModelCount(); ++i) {
        const Mesh& m = *game::captainModel(i);
        EXPECT_NEAR(lowestY(m), 0, 0.01f) << "captain " << i << " stands on y = 0";
        EXPECT_GT(highestY(m), 1.2f) << "captain " << i << " is tall enough to see";
        EXPECT_LT(highestY(m), 2.2f) << "captain " << i << " fits under the sails";
        // Compares with earlier captains only, so each pair is checked once: 11 figures make 55
        // pairs. Two meshes that differ in shape but hardly in overall colour still fail.
        for (int j = 0; j < i; ++j)
            EXPECT_GT(colourGap(meanColour(m), meanColour(*game::captainModel(j))), 0.04f)
                << "captains " << j << " and " << i << " look alike";
    }
}

// For a unit normal this keeps faces that lean less than 30 degrees from upright. The barrel test
// uses it to judge the sides alone, without the colour of the top and bottom.
bool facesSideways(Vec3 n) { return std::fabs(n.y) < 0.5f; }

TEST(BarrelModels, ExperienceIsGoldAndHealthIsRed) {
    const Color gold = meanColour(*game::barrelModel(game::BarrelLook::Experience), facesSideways);
    const Color red = meanColour(*game::barrelModel(game::BarrelLook::Health), facesSideways);
    EXPECT_GT(gold.r, 0.7f);
    EXPECT_GT(gold.g, 0.5f);
    // Red and green alone would also let a pale or white barrel through; blue below half the green
    // rules that out.
    EXPECT_LT(gold.b, gold.g * 0.5f);
    EXPECT_GT(red.r, 0.6f);
    EXPECT_LT(red.g, red.r * 0.5f) << "red, with a little white from the crosses";
    EXPECT_GT(colourGap(gold, red), 0.3f);
}

TEST(ShellModels, AreAboutAsBigAsWhatTheyHit) {
    // A shell drawn far smaller than its trigger seems to hit from afar; far
    // larger, it seems to pass through.
    const struct {
        game::ShellKind kind;
        float trigger;
    } shells[] = {{game::ShellKind::Cannonball, game::balance::cannonballRadius},
                  {game::ShellKind::ChainShot, game::balance::chainShotRadius},
                  {game::ShellKind::Mine, game::balance::mineRadius}};
    for (const auto& s : shells) {
        // The radius around the drawn mesh is held against the trigger's radius. A trigger of 0.5
        // allows a drawn radius between 0.3 and 0.8.
        const float drawn = game::shellModel(s.kind)->boundsRadius;
        EXPECT_GT(drawn, s.trigger * 0.6f) << static_cast<int>(s.kind);
        EXPECT_LT(drawn, s.trigger * 1.6f) << static_cast<int>(s.kind);
    }
}

TEST(CannonModels, StandOnTheirBaseAndAimAlongPlusZ) {
    for (game::CannonKind kind :
         {game::CannonKind::Broadside, game::CannonKind::ChainShot, game::CannonKind::MineDropper}) {
        const Mesh& m = *game::cannonModel(kind);
        EXPECT_NEAR(lowestY(m), 0, 0.02f);
        float front = -1e9f, back = 1e9f;
        for (const Vertex& v : m.vertices) {
            front = std::max(front, v.position.z);
            back = std::min(back, v.position.z);
        }
        // The model must reach further ahead of its origin than behind it: a front of 1.2 with a
        // back of -0.5 passes, and the same cannon turned round fails.
        EXPECT_GT(front, -back) << "the muzzle end is along +z for kind " << static_cast<int>(kind);
    }
    // Compares the meshes by identity, so this shows only that the two kinds do not share one.
    EXPECT_NE(game::cannonModel(game::CannonKind::Broadside), game::cannonModel(game::CannonKind::ChainShot));
}

// ---- islands and looks --------------------------------------------------------------

struct IslandCase {
    const char* theme;
    game::IslandShape shape;
    Vec3 size;
};

class Islands : public ::testing::TestWithParam<IslandCase> {};

TEST_P(Islands, FillTheirPlacementAndStandOutOfTheWater) {
    game::IslandPlacement p;
    p.shape = GetParam().shape;
    p.size = GetParam().size;
    // Well away from the origin, but the widths are measured as hi - lo, so the position does not
    // affect them.
    p.position = {20, 0, -35};
    const Mesh& m = *game::islandModel(GetParam().theme, p);
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const Vertex& v : m.vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    const Vec3 s = p.size;
    // Floes, surf and rocks may reach a little past the shore, never far.
    EXPECT_GT(hi.x - lo.x, s.x * 0.85f);
    // A size of 10 along x allows a width between 8.5 and 22. The fixed 6 leaves small islands
    // room for what lies around the shore.
    EXPECT_LT(hi.x - lo.x, s.x * 1.6f + 6);
    EXPECT_GT(hi.z - lo.z, s.z * 0.85f);
    EXPECT_LT(hi.z - lo.z, s.z * 1.6f + 6);
    EXPECT_LT(lo.y, -0.2f) << "the shore dips below the waves";
    EXPECT_GT(hi.y, s.y * 0.9f) << "as tall as the placement says";
    // A placement 4 high allows a top between 3.6 and 13, so trees or peaks may rise above the
    // stated height.
    EXPECT_LT(hi.y, s.y * 2 + 5);
}

// Every theme is built in both shapes. The blocks are much longer on one axis than on the other,
// so mixing up x and z fails: an island of 6 by 14 must be more than 11.9 wide along z.
INSTANTIATE_TEST_SUITE_P(ThemesAndShapes, Islands,
                         ::testing::Values(IslandCase{"ice", game::IslandShape::Round, {10, 4, 10}},
                                           IslandCase{"ice", game::IslandShape::Block, {18, 2.5f, 6}},
                                           IslandCase{"summer", game::IslandShape::Round, {8, 3, 8}},
                                           IslandCase{"summer", game::IslandShape::Block, {6, 2, 14}},
                                           IslandCase{"storm", game::IslandShape::Round, {12, 5, 12}},
                                           IslandCase{"storm", game::IslandShape::Block, {16, 2, 6}}),
                         [](const auto& info) {
                             // GoogleTest needs a different name for each case. Theme and size are
                             // enough, since no theme uses the same size twice.
                             return test_names::words(info.param.theme, info.param.size.x, info.param.size.y,
                                                      info.param.size.z);
                         });

TEST(IslandModels, TheSamePlacementGivesTheSameMeshAndAnotherPlaceAnother) {
    game::IslandPlacement a;
    a.position = {22.5f, 0, 39};
    a.size = {10, 4, 10};
    game::IslandPlacement b = a;
    // Only the sign of x differs, so a mirrored place must count as another place.
    b.position = {-22.5f, 0, 39};
    // These compare mesh handles. Equal ones mean that a repeated request gets the mesh already
    // built, and that theme and position both help decide which mesh that is.
    EXPECT_EQ(game::islandModel("summer", a), game::islandModel("summer", a));
    EXPECT_NE(game::islandModel("summer", a), game::islandModel("summer", b));
    EXPECT_NE(game::islandModel("summer", a), game::islandModel("storm", a));
    EXPECT_EQ(game::islandModel("no such theme", a), game::islandModel("ice", a)) << "unknown themes look like ice";
}

TEST(ArenaLooks, EachThemeHasItsOwnSeaSkyAndLight) {
    const game::ArenaLook ice = game::arenaLook("ice"), summer = game::arenaLook("summer"),
                          storm = game::arenaLook("storm");
    // The ice sea is compared with both others. Summer and storm are told apart by their skies,
    // not by their seas.
    EXPECT_GT(colourGap(ice.sea, summer.sea), 0.1f);
    EXPECT_GT(colourGap(ice.sea, storm.sea), 0.1f);
    EXPECT_GT(colourGap(summer.sky, storm.sky), 0.3f);
    // A storm is darker and rougher than a summer's day.
    EXPECT_LT(storm.sky.r + storm.sky.g + storm.sky.b, summer.sky.r + summer.sky.g + summer.sky.b);
    EXPECT_LT(storm.sunIntensity, summer.sunIntensity);
    EXPECT_GT(storm.waveHeight, summer.waveHeight);
    for (const auto& look : {ice, summer, storm}) {
        EXPECT_GT(look.sea.b, look.sea.r) << "the sea is blue";
        // Fog needs a stretch to thicken over, so its start must lie strictly before its end.
        EXPECT_LT(look.fogStart, look.fogEnd);
    }
    const game::ArenaLook unknown = game::arenaLook("");
    EXPECT_EQ(unknown.sea, ice.sea);
}

}  // namespace
