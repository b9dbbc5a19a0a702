#pragma once
// Memory for scene objects and behaviours. They are created by the thousand
// and each frame touches most of them, in creation order: carving them one
// after another out of large blocks keeps a ship's objects together, apart
// from meshes, strings and the like, so the frame waits less on memory.
// Freed memory is reused for entities of the same size class.
// Under the address sanitizer every entity gets its own allocation instead,
// so use-after-free is still caught.
#include <cstddef>

namespace platform {

void* allocateEntity(std::size_t size);
void releaseEntity(void* memory) noexcept;

}  // namespace platform
