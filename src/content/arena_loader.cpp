/*
 * Turns an arena's JSON text into an ArenaLayout, or into one message naming the file, the field
 * and what is wrong with it. Text is parsed first, then ArenaReader walks the document section by
 * section and writes into the layout as it goes. Sections read later rely on earlier ones:
 * positions are checked against the islands, and spawn points against the zone's radius. A layout
 * is handed out only when the whole document has passed.
 */
#include "content/arena_loader.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/checked_json.h"
#include "platform/files/asset_files.h"
#include "platform/text/printable_text.h"

namespace game {
namespace {

using Json = nlohmann::json;
using platform::Vec3;

// Stream formatting drops trailing zeros, so a message says 110 or 2.5, where std::to_string would
// give 110.000000.
std::string number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// How a value looks, for "found ..." in messages.
std::string describe(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return v.get<bool>() ? "true" : "false";
        case Json::value_t::string:
            return "the text " + platform::quoted(v.get_ref<const std::string&>());
        case Json::value_t::array:
            return "a list of " + std::to_string(v.size()) + (v.size() == 1 ? " entry" : " entries");
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return number(v.get<double>());
        default:
            return "something else";
    }
}

// Reads one document, stopping at the first fault it finds.
class ArenaReader {
public:
    ArenaReader() = default;

    bool failed() const { return !problem_.empty(); }
    std::string message(const std::string& file) const { return file + ": " + field_ + ": " + problem_; }

    // The && chain fixes the order and stops at the first failure. The zone must come before the
    // spawn points, which are measured against startRadial, and the shore index must be built
    // after all islands are read and before any position is tested against them.
    bool read(const Json& root, ArenaLayout& a) {
        return object(root, "the file", "an arena",
                      {"theme", "zone", "islands", "spawnPoints", "waypoints", "barrels", "tutorialEnemy"}) &&
               theme(root, a) && zone(root, a) && islands(root, a) && indexShores(a) && spawnPoints(root, a) &&
               waypoints(root, a) && barrels(root, a) && tutorialEnemy(root, a);
    }

private:
    // Keeps the first problem only and returns false in every case, so a check can be written as
    // "condition || fail(...)". The problem text must not be empty, since failed() and this test
    // both take an empty one to mean that nothing went wrong.
    bool fail(std::string field, std::string problem) {
        if (problem_.empty()) {
            field_ = std::move(field);
            problem_ = std::move(problem);
        }
        return false;
    }

    // An object holding only the named fields.
    bool object(const Json& v, const std::string& path, const char* what, std::initializer_list<const char*> fields) {
        if (!v.is_object())
            return fail(path, std::string("must be ") + (path == "the file" ? "a JSON object" : "an object") +
                                  ", found " + describe(v));
        // Refuses unknown names, so a misspelt optional field such as tutorialEnemy is reported
        // instead of silently ignored. Missing fields are not noticed here; member() reports those
        // when they are read.
        for (const auto& item : v.items()) {
            const std::string& key = item.key();
            if (std::none_of(fields.begin(), fields.end(), [&](const char* f) { return key == f; }))
                return fail(join(path, key), std::string("is not a field of ") + what);
        }
        return true;
    }

