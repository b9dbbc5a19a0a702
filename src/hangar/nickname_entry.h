#pragma once
// What the nickname field keeps of a typed name: the cleaned name, or
// nothing when the entry is refused and the stored name stays.
#include <optional>
#include <string>

namespace game {

std::optional<std::string> acceptedNickname(const std::string& typed);

}  // namespace game
