/*
 * Lists the hull and captain templates in the director, looked up in the registry by name.
 */
#include "content/skin_catalog.h"

#include "battle/game_manager.h"
#include "content/balance.h"

namespace game {

void fillSkinCatalog(GameManager& director, const platform::TemplateRegistry& templates) {
    // Cleared first, so a second call does not list everything twice.
    director.skinShip.clear();
    for (int i = 0; i < balance::hullCount; ++i) director.skinShip.push_back(templates.get(hullTemplateName(i)));
    director.skinCapitan.clear();
    for (int i = 0; i < balance::capitanCount; ++i)
        director.skinCapitan.push_back(templates.get(capitanTemplateName(i)));
}

}  // namespace game
