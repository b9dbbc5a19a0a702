/*
 * Each object carries the index of its slot, so taking one out needs no search and leaves a null
 * behind. The gaps close when the list is next asked for, and the indices are rewritten then. The
 * registries are lookups by name.
 */
#include "platform/core/scene.h"

#include "platform/core/scene_object.h"

namespace platform {

std::size_t Scene::liveObjectCount() const {
    std::size_t n = 0;
    for (const auto& o : objects_)
        if (o && o->alive()) ++n;
    return n;
}

void Scene::append(std::unique_ptr<SceneObject> object, std::uint64_t place) {
    object->sceneSlot_ = objects_.size();
    object->scenePlace_ = place;
    objects_.push_back(std::move(object));
}

std::unique_ptr<SceneObject> Scene::release(SceneObject& object) {
    auto& slot = objects_[object.sceneSlot_];
    // An object that is not in its recorded slot gives null, and the hole count stays as it was.
    if (slot.get() != &object) return nullptr;
    ++holes_;
    return std::move(slot);
}

void Scene::closeHoles() const {
    std::size_t kept = 0;
    for (auto& o : objects_) {
        // With slots {A, null, C}, C goes to slot 1 and kept ends at 2.
        if (!o) continue;
        o->sceneSlot_ = kept;
        objects_[kept++] = std::move(o);
    }
    objects_.resize(kept);
    holes_ = 0;
}

const SceneBuilder* SceneRegistry::find(std::string_view name) const {
    auto it = builders_.find(name);
    return it == builders_.end() ? nullptr : &it->second;
}

std::vector<std::string> SceneRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, b] : builders_) out.push_back(name);
    return out;
}

void TemplateRegistry::add(std::string name, std::function<SceneObject&(Engine&)> build) {
    // The name is copied here because the next line moves it away as the key.
    Template t{name, std::move(build)};
    templates_[std::move(name)] = std::move(t);
}

Template TemplateRegistry::get(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? Template{} : it->second;
}

}  // namespace platform
