#include "platform/core/handle.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

// A handle reads the life count just before its target, which only entity
// memory has: an entity on the stack or inside another object would make
// handles read whatever lies before it.
Entity::Entity() {
    if (isFreshEntityMemory(this)) return;
    std::fputs("An entity must be made with new, as the first base of its type.\n", stderr);
    std::abort();
}

}  // namespace platform
