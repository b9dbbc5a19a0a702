// The eleven captain models: one small figure each (content/models), told
// apart by coat, hat and trimmings. Captains are looks only; the shop reads
// their icon and price.
#include <string>

#include "battle/scene_utils/data_holders.h"
#include "content/balance.h"
#include "content/models/captain_models.h"
#include "content/skin_catalog.h"
#include "platform/render/components.h"

namespace game {

using platform::Engine;
using platform::SceneObject;

std::string capitanTemplateName(int capitan) { return "CaptainModel" + std::to_string(capitan); }

void registerCapitanTemplates(Engine& engine) {
    for (int i = 0; i < balance::capitanCount; ++i) {
        // A figure only to be seen: a run with no window neither builds nor adds it.
        const platform::MeshPtr mesh = engine.presenting() ? captainModel(i) : nullptr;
        engine.templates().add(capitanTemplateName(i), [i, mesh](Engine& e) -> SceneObject& {
            SceneObject& root = e.createObject(capitanTemplateName(i));
            if (mesh) root.add<platform::MeshRenderer>().mesh = mesh;
            auto& icon = root.add<CharacterIcon>();
            icon.Icon = "capitan" + std::to_string(i);
            icon.Price = balance::capitanPrices[i];
            return root;
        });
    }
}

}  // namespace game
