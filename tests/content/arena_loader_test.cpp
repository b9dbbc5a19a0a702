/*
 * Checks that arena JSON becomes the right layout, and that a faulty file yields an exact message
 * and no layout at all. One sound document, validArena, is the base: a test reads it as it is, or
 * spoils a copy in one place, turns it back into text and parses that. Other tests go through real
 * files in a temporary folder, for faults that only reading can show. The last test loads the
 * arenas shipped with the game and holds them to stricter rules than the loader's, such as the
 * number of spawn points.
 */
#include "content/arena_loader.h"

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include <gtest/gtest.h>

#include "platform/store/profile_fixtures.h"

namespace {

using Json = nlohmann::json;

// The fault table depends on these numbers. islands[0] is round with radius 5 at the origin;
// islands[1] is a block covering x 27 to 33 and z -6 to 6; the zone starts at 80. Moving or
// resizing anything here changes the distances and indices in the expected messages.
Json validArena() {
    return Json::parse(R"({
        "theme": "ice",
        "zone": {"startRadial": 80, "minRadial": 10, "speedZone": 0.5},
        "islands": [{"shape": "round", "position": [0, 0], "size": [10, 3, 10]},
                    {"shape": "block", "position": [30, 0], "size": [6, 2, 12]}],
        "spawnPoints": [[0, 40], [0, -40]],
        "waypoints": [[20, 20]],
        "barrels": [{"kind": "ExpBarrel", "position": [-20, 0], "respawnTime": 12},
                    {"kind": "HpBarrel", "position": [-20, 10], "respawnTime": 25}]
    })");
}

TEST(ArenaLoader, ReadsEveryPartOfASoundFile) {
    const game::ArenaLoad load = game::parseArena(validArena().dump(), "t.json");
    // Fatal, because the next line dereferences the layout; the loader's message is printed to say
    // why there is none.
    ASSERT_TRUE(load.layout) << load.error;
    const game::ArenaLayout& a = *load.layout;
    EXPECT_EQ(a.theme, "ice");
    EXPECT_FLOAT_EQ(a.startRadial, 80);
    EXPECT_FLOAT_EQ(a.minRadial, 10);
    EXPECT_FLOAT_EQ(a.speedZone, 0.5f);
    ASSERT_EQ(a.islands.size(), 2u);
    EXPECT_EQ(a.islands[0].shape, game::IslandShape::Round);
    EXPECT_EQ(a.islands[1].shape, game::IslandShape::Block);
    // The file gives [x, z] and the loader sets y to 0, so the second number must land in z.
    EXPECT_EQ(a.islands[1].position, (platform::Vec3{30, 0, 0}));
    EXPECT_EQ(a.islands[1].size, (platform::Vec3{6, 2, 12}));                          // [width, height, depth]
    EXPECT_EQ(a.spawnPoints, (std::vector<platform::Vec3>{{0, 0, 40}, {0, 0, -40}}));  // [x, z] on the water
    EXPECT_EQ(a.waypoints, (std::vector<platform::Vec3>{{20, 0, 20}}));
    ASSERT_EQ(a.barrels.size(), 2u);
    EXPECT_EQ(a.barrels[1].kind, game::BarrelKind::Hp);
    EXPECT_EQ(a.barrels[1].position, (platform::Vec3{-20, 0, 10}));
    EXPECT_FLOAT_EQ(a.barrels[1].respawnTime, 25);
    // The field is optional: an arena without it loads, and the value stays empty.
    EXPECT_FALSE(a.tutorialEnemy);
}

// A case changes a fresh copy of the sound arena in place and names the full message that the
// change must produce.
struct Fault {
    const char* what;
    std::function<void(Json&)> spoil;
    const char* message;  // everything after "t.json: "
};

