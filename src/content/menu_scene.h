#pragma once
// The hangar scene "Menu": a calm bay with the selected ship on its dock and
// the captain on a plinth, the main panel with Play and the shop buttons,
// the hull and captain shops with the upgrade rows, the cannon panel, the
// gold, the nickname and the sound switch, the message popup and the hangar
// tutorial, run by MenuManager. Also the hangar's templates. Needs the hull
// and ship templates registered first.
#include "platform/core/engine.h"

namespace game {

inline constexpr const char* kMenuScene = "Menu";
inline constexpr const char* kMiniTutorTemplate = "MiniTutor";

void registerMenuTemplates(platform::Engine& engine);
void buildMenuScene(platform::Engine& engine);
// "Menu/Ships" and "Menu/Capitan": the hangar opened on a shop, for
// screenshots of the shops (`--screenshot shop.png --scene Menu/Ships`).
void registerMenuShopViews(platform::SceneRegistry& scenes);

}  // namespace game
