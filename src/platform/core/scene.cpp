#include "platform/core/scene.h"

#include "platform/core/scene_object.h"

namespace platform {

std::size_t Scene::liveObjectCount() const {
    std::size_t n = 0;
    for (const auto& o : objects_)
        if (o->alive()) ++n;
    return n;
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
    Template t{name, std::move(build)};
    templates_[std::move(name)] = std::move(t);
}

Template TemplateRegistry::get(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? Template{} : it->second;
}

}  // namespace platform
