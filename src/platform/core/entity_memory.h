#pragma once
// Memory for scene objects and behaviours. They are created by the thousand
// and each frame touches most of them, in creation order: carving them one
// after another out of large blocks keeps the objects of one object tree together, apart
// from meshes, strings and the like, so the frame waits less on memory.
//
// Just before each entity lies its life count, which handles read to tell
// whether it is still there. Entity memory is never given back and is only
// ever reused for another entity of the same size class, so the count stays
// readable after its entity is gone: a handle needs no table of its own,
// and checking one reads a line the caller is about to use anyway.
// Under the address sanitizer a freed entity's memory is poisoned, all but
// its life count, so use-after-free is still caught.
#include <cstddef>
#include <cstdint>

namespace platform {

void* allocateEntity(std::size_t size);
void releaseEntity(void* memory) noexcept;

// Whether this is the memory the last allocateEntity on this thread gave
// out: an entity checks, as it is made, that it was made with new.
bool isFreshEntityMemory(const void* memory) noexcept;

// Odd while handles may name the entity at this address; it only ever
// grows, so a handle holding an older count never matches again.
inline std::uint64_t& entityLife(const void* entity) {
    return *reinterpret_cast<std::uint64_t*>(static_cast<char*>(const_cast<void*>(entity)) - sizeof(std::uint64_t));
}

}  // namespace platform