TEST(ArenaLoader, EachKindOfFaultNamesTheFieldAndTheProblem) {
    // Each entry spoils one thing only, so the message can be traced to it and does not depend on
    // which check the loader runs first.
    const Fault faults[] = {
        {"not an object", [](Json& j) { j = Json::array(); },
         "the file: must be a JSON object, found a list of 0 entries"},
        {"misspelt field", [](Json& j) { j["island"] = Json::array(); }, "island: is not a field of an arena"},
        {"missing theme", [](Json& j) { j.erase("theme"); }, "theme: is missing"},
        {"unknown theme", [](Json& j) { j["theme"] = "icy"; },
         "theme: must be \"ice\", \"summer\" or \"storm\", found the text \"icy\""},
        {"missing zone", [](Json& j) { j.erase("zone"); }, "zone: is missing"},
        {"zone value as text", [](Json& j) { j["zone"]["startRadial"] = "80"; },
         "zone.startRadial: must be a number, found the text \"80\""},
        {"number beyond float", [](Json& j) { j["zone"]["speedZone"] = 1e300; },
         "zone.speedZone: is too large, found 1e+300"},
        {"zero radius", [](Json& j) { j["zone"]["minRadial"] = 0; }, "zone.minRadial: must be above 0, found 0"},
        {"zone ends wider than it starts", [](Json& j) { j["zone"]["minRadial"] = 90; },
         "zone.minRadial: must not exceed startRadial (80), found 90"},
        {"zone grows", [](Json& j) { j["zone"]["speedZone"] = -1; }, "zone.speedZone: must not be below 0, found -1"},
        {"unknown zone field", [](Json& j) { j["zone"]["speed"] = 1; }, "zone.speed: is not a field of the zone"},
        {"islands not a list", [](Json& j) { j["islands"] = Json::object(); },
         "islands: must be a list, found an object"},
        {"island not an object", [](Json& j) { j["islands"][1] = 7; }, "islands[1]: must be an object, found 7"},
        {"unknown shape", [](Json& j) { j["islands"][0]["shape"] = "hex"; },
         "islands[0].shape: must be \"round\" or \"block\", found the text \"hex\""},
        {"island without position", [](Json& j) { j["islands"][1].erase("position"); },
         "islands[1].position: is missing"},
        {"position of three numbers",
         [](Json& j) {
             // A braced list of plain numbers turns into a JSON array, here with one coordinate
             // too many.
             j["islands"][0]["position"] = {1, 2, 3};
         },
         "islands[0].position: must be a position [x, z] of two numbers, found a list of 3 entries"},
        {"null coordinate", [](Json& j) { j["islands"][0]["position"][1] = nullptr; },
         "islands[0].position[1]: must be a number, found null"},
        {"size of two numbers",
         [](Json& j) {
             j["islands"][1]["size"] = {6, 12};
         },
         "islands[1].size: must be [width, height, depth], three numbers, found a list of 2 entries"},
        {"flat island", [](Json& j) { j["islands"][1]["size"][1] = 0; },
         "islands[1].size[1]: must be above 0, found 0"},
        {"oval round island",
         [](Json& j) {
             // Width 8 against depth 10; the height of 3 in the middle plays no part.
             j["islands"][0]["size"] = {8, 3, 10};
         },
         "islands[0].size: a round island needs the same width and depth, found 8 and 10"},
        {"no spawn points", [](Json& j) { j["spawnPoints"] = Json::array(); },
         "spawnPoints: needs at least one spawn point, for the player's ship"},
        {"spawn on an island",
         [](Json& j) {
             // Inside the block, which reaches from x 27 to 33 and from z -6 to 6.
             j["spawnPoints"][1] = {31, 2};
         },
         "spawnPoints[1]: lies on islands[1], not on open water"},
        {"spawn touching a shore",
         [](Json& j) {
             // In the water but too near: 7 from the centre less the radius of 5 leaves 2 units,
             // and 4 are needed.
             j["spawnPoints"][1] = {0, 7};
         },
         "spawnPoints[1]: lies 2 units from the shore of islands[0]; it needs 4 units of open water"},
        {"spawn outside the zone",
         [](Json& j) {
             // 90 units from the centre against a start radius of 80, and far from both islands,
             // so only the zone rule is broken.
             j["spawnPoints"][0] = {0, 90};
         },
         "spawnPoints[0]: lies 90 units from the centre, outside the zone's startRadial (80)"},
        {"missing waypoints", [](Json& j) { j.erase("waypoints"); }, "waypoints: is missing"},
        {"no waypoints", [](Json& j) { j["waypoints"] = Json::array(); },
         "waypoints: needs at least one waypoint, for the bots to steer by"},
        {"waypoint on land",
         [](Json& j) {
             j["waypoints"][0] = {0, 0};
         },
         "waypoints[0]: lies on islands[0], not on open water"},
        {"unknown barrel", [](Json& j) { j["barrels"][0]["kind"] = "GoldBarrel"; },
         "barrels[0].kind: must be \"ExpBarrel\" or \"HpBarrel\", found the text \"GoldBarrel\""},
        {"barrel never back", [](Json& j) { j["barrels"][1]["respawnTime"] = 0; },
         "barrels[1].respawnTime: must be above 0, found 0"},
        {"barrel without respawn", [](Json& j) { j["barrels"][0].erase("respawnTime"); },
         "barrels[0].respawnTime: is missing"},
        {"barrel on land",
         [](Json& j) {
             // z 5 is within the block's half depth of 6 but beyond its half width of 3, so this
             // case would also fail if the loader mixed up width and depth.
             j["barrels"][0]["position"] = {30, 5};
         },
         "barrels[0].position: lies on islands[1], not on open water"},
        {"tutorial target as text", [](Json& j) { j["tutorialEnemy"] = "middle"; },
         "tutorialEnemy: must be a position [x, z] of two numbers, found the text \"middle\""},
    };
    // Guards the table itself: two faults with the same message would mean that the message does
    // not tell them apart.
    std::set<std::string> seen;
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        Json j = validArena();
        f.spoil(j);
        // Goes back through text, so the case takes the same path as the content of a real file.
        const game::ArenaLoad load = game::parseArena(j.dump(), "t.json");
        EXPECT_FALSE(load.layout);  // nothing half-loaded
        EXPECT_EQ(load.error, std::string("t.json: ") + f.message);
        EXPECT_TRUE(seen.insert(f.message).second) << "two cases with one message";
    }
}

