/*
 * Fills the engine's picture library with icons, some painted by code and some rendered from the
 * hull and captain templates. Both entry points do nothing when the engine offers no picture
 * library. A rendered icon needs a live object, so the template is instantiated, its parts are
 * drawn into a picture, and the instance is destroyed before the next one is made.
 */
#include "content/icons/game_pictures.h"

#include <string>

#include "battle/on_model_ship.h"
#include "battle/scene_utils/data_holders.h"
#include "content/balance.h"
#include "content/icons/model_icon.h"
#include "content/icons/painted_icons.h"
#include "content/menu_widgets.h"
#include "content/skill_panel_template.h"
#include "content/skin_catalog.h"
#include "platform/render/picture.h"

namespace game {
namespace {

constexpr int kPaintedSize = 96;
constexpr int kHullIconWidth = 240, kHullIconHeight = 172;
constexpr int kCapitanIconSize = 160;

// The picture a template's root names for itself, and the model drawn for it.
template <class Holder>
void drawIcon(platform::Engine& engine, platform::PictureLibrary& library, const std::string& templateName, int width,
              int height, const IconView& view) {
    const platform::Template t = engine.templates().get(templateName);
    // A name with no template behind it is skipped, and the loop goes on to the next skin.
    if (!t) return;
    platform::SceneObject& model = engine.instantiate(t);
    const Holder* holder = model.get<Holder>();
    // The picture is stored under the name held by the model's root. An empty name, or one already
    // in the library, skips the render, so calling again for a later scene draws nothing twice.
    if (holder && !holder->Icon.empty() && !library.find(holder->Icon))
        library.add(holder->Icon, renderModelIcon(iconPartsOf(model), width, height, view));
    // Reached whether or not a picture was drawn, so the temporary model does not stay in the
    // scene.
    engine.destroyImmediate(model);
}

}  // namespace

void drawPaintedPictures(platform::Engine& engine) {
    auto* library = engine.service<platform::PictureLibrary>();
    // The coin stands for the whole painted set: once it is in the library, later calls stop here.
    if (!library || library->find(kCoinPicture)) return;
    library->add(kArrowPicture, arrowIcon(kPaintedSize));
    library->add(kCoinPicture, coinIcon(kPaintedSize));
    for (int row = 0; row < static_cast<int>(std::size(balance::upgradeRows)); ++row)
        library->add(statIconPicture(row), statIcon(row, kPaintedSize));
    // Skills are painted at 192 pixels, twice the side of the other painted icons.
    for (int skill = 0; skill < static_cast<int>(std::size(kSkillIcons)); ++skill)
        library->add(kSkillIcons[skill], skillIcon(skill, kPaintedSize * 2));
}

void drawSkinIcons(platform::Engine& engine) {
    auto* library = engine.service<platform::PictureLibrary>();
    if (!library) return;
    IconView hullView;
    hullView.yaw = 215;  // hulls are authored bow along +x
    hullView.pitch = 14;
    for (int i = 0; i < balance::hullCount; ++i)
        drawIcon<OnModelShip>(engine, *library, hullTemplateName(i), kHullIconWidth, kHullIconHeight, hullView);
    IconView capitanView;
    capitanView.yaw = 200;
    capitanView.pitch = 8;
    for (int i = 0; i < balance::capitanCount; ++i)
        drawIcon<CharacterIcon>(engine, *library, capitanTemplateName(i), kCapitanIconSize, kCapitanIconSize,
                                capitanView);
}

}  // namespace game
