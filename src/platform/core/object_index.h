#pragma once
// Objects listed by a text key (their name, or their tag), each key's list in
// scene order, so a look-up visits only the objects that may match instead of
// every object in the scene.
//
// Lists are never edited when an object dies, is renamed or moves to another
// scene: an entry holds only while its object is alive, still has the key and
// still sits where it was listed (its place number is unchanged). Stale
// entries are dropped as look-ups meet them and whenever a list has doubled
// since it was last cleaned, so the index stays proportional to the objects.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"

namespace platform {

class SceneObject;

class ObjectIndex {
public:
    using KeyOf = const std::string& (*)(const SceneObject&);
    explicit ObjectIndex(KeyOf keyOf) : keyOf_(keyOf) {}

    // Lists the object under its current key at its current place. Listing it
    // again where it already is changes nothing.
    void add(SceneObject& object);

    // visit(object) for each object listed under key that still holds, in
    // place order, until visit returns false.
    template <class Visit>
    void forEach(std::string_view key, Visit&& visit) const {
        auto it = lists_.find(key);
        if (it == lists_.end()) return;
        List& list = it->second;
        std::size_t kept = 0;
        std::size_t i = 0;
        bool more = true;
        for (; i < list.entries.size() && more; ++i) {
            const Entry e = list.entries[i];
            SceneObject* o = holds(e, it->first);
            if (!o) continue;
            list.entries[kept++] = e;
            more = visit(*o);
        }
        // Close the gap left by the entries dropped on the way.
        if (kept < i)
            list.entries.erase(list.entries.begin() + static_cast<std::ptrdiff_t>(kept),
                               list.entries.begin() + static_cast<std::ptrdiff_t>(i));
    }

    // Entries held, stale ones included (for tests and memory checks).
    std::size_t entryCount() const;

private:
    struct Entry {
        Handle<SceneObject> object;
        std::uint64_t place = 0;
    };
    struct List {
        std::vector<Entry> entries;  // ascending place
        std::size_t cleanSize = 0;   // size after the last cleaning
    };

    SceneObject* holds(const Entry& e, const std::string& key) const;
    void clean(List& list, const std::string& key) const;
    void cleanAll();

    KeyOf keyOf_;
    mutable std::map<std::string, List, std::less<>> lists_;
    std::size_t addsSinceCleanAll_ = 0;
    std::size_t entriesAfterCleanAll_ = 0;
};

}  // namespace platform
