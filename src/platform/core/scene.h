#pragma once
// A scene owns its objects in creation order. Scenes are built by name from
// a table of builders; templates are named factories of object trees.
// Freed objects leave empty slots that are closed up in batches, so freeing
// one costs nothing in proportion to the scene; the list handed out has none.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine;
class SceneObject;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<SceneObject>>& objects() const {
        if (holes_ > 0) closeHoles();
        return objects_;
    }
    std::size_t liveObjectCount() const;

private:
    friend class Engine;
    void append(std::unique_ptr<SceneObject> object, std::uint64_t place);
    // Takes the object out of its slot, leaving a hole.
    std::unique_ptr<SceneObject> release(SceneObject& object);
    void closeHoles() const;

    std::string name_;
    mutable std::vector<std::unique_ptr<SceneObject>> objects_;  // null: a hole
    mutable std::size_t holes_ = 0;
};

using SceneBuilder = std::function<void(Engine&)>;

class SceneRegistry {
public:
    void add(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }
    const SceneBuilder* find(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, SceneBuilder, std::less<>> builders_;
};

// A named factory: builds a fresh object tree in the active scene and
// returns its root, posed as the template authored it.
struct Template {
    std::string name;
    std::function<SceneObject&(Engine&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

class TemplateRegistry {
public:
    void add(std::string name, std::function<SceneObject&(Engine&)> build);
    // An empty template when the name is unknown.
    Template get(std::string_view name) const;
    bool has(std::string_view name) const { return templates_.find(name) != templates_.end(); }

private:
    std::map<std::string, Template, std::less<>> templates_;
};

}  // namespace platform
