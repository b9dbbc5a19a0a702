#pragma once
// The profile as battle code reaches it: the engine's KeyValueStore service.
// A scene run without a store (a bare test scene) reads 0 and empty texts
// and drops writes, as a fresh profile would read.
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/store/key_value_store.h"
#include "platform/store/memory_store.h"

namespace game {

inline int profileInt(const platform::Engine& engine, std::string_view key) {
    const auto* store = engine.service<platform::KeyValueStore>();
    return store ? store->getInt(key) : 0;
}

inline std::string profileText(const platform::Engine& engine, std::string_view key) {
    const auto* store = engine.service<platform::KeyValueStore>();
    return store ? store->getText(key) : std::string();
}

// The store itself, for the checked readers of profile/profile_values.h;
// an empty one when the scene runs without a store.
inline const platform::KeyValueStore& profileStore(const platform::Engine& engine) {
    static const platform::MemoryStore kEmpty;
    const auto* store = engine.service<platform::KeyValueStore>();
    return store ? *store : kEmpty;
}

inline void setProfileInt(const platform::Engine& engine, std::string_view key, int value) {
    if (auto* store = engine.service<platform::KeyValueStore>()) store->setInt(key, value);
}

}  // namespace game
