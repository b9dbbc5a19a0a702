#pragma once
// The hangar's look: its colours and the pieces its panels are made of
// (coin badges, upgrade rows, placements for an upright window).
#include "content/balance.h"
#include "content/ui_builders.h"
#include "platform/core/engine.h"

namespace game {

inline constexpr platform::Color kGoldColor{1, 0.84f, 0.3f, 1};
inline constexpr platform::Color kCaptionColor{0.7f, 0.8f, 0.9f, 1};
inline constexpr platform::Color kPlayColor{0.2f, 0.68f, 0.3f, 1};
inline constexpr platform::Color kNavColor{0.2f, 0.42f, 0.7f, 1};
// Buttons that play a rewarded video, on every screen alike.
inline constexpr platform::Color kVideoColor{0.95f, 0.55f, 0.12f, 1};
inline constexpr platform::Vec2 kHullCellStep{222, 250};
inline constexpr platform::Vec2 kCapitanCellStep{193, 175};

// Picture names the hangar draws.
inline constexpr const char* kArrowPicture = "hangar_arrow";
inline constexpr const char* kCoinPicture = "hangar_coin";
const char* statIconPicture(int row);  // by the row's place in balance::upgradeRows

// Where the widget goes instead while the window is taller than wide; its
// anchor is its pivot, as widgetObject places it.
void placeWhenTall(platform::SceneObject& o, platform::Vec2 anchor, platform::Vec2 offset, platform::Vec2 size);

// A gold coin picture `size` across, pinned at `anchor` of its parent.
platform::SceneObject& coinBadge(platform::Engine& engine, platform::SceneObject& parent, platform::Vec2 anchor,
                                 platform::Vec2 offset, float size);

platform::SceneObject& addTextObject(platform::Engine& engine, platform::SceneObject& parent, const char* name,
                                     platform::Vec2 anchor, platform::Vec2 offset, platform::Vec2 size, float fontSize);

// One upgrade row at height `y` under the top of the StatsShip panel.
platform::SceneObject& upgradeRow(platform::Engine& engine, platform::SceneObject& stats,
                                  const balance::UpgradeRow& values, float y);

// Draws the hangar's pictures (arrow, coin, statistic icons, and the icons
// of every hull and captain made from their models) into the engine's
// picture library, once. Only a run that shows pictures has a library:
// headless runs draw nothing.
void registerMenuPictures(platform::Engine& engine);

}  // namespace game
