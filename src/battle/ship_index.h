#pragma once
// Where each ship stands in a list of ships (its first entry), for the
// ships' target scans through the physics grid. Keyed by the object each
// entry named when the index was built; a reader checks the entry's handle
// against the object it found, so an index built earlier or later answers
// the same for every ship still afloat.
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/scene_object.h"

namespace game {

using ShipIndex = std::unordered_map<const platform::SceneObject*, std::size_t>;

inline std::shared_ptr<const ShipIndex> indexShips(const std::vector<platform::ObjectRef>& ships) {
    auto index = std::make_shared<ShipIndex>();
    index->reserve(ships.size());
    for (std::size_t i = 0; i < ships.size(); ++i) index->try_emplace(ships[i].get(), i);
    return index;
}

}  // namespace game
