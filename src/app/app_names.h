#pragma once
// The names the game gives the platform: where its files live and how
// messages call them. One place, so the desktop and the browser agree.
#include <string_view>

namespace app {

// The game's folder inside the user's data folder, and the prefix of what
// the browser keeps for it.
inline constexpr std::string_view kDataFolderName = "broadside";
// How messages name the game's files ("not a Broadside profile").
inline constexpr std::string_view kApplicationName = "Broadside";

}  // namespace app
