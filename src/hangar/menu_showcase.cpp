// The showcase: the hull on show with only the cannons this hull has bought,
// the selected captain on its deck and once more on a stand of its own, and
// the mark on the grid cell of what is on show.
#include <charconv>
#include <string_view>
#include <vector>

#include "battle/game_manager.h"
#include "battle/on_model_ship.h"
#include "hangar/menu_manager.h"
#include "hangar/showcase_rules.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"
#include "profile/profile_access.h"
#include "profile/profile_keys.h"

namespace game {
namespace {

using platform::SceneObject;

void clearChildren(platform::Engine& engine, SceneObject& parent) {
    const std::vector<SceneObject*> children = parent.children();  // destroying changes the list
    // Destroyed at once, so the anchor is empty before the next model is placed under it.
    for (SceneObject* child : children) engine.destroyImmediate(*child);
}

// Clears the local position and angles after parenting, so the model sits exactly on its anchor;
// the scale is left as the template has it.
SceneObject& placeUnder(platform::Engine& engine, const platform::Template& t, SceneObject& parent) {
    SceneObject& o = engine.instantiate(t);
    o.setParent(&parent, false);
    o.setLocalPosition({});
    o.setLocalEulerAngles({});
    return o;
}

}  // namespace

// Checks everything before clearing, so a bad number leaves the old model on show. The captain is
// placed again at the end because the one on deck went with the old hull.
void MenuManager::RespShip(int ship) {
    const GameManager* c = catalogue();
    if (!ShipResp || !c || ship < 0 || ship >= static_cast<int>(c->skinShip.size()) ||
        !c->skinShip[static_cast<std::size_t>(ship)]) {
        engine().log().debug("RespShip: no hull " + std::to_string(ship) + " to show");
        return;
    }
    clearChildren(engine(), *ShipResp);
    SceneObject& model = placeUnder(engine(), c->skinShip[static_cast<std::size_t>(ship)], *ShipResp);
    modelShip = &model;
    // Without a value for this hull the model keeps its own scale.
    if (const std::optional<float> scale = showcaseScale(ship)) model.setLocalScale({*scale, *scale, *scale});

    const BoughtCannons bought{profileInt(engine(), shipStatKey(ship, ShipStat::cannons)),
                               profileInt(engine(), shipStatKey(ship, ShipStat::cnippel)),
                               profileInt(engine(), shipStatKey(ship, ShipStat::backMine))};
    const OnModelShip* hull = model.get<OnModelShip>();
    if (hull && hull->CannonsPos) {
        // A copy of the list, since destroying a cannon removes it from the hull's children during
        // the loop.
        const std::vector<SceneObject*> cannons = hull->CannonsPos->children();
        for (SceneObject* cannon : cannons)
            if (!showsCannon(cannon->name(), bought)) engine().destroyImmediate(*cannon);
    }
    RespCapitan(selectedCapitan());
}

// Places the same captain twice, on the deck of the current model and on the separate stand.
// Either place may be absent and is then skipped.
void MenuManager::RespCapitan(int cap) {
    const GameManager* c = catalogue();
    if (!c || cap < 0 || cap >= static_cast<int>(c->skinCapitan.size()) ||
        !c->skinCapitan[static_cast<std::size_t>(cap)]) {
        engine().log().debug("RespCapitan: no captain " + std::to_string(cap) + " to show");
        return;
    }
    const platform::Template& captain = c->skinCapitan[static_cast<std::size_t>(cap)];
    const OnModelShip* hull = modelShip ? modelShip->get<OnModelShip>() : nullptr;
    // Taken afresh from the current model each time, as every RespShip brings a new hull with its
    // own deck place.
    capitanPlace = hull ? hull->Capitan : platform::ObjectRef();
    // Needed when only the captain changes: the hull stays, and the former captain would otherwise
    // remain beside the new one.
    if (capitanPlace) clearChildren(engine(), *capitanPlace);
    if (CapitanResp) clearChildren(engine(), *CapitanResp);
    if (capitanPlace) placeUnder(engine(), captain, *capitanPlace);
    if (CapitanResp) placeUnder(engine(), captain, *CapitanResp);
}

// A number of 0 or more marks that hull's cell even if it is not the stored selection; a negative
// one falls back to the selection.
void MenuManager::RefreshShipColor(int num) { markCell(ContentShip, shipKey(num < 0 ? selectedShip() : num)); }

void MenuManager::RefreshCapitanColor(int num) {
    markCell(ContentCapitan, capitanKey(num < 0 ? selectedCapitan() : num));
}

void MenuManager::markCell(const platform::ObjectRef& grid, const std::string& name) const {
    if (!grid) return;
    // Repaints the whole grid, which also clears the former mark. If no cell has the name, none
    // stays marked.
    for (SceneObject* cell : grid->children())
        if (auto* image = cell->get<platform::Image>()) image->color = cell->name() == name ? kMarkedCell : kNormalCell;
}

}  // namespace game
