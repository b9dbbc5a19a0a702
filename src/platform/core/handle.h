#pragma once
// Generational handles: a handle names a slot and the generation it was
// issued for, so it turns false as soon as its object or behaviour is gone
// and a reused slot can never be mistaken for the old one.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/core/entity_memory.h"

namespace platform {

class HandleRegistry {
public:
    struct Id {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;  // 0 is never issued: a zero id is null
    };

    // Slot 0 is never issued: its generation stays 0 and its target null,
    // so the null id finds nothing there, and every id this registry gave
    // out names a slot it still has. A lookup, done many times a frame,
    // is then one comparison.
    HandleRegistry() : slots_(1) {}

    Id add(void* target);
    void remove(Id id);
    void* lookup(Id id) const {
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.target : nullptr;
    }

private:
    struct Slot {
        void* target = nullptr;
        std::uint32_t generation = 0;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

// Base of everything a handle can name. The registry outlives all entities.
class Entity {
public:
    Entity() = default;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    virtual ~Entity() = default;

    static void* operator new(std::size_t size) { return allocateEntity(size); }
    static void operator delete(void* memory) noexcept { releaseEntity(memory); }

    bool alive() const { return registry_ && registry_->lookup(id_) == this; }

protected:
    void registerIn(HandleRegistry& registry) {
        registry_ = &registry;
        id_ = registry.add(this);
    }
    // Handles turn false from here on; the memory may live until the sweep.
    void unregister() {
        if (registry_) registry_->remove(id_);
    }

private:
    template <class T> friend class Handle;
    HandleRegistry* registry_ = nullptr;
    HandleRegistry::Id id_{};
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {  // NOLINT: a pointer converts to a handle naturally
        if (target && target->registry_) {
            registry_ = target->registry_;
            id_ = target->id_;
        }
    }
    template <class U>
    Handle(const Handle<U>& other) : registry_(other.registry_), id_(other.id_) {
        static_assert(std::is_base_of_v<T, U>);
    }

    T* get() const {
        return registry_ ? static_cast<T*>(static_cast<Entity*>(registry_->lookup(id_))) : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }

    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    bool operator==(const Handle& o) const {
        return registry_ == o.registry_ && id_.index == o.id_.index && id_.generation == o.id_.generation;
    }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { *this = Handle(); }

private:
    template <class U> friend class Handle;
    HandleRegistry* registry_ = nullptr;
    HandleRegistry::Id id_{};
};

}  // namespace platform
