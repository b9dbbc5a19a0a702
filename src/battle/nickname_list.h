#pragma once
// The names bots sail under. The list is one comma-separated text; it is split
// on every comma with nothing trimmed, so an entry's own spaces are part of it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/random.h"

namespace game {

// Generated names run over six digits, so they never look like a real
// player's default "Player" + four or five digits.
inline constexpr int kGeneratedNumberMin = 113111;
inline constexpr int kGeneratedNumberEnd = 983409;  // excluded

// The built-in list as authored.
std::string_view nicknameListText();

// Splits a comma-separated list on every comma, keeping empty and padded entries.
std::vector<std::string> splitNicknames(std::string_view list);

// The built-in list, split once.
const std::vector<std::string>& nicknameList();

// A bot name: four times in five an entry of the built-in list, otherwise
// "Player#" and a six-digit number. Names are not unique, but never the
// player's own (`playerName`): ships are told apart by name (kill credit, a
// ship's own shells), so a draw that hits it is drawn again.
std::string randomNickname(platform::Random& random, std::string_view playerName = {});

}  // namespace game
