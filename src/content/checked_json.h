#pragma once
// JSON text from a data file, parsed with the checks the general parser
// leaves out: a key given twice in one object is refused (the parser would
// keep the last one silently), a number too large for a double is a fault
// of its field rather than an exception, and nesting is held to a depth no
// data file needs, so no text can exhaust the stack or memory on the way.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace game {

inline constexpr std::size_t kMaxJsonDepth = 32;

struct CheckedJson {
    nlohmann::json document;
    // On a fault: where it lies ("zone.startRadial", "islands[3]", or empty
    // when it is the text as a whole) and what it is. Values and keys in
    // them are escaped and cut for printing.
    std::string field, problem;
    bool ok() const { return problem.empty(); }
};

CheckedJson parseCheckedJson(std::string_view text);

// "zone" + "startRadial" -> "zone.startRadial", escaped for printing; the
// top level is the empty path.
std::string fieldPath(const std::string& path, std::string_view key);

}  // namespace game
