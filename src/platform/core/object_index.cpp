/*
 * Files each object under its key by ascending place and removes stale entries in bulk. Adding
 * drives the cleaning here: an add may sweep its own list, and now and then all lists. After a
 * rename or move the object must be added again, since its old entry merely stops holding.
 */
#include "platform/core/object_index.h"

#include <algorithm>

#include "platform/core/scene_object.h"

namespace platform {

SceneObject* ObjectIndex::holds(const Entry& e, const std::string& key) const {
    SceneObject* o = e.object.get();
    if (!o || o->goneFromLookups_ || o->scenePlace_ != e.place || keyOf_(*o) != key) return nullptr;
    return o;
}

void ObjectIndex::clean(List& list, const std::string& key) const {
    auto& v = list.entries;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const Entry& e) { return !holds(e, key); }), v.end());
    list.cleanSize = v.size();
}

// Keys whose objects are all gone would otherwise stay for good.
void ObjectIndex::cleanAll() {
    entriesAfterCleanAll_ = 0;
    for (auto it = lists_.begin(); it != lists_.end();) {
        clean(it->second, it->first);
        entriesAfterCleanAll_ += it->second.entries.size();
        it = it->second.entries.empty() ? lists_.erase(it) : std::next(it);
    }
    addsSinceCleanAll_ = 0;
}

void ObjectIndex::add(SceneObject& object) {
    const std::string& key = keyOf_(object);
    auto it = lists_.find(key);
    if (it == lists_.end()) it = lists_.emplace(key, List{}).first;
    List& list = it->second;
    auto& v = list.entries;
    const std::uint64_t place = object.scenePlace_;
    if (v.empty() || v.back().place < place) {
        v.push_back({Handle<SceneObject>(&object), place});  // the usual case: a new object
    } else {
        auto at =
            std::lower_bound(v.begin(), v.end(), place, [](const Entry& e, std::uint64_t p) { return e.place < p; });
        // An object renamed away and back finds its old entry, which holds again; a second one
        // would be visited twice.
        if (at != v.end() && at->place == place) return;  // listed here already
        v.insert(at, {Handle<SceneObject>(&object), place});
    }
    // A list cleaned down to 100 entries is next swept at 216, so the cleaning cost per add stays
    // constant on average.
    if (v.size() >= 2 * list.cleanSize + 16) clean(list, it->first);
    // Reaches lists that get no more adds: with 1000 entries left, the next full sweep comes after
    // 3024 adds.
    if (++addsSinceCleanAll_ >= 2 * entriesAfterCleanAll_ + 1024) cleanAll();
}

std::size_t ObjectIndex::entryCount() const {
    std::size_t n = 0;
    for (const auto& [key, list] : lists_) n += list.entries.size();
    return n;
}

}  // namespace platform
