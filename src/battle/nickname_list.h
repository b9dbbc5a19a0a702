#pragma once
// The names bots sail under. The list is one comma-separated text; it is split
// on every comma with nothing trimmed, so an entry's own spaces are part of it.
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The built-in list as authored.
std::string_view nicknameListText();

// Splits a comma-separated list on every comma, keeping empty and padded entries.
std::vector<std::string> splitNicknames(std::string_view list);

// The built-in list, split once.
const std::vector<std::string>& nicknameList();

}  // namespace game
