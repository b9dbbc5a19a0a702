/*
 * Makes the small pieces that the hangar's panels are assembled from and looks up the pictures
 * they show. The builders hang a new object under the given parent and return it, so a caller can
 * go on to recolour or fill it. An upgrade row is the largest piece, put together from the simpler
 * ones here, and it refers to its pictures by name, so those names must match what is drawn into
 * the picture library.
 */
#include "content/menu_widgets.h"

#include <iterator>
#include <string>

#include "content/icons/game_pictures.h"
#include "hangar/upgrades.h"
#include "platform/ui/widgets.h"

namespace game {

using platform::Engine;
using platform::SceneObject;
using platform::Vec2;

// The names follow the order of balance::upgradeRows, so a row inserted there needs its name at
// the same place here. An index outside the table yields an empty string instead of a read past
// its end.
const char* statIconPicture(int row) {
    static const char* const kNames[] = {"stat_maxHp",   "stat_damage",  "stat_speed",
                                         "stat_cannons", "stat_cnippel", "stat_backMine"};
    return row >= 0 && row < static_cast<int>(std::size(kNames)) ? kNames[row] : "";
}

// An object without a UiRect is left as it is, with no error.
void placeWhenTall(SceneObject& o, Vec2 anchor, Vec2 offset, Vec2 size) {
    if (auto* rect = o.get<platform::UiRect>()) rect->tall = platform::UiRect::Placement{anchor, anchor, offset, size};
}

SceneObject& coinBadge(Engine& engine, SceneObject& parent, Vec2 anchor, Vec2 offset, float size) {
    SceneObject& coin = widgetObject(engine, "coin", &parent, anchor, offset, {size, size});
    auto& image = coin.add<platform::Image>();
    image.sprite = kCoinPicture;
    image.color = kGoldColor;
    image.raycastTarget = false;
    return coin;
}

SceneObject& addTextObject(Engine& engine, SceneObject& parent, const char* name, Vec2 anchor, Vec2 offset, Vec2 size,
                           float fontSize) {
    SceneObject& o = widgetObject(engine, name, &parent, anchor, offset, size);
    // The text hugs the side it is pinned to, so a longer value grows inwards: anchor 0 aligns
    // left, 1 aligns right and exactly 0.5 centres.
    addText(o, "", fontSize,
            anchor.x < 0.5f   ? platform::TextAlign::Left
            : anchor.x > 0.5f ? platform::TextAlign::Right
                              : platform::TextAlign::Center);
    return o;
}

SceneObject& upgradeRow(Engine& engine, SceneObject& stats, const balance::UpgradeRow& values, float y) {
    // The index is the distance from the start of the table, so `values` must refer to an element
    // of balance::upgradeRows itself; a copy would give a meaningless index. The third element
    // gives 2 and with it "stat_speed".
    const int index = static_cast<int>(&values - balance::upgradeRows);
    SceneObject& row =
        widgetObject(engine, (std::string("Row_") + values.prefName).c_str(), &stats, {0.5f, 1}, {0, y}, {456, 78});
    auto& back = row.add<platform::Image>();
    back.color = {0.13f, 0.2f, 0.33f, 1};
    back.cornerRadius = 16;
    auto& upgrade = row.add<ButtonUpgrade>();
    upgrade.PrefName = values.prefName;
    upgrade.Price = values.price;
    upgrade.MaxLevel = values.maxLevel;
    upgrade.numberPlus = values.numberPlus;
    row.add<platform::Button>().addHandler(upgrade, "UpgradeThis");

    SceneObject& icon = widgetObject(engine, "ico", &row, {0, 0.5f}, {8, 0}, {60, 60});
    auto& iconImage = icon.add<platform::Image>();
    iconImage.sprite = statIconPicture(index);
    iconImage.raycastTarget = false;
    addText(widgetObject(engine, "t_name", &row, {0, 0.5f}, {76, 14}, {200, 40}), values.label, 26,
            platform::TextAlign::Left)
        .color = kCaptionColor;
    addTextObject(engine, row, "t_count", {0, 0.5f}, {76, -16}, {200, 44}, 38);
    // Measured from the left of the 456 wide row, the coin covers 270 to 306, the price 308 to 388
    // and the arrow 394 to 446, so widening one of them means moving its neighbours.
    coinBadge(engine, row, {1, 0.5f}, {-150, 0}, 36);
    addTextObject(engine, row, "t_price", {1, 0.5f}, {-68, 0}, {80, 50}, 34).get<platform::Text>()->color = kGoldColor;
    SceneObject& arrow = widgetObject(engine, "upgradeArrow", &row, {1, 0.5f}, {-10, 0}, {52, 52});
    auto& arrowImage = arrow.add<platform::Image>();
    arrowImage.sprite = kArrowPicture;
    arrowImage.color = {0.45f, 0.95f, 0.45f, 1};
    arrowImage.raycastTarget = false;
    return row;
}

void registerMenuPictures(Engine& engine) {
    drawPaintedPictures(engine);
    drawSkinIcons(engine);
}

}  // namespace game
