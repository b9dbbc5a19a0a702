/*
 * Fits a ship to the hull model placed under it. SetCannonsPos climbs from the hull to its body
 * and on to the ship, copies the hull's cannon limits into the ship's Controll, then moves the
 * captain mount and the battery's children onto the markers. Each child finds its marker through
 * the ordinal in its name. The markers are destroyed at the end, so the moves have to come first.
 */
#include "battle/on_model_ship.h"

#include <charconv>
#include <string_view>

#include "battle/controll.h"
#include "platform/core/engine.h"

namespace game {
namespace {

// The ordinal in "<prefix>", "<prefix>2" ... "<prefix>5": 1 to 5, or 0.
int ordinalAfter(std::string_view name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix) return 0;
    const std::string_view rest = name.substr(prefix.size());
    if (rest.empty()) return 1;
    int n = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    // The number must fill the whole rest of the name and lie in 2 to 5: "cnippelCannon3" gives 3,
    // while "cnippelCannon1", "cnippelCannon6" and "cnippelCannon2b" give 0.
    return ec == std::errc() && end == rest.data() + rest.size() && n >= 2 && n <= kMaxOtherCannons ? n : 0;
}

int mainNumber(std::string_view name) {
    int n = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    return ec == std::errc() && end == name.data() + name.size() && n >= 1 && n <= kMaxMainCannons ? n : 0;
}

}  // namespace

const platform::ObjectRef* OnModelShip::markerFor(const std::string& cannonName) const {
    if (const int k = ordinalAfter(cannonName, "cnippelCannon")) return &cnippelCannon[static_cast<std::size_t>(k - 1)];
    if (const int k = ordinalAfter(cannonName, "mineCannon")) return &mineCannon[static_cast<std::size_t>(k - 1)];
    if (const int n = mainNumber(cannonName)) return &c[static_cast<std::size_t>(n - 1)];
    return nullptr;
}

void OnModelShip::SetCannonsPos() {
    platform::SceneObject* body = object().parent();
    platform::SceneObject* ship = body ? body->parent() : nullptr;
    Controll* controll = ship ? ship->get<Controll>() : nullptr;
    // Unless the object two levels up has a Controll, nothing is changed and the markers stay.
    if (!controll) return;
    controll->maxCannons = maxCannons;
    controll->maxCnippel = maxCnippel;
    controll->maxBackMine = maxBackMine;

    platform::SceneObject* mount = controll->Capitan ? controll->Capitan.get() : ship->findChild("Capitan");
    if (mount && Capitan) mount->setPosition(Capitan->position());

    platform::SceneObject* battery = controll->Cannons ? controll->Cannons.get() : ship->findChild("Cannons");
    // A child whose name has no marker, or whose marker is unset, keeps its position.
    if (battery)
        for (platform::SceneObject* cannon : battery->children())
            if (const platform::ObjectRef* marker = markerFor(cannon->name()); marker && *marker)
                cannon->setPosition((*marker)->position());

    controll->Model = &object();
    // The markers have done their work; in a match nothing shows them.
    if (CannonsPos) engine().destroy(*CannonsPos);
    if (Capitan) engine().destroy(*Capitan);
}

}  // namespace game
