#pragma once
// Handles: a handle holds its target and the life count it was made in, so
// it turns false as soon as its object or behaviour is gone, and memory
// reused for another entity can never be mistaken for the old one.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/core/entity_memory.h"

namespace platform {

// Base of everything a handle can name. Entities live in entity memory,
// where each carries its life count (see entity_memory.h).
// Not polymorphic itself: an entity is deleted as its own type (a behaviour
// through its virtual destructor), so one that needs no virtual calls, such
// as a scene object, spends none of its first cache line on a table pointer.
class Entity {
public:
    Entity();  // stops the program if not made with new
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    static void* operator new(std::size_t size) { return allocateEntity(size); }
    static void operator delete(void* memory) noexcept { releaseEntity(memory); }

    bool alive() const { return (entityLife(this) & 1) != 0; }

protected:
    ~Entity() { endLife(); }
    // Handles may name it from here on.
    void beginLife() {
        std::uint64_t& life = entityLife(this);
        life = (life + 2) | 1;
    }
    // Handles turn false from here on; the memory may live until the sweep.
    void endLife() {
        std::uint64_t& life = entityLife(this);
        if (life & 1) ++life;
    }
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {  // NOLINT: a pointer converts to a handle naturally
        if (target && target->alive()) {
            target_ = target;
            life_ = entityLife(static_cast<const Entity*>(target));
        }
    }
    template <class U>
    Handle(const Handle<U>& other) : target_(other.target_), life_(other.life_) {
        static_assert(std::is_base_of_v<T, U>);
    }

    // One read, of the line just before the target: its own first line
    // when the caller goes on to use it.
    T* get() const { return target_ && entityLife(static_cast<const Entity*>(target_)) == life_ ? target_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    bool operator==(const Handle& o) const { return target_ == o.target_ && life_ == o.life_; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { *this = Handle(); }

private:
    template <class U>
    friend class Handle;
    T* target_ = nullptr;
    std::uint64_t life_ = 0;  // odd: the life it was made in
};

}  // namespace platform