    // "the file" stands for the top level in the calls above and is dropped here, so it does not
    // become part of a field's path.
    static std::string join(const std::string& path, const std::string& key) {
        return fieldPath(path == "the file" ? "" : path, key);
    }
    static std::string at(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

    // The pointer leads into the parsed document and is good only while that document lives. Null
    // means the failure has already been recorded, so callers just return.
    const Json* member(const Json& v, const std::string& path, const char* key) {
        auto it = v.find(key);
        if (it == v.end()) {
            fail(join(path, key), "is missing");
            return nullptr;
        }
        return &*it;
    }

    bool numberValue(const Json& v, const std::string& field, float& out) {
        if (!v.is_number()) return fail(field, "must be a number, found " + describe(v));
        const double d = v.get<double>();
        // Tested as a double before narrowing, because converting a value outside float's range is
        // undefined. For example 1e39 is a valid double but exceeds float's largest value, about
        // 3.4e38.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            return fail(field, "is too large, found " + describe(v));
        out = static_cast<float>(d);
        return true;
    }

    bool numberField(const Json& v, const std::string& path, const char* key, float& out) {
        const Json* m = member(v, path, key);
        return m && numberValue(*m, join(path, key), out);
    }

    bool positive(const std::string& field, float value) {
        return value > 0 || fail(field, "must be above 0, found " + number(value));
    }

    // A position on the water: [x, z].
    bool point(const Json& v, const std::string& field, Vec3& out) {
        if (!v.is_array() || v.size() != 2)
            return fail(field, "must be a position [x, z] of two numbers, found " + describe(v));
        // The second number goes to z, so [3, -5] gives x = 3 and z = -5; y is left as the caller
        // had it.
        return numberValue(v[0], field + "[0]", out.x) && numberValue(v[1], field + "[1]", out.z);
    }

    // Messages name the bare key, which is right only for lists at the top level, as all callers
    // here use it. The text in why appears only when the list is too short, so callers that accept
    // an empty list pass "" for it.
    const Json* list(const Json& v, const std::string& path, const char* key, std::size_t atLeast, const char* why) {
        const Json* m = member(v, path, key);
        if (!m) return nullptr;
        if (!m->is_array()) {
            fail(key, "must be a list, found " + describe(*m));
            return nullptr;
        }
        if (m->size() < atLeast) {
            fail(key, why);
            return nullptr;
        }
        return m;
    }

    bool theme(const Json& root, ArenaLayout& a) {
        const Json* t = member(root, "the file", "theme");
        if (!t) return false;
        if (!t->is_string() || (*t != "ice" && *t != "summer" && *t != "storm"))
            return fail("theme", "must be \"ice\", \"summer\" or \"storm\", found " + describe(*t));
        a.theme = t->get<std::string>();
        return true;
    }

    bool zone(const Json& root, ArenaLayout& a) {
        const Json* z = member(root, "the file", "zone");
        if (!z || !object(*z, "zone", "the zone", {"startRadial", "minRadial", "speedZone"})) return false;
        if (!numberField(*z, "zone", "startRadial", a.startRadial) || !positive("zone.startRadial", a.startRadial))
            return false;
        if (!numberField(*z, "zone", "minRadial", a.minRadial) || !positive("zone.minRadial", a.minRadial))
            return false;
        // Equal radii are accepted, as is a speed of 0 below; either gives a zone that does not
        // shrink.
        if (a.minRadial > a.startRadial)
            return fail("zone.minRadial",
                        "must not exceed startRadial (" + number(a.startRadial) + "), found " + number(a.minRadial));
        if (!numberField(*z, "zone", "speedZone", a.speedZone)) return false;
        return a.speedZone >= 0 || fail("zone.speedZone", "must not be below 0, found " + number(a.speedZone));
    }

    bool islands(const Json& root, ArenaLayout& a) {
        const Json* list_ = list(root, "the file", "islands", 0, "");
        if (!list_) return false;
        for (std::size_t i = 0; i < list_->size(); ++i) {
            const std::string path = at("islands", i);
            const Json& v = (*list_)[i];
            if (!object(v, path, "an island", {"shape", "position", "size"})) return false;
            IslandPlacement s;
            const Json* shape = member(v, path, "shape");
            if (!shape) return false;
            // Comparing a JSON value of another type with text is simply unequal, so a number or
            // null here ends in the message below, not in an exception.
            if (*shape == "round") s.shape = IslandShape::Round;
            else if (*shape == "block") s.shape = IslandShape::Block;
            else return fail(path + ".shape", "must be \"round\" or \"block\", found " + describe(*shape));
            const Json* position = member(v, path, "position");
            if (!position || !point(*position, path + ".position", s.position)) return false;
            const Json* size = member(v, path, "size");
            if (!size) return false;
            if (!size->is_array() || size->size() != 3)
                return fail(path + ".size", "must be [width, height, depth], three numbers, found " + describe(*size));
            for (std::size_t k = 0; k < 3; ++k) {
                // Binds to x, y or z for k = 0, 1 or 2, so the value read lands directly in the
                // island's size.
                float& axis = k == 0 ? s.size.x : (k == 1 ? s.size.y : s.size.z);
                const std::string field = path + ".size[" + std::to_string(k) + "]";
                if (!numberValue((*size)[k], field, axis) || !positive(field, axis)) return false;
            }
            // An exact comparison is enough, because 8 and 8.0 both read as the same float.
            if (s.shape == IslandShape::Round && s.size.x != s.size.z)
                return fail(path + ".size", "a round island needs the same width and depth, found " + number(s.size.x) +
                                                " and " + number(s.size.z));
            a.islands.push_back(s);
        }
        return true;
    }

    bool onWater(const std::string& field, Vec3 p, float clearance) {
        if (!shores_) return true;  // no islands read yet
        const auto [island, d] = shores_->nearestWithin(p, clearance);
        // The island count, one past the last index, is the answer for no island within the
        // clearance. Otherwise d is the distance to the shore, and zero or less means the point is
        // on the island. With a clearance of 5, a point 3 units off is refused and the message
        // gives both numbers.
        if (island == a_->islands.size()) return true;
        if (d <= 0) return fail(field, "lies on " + at("islands", island) + ", not on open water");
        return fail(field, "lies " + number(d) + " units from the shore of " + at("islands", island) + "; it needs " +
                               number(clearance) + " units of open water");
    }

    // Returns true only to fit into the chain in read(). The layout's address is kept for its
    // island count, so the islands must not change after this. The index is built for
    // kSpawnClearance, the distance asked for spawn points and the tutorial enemy; the other
    // checks ask for 0.
    bool indexShores(const ArenaLayout& a) {
        a_ = &a;
        shores_.emplace(a.islands, kSpawnClearance);
        return true;
    }

    bool spawnPoints(const Json& root, ArenaLayout& a) {
        const Json* l =
            list(root, "the file", "spawnPoints", 1, "needs at least one spawn point, for the player's ship");
        if (!l) return false;
        for (std::size_t i = 0; i < l->size(); ++i) {
            Vec3 p;
            const std::string field = at("spawnPoints", i);
            if (!point((*l)[i], field, p) || !onWater(field, p, kSpawnClearance)) return false;
            const float r = std::sqrt(p.x * p.x + p.z * p.z);
            // The edge itself counts as outside: with a startRadial of 110, the point [66, 88]
            // lies exactly 110 from the centre and is refused.
            if (r >= a.startRadial)
                return fail(field, "lies " + number(r) + " units from the centre, outside the zone's startRadial (" +
                                       number(a.startRadial) + ")");
            a.spawnPoints.push_back(p);
        }
        return true;
    }

    bool waypoints(const Json& root, ArenaLayout& a) {
        const Json* l = list(root, "the file", "waypoints", 1, "needs at least one waypoint, for the bots to steer by");
        if (!l) return false;
        for (std::size_t i = 0; i < l->size(); ++i) {
            Vec3 p;
            const std::string field = at("waypoints", i);
            // Waypoints need no clearance from the shore and, unlike spawn points, are not held to
            // the zone's radius.
            if (!point((*l)[i], field, p) || !onWater(field, p, 0)) return false;
            a.waypoints.push_back(p);
        }
        return true;
    }

    bool barrels(const Json& root, ArenaLayout& a) {
        const Json* l = list(root, "the file", "barrels", 0, "");
        if (!l) return false;
        for (std::size_t i = 0; i < l->size(); ++i) {
            const std::string path = at("barrels", i);
            const Json& v = (*l)[i];
            if (!object(v, path, "a barrel spawner", {"kind", "position", "respawnTime"})) return false;
            BarrelPlacement s;
            const Json* kind = member(v, path, "kind");
            if (!kind) return false;
            if (*kind == "ExpBarrel") s.kind = BarrelKind::Exp;
            else if (*kind == "HpBarrel") s.kind = BarrelKind::Hp;
            else return fail(path + ".kind", "must be \"ExpBarrel\" or \"HpBarrel\", found " + describe(*kind));
            const Json* position = member(v, path, "position");
            if (!position || !point(*position, path + ".position", s.position) ||
                !onWater(path + ".position", s.position, 0))
                return false;
            if (!numberField(v, path, "respawnTime", s.respawnTime) || !positive(path + ".respawnTime", s.respawnTime))
                return false;
            a.barrels.push_back(s);
        }
        return true;
    }

    bool tutorialEnemy(const Json& root, ArenaLayout& a) {
        auto it = root.find("tutorialEnemy");
        // The one optional field: when absent, the layout's value stays empty. When present it
        // must be a full position, so null is refused too.
        if (it == root.end()) return true;
        Vec3 p;
        if (!point(*it, "tutorialEnemy", p) || !onWater("tutorialEnemy", p, kSpawnClearance)) return false;
        a.tutorialEnemy = p;
        return true;
    }

    std::string field_, problem_;
    const ArenaLayout* a_ = nullptr;
    std::optional<ShoreIndex> shores_;
};

}  // namespace

ArenaLoad parseArena(std::string_view text, const std::string& fileName) {
    ArenaLoad out;
    const std::string shownName = platform::printable(fileName, 200);
    const CheckedJson parsed = parseCheckedJson(text);
    if (!parsed.ok()) {
        out.error = shownName + ": " + (parsed.field.empty() ? "" : parsed.field + ": ") + parsed.problem;
        return out;
    }
    // Filled locally and moved out only on success, so a caller never receives a half-read arena
    // along with an error.
    ArenaLayout layout;
    ArenaReader reader;
    if (!reader.read(parsed.document, layout)) {
        out.error = reader.message(shownName);
        return out;
    }
    out.layout = std::move(layout);
    return out;
}

ArenaLoad loadArenaFile(const std::filesystem::path& file) {
    const platform::TextFile f = platform::readTextFile(file, kMaxArenaFileBytes);
    // A file that cannot be read is reported here and never reaches the parser, where its empty or
    // partial text would produce a misleading message.
    if (!f.error.empty())
        return {std::nullopt, platform::printable(file.string(), 200) + ": cannot be read: " + f.error};
    return parseArena(f.text, file.string());
}

std::filesystem::path gameAssetsFolder() { return platform::assetsFolder(kAssetsVariable, BROADSIDE_ASSETS_DIR); }

// The scene's name becomes the file name, so a scene called "storm" is looked up as
// arenas/storm.json under the assets folder. Whether the file exists is not checked here.
std::filesystem::path arenaFilePath(const std::filesystem::path& assets, std::string_view scene) {
    return assets / "arenas" / (std::string(scene) + ".json");
}

}  // namespace game