TEST(ArenaLoader, FilesThatCannotBeReadOrParsedSaySo) {
    testing_files::TempFolder folder;
    // The folder is new and nothing has been written to it, so this path cannot exist.
    const auto missing = folder / "9.json";
    const game::ArenaLoad none = game::loadArenaFile(missing);
    EXPECT_FALSE(none.layout);
    EXPECT_EQ(none.error, missing.string() + ": cannot be read: there is no such file");

    const auto broken = folder / "1.json";
    testing_files::writeBytes(broken, "{\"theme\": \"ice\",\n \"zone\": {\"startRadial\": 80,,}}");
    const game::ArenaLoad bad = game::loadArenaFile(broken);
    EXPECT_FALSE(bad.layout);
    // Compares only the start, up to the line number; the column and the wording after it belong
    // to the JSON library.
    EXPECT_EQ(bad.error.rfind(broken.string() + ": not valid JSON: parse error at line 2", 0), 0u) << bad.error;

    const auto empty = folder / "2.json";
    // An empty file can be read without trouble, so the complaint must be about the JSON and not
    // about reading.
    testing_files::writeBytes(empty, "");
    EXPECT_NE(game::loadArenaFile(empty).error.find(": not valid JSON: "), std::string::npos);

    const auto sound = folder / "3.json";
    // The counterpart to the failures above: a sound arena, spread over several lines, loads from
    // the same folder.
    testing_files::writeBytes(sound, validArena().dump(2));
    EXPECT_TRUE(game::loadArenaFile(sound).layout);
}

TEST(ArenaLoader, ArenaFilesLiveUnderTheirSceneName) {
    // The shipped arenas below are found through this same function, so the folder layout is
    // pinned here on its own.
    EXPECT_EQ(game::arenaFilePath("/a", "2"), std::filesystem::path("/a/arenas/2.json"));
}

// The arenas the game ships: each loads, holds a match of 8 to 10 ships
// (the tutorial one ship and its target), keeps its waypoints and barrels in
// open water inside the zone, and looks different from the others.
TEST(ShippedArenas, LoadAndHoldAFullMatch) {
    // The macro has to be supplied by the build as a quoted path to the assets folder.
    const auto assets = std::filesystem::path(BROADSIDE_ASSETS_DIR);
    std::set<std::string> themes;
    for (const char* scene : {"1", "2", "3"}) {
        SCOPED_TRACE(scene);
        const game::ArenaLoad load = game::loadArenaFile(game::arenaFilePath(assets, scene));
        // Ends the whole test at the first arena that does not load, so the later ones are not
        // looked at in that run.
        ASSERT_TRUE(load.layout) << load.error;
        const game::ArenaLayout& a = *load.layout;
        EXPECT_GE(a.spawnPoints.size(), 8u);
        EXPECT_LE(a.spawnPoints.size(), 10u);
        EXPECT_GE(a.islands.size(), 6u);
        EXPECT_GE(a.waypoints.size(), 6u);
        EXPECT_GE(a.barrels.size(), 6u);
        EXPECT_GT(a.speedZone, 0);
        // Measured on the water plane from the origin, with the height left out; a waypoint
        // exactly on the starting edge already fails.
        for (const auto& w : a.waypoints) EXPECT_LT(std::hypot(w.x, w.z), a.startRadial);
        themes.insert(a.theme);
    }
    // The set drops repeats, so two arenas sharing a theme would leave fewer than three entries
    // and fail.
    EXPECT_EQ(themes, (std::set<std::string>{"ice", "summer", "storm"}));

    // The tutorial is kept out of the loop because its single spawn point would fail the minimum
    // of 8.
    const game::ArenaLoad tutorial = game::loadArenaFile(game::arenaFilePath(assets, "0"));
    ASSERT_TRUE(tutorial.layout) << tutorial.error;
    EXPECT_EQ(tutorial.layout->spawnPoints.size(), 1u);
    EXPECT_TRUE(tutorial.layout->tutorialEnemy);
}

}  // namespace
