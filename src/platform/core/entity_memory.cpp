#include "platform/core/entity_memory.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif


#if defined(__SANITIZE_ADDRESS__)
#define BROADSIDE_ENTITY_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BROADSIDE_ENTITY_POOL 0
#endif
#endif
#ifndef BROADSIDE_ENTITY_POOL
#define BROADSIDE_ENTITY_POOL 1
#endif

namespace platform {
namespace {

// Each block starts with its size class, padded to keep the entity aligned.
constexpr std::size_t kHeader = alignof(std::max_align_t);
constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargestPooled = 4096;
constexpr std::size_t kClasses = kLargestPooled / kGranule + 1;
constexpr std::uint32_t kFromSystem = 0xFFFFFFFFu;
constexpr std::size_t kChunk = std::size_t{2} << 20;  // one huge page

struct FreeBlock {
    FreeBlock* next;
};

class EntityPool {
public:
    void* allocate(std::size_t size) {
        const std::size_t total = size + kHeader;
        if (!BROADSIDE_ENTITY_POOL || total > kLargestPooled) return tagged(systemAllocate(total), kFromSystem);
        const auto sizeClass = static_cast<std::uint32_t>((total + kGranule - 1) / kGranule);
        std::lock_guard<std::mutex> lock(mutex_);
        if (FreeBlock* b = free_[sizeClass]) {
            free_[sizeClass] = b->next;
            return tagged(b, sizeClass);
        }
        return tagged(carve(std::size_t{sizeClass} * kGranule), sizeClass);
    }

    void release(void* memory) noexcept {
        if (!memory) return;
        char* block = static_cast<char*>(memory) - kHeader;
        const std::uint32_t sizeClass = *reinterpret_cast<std::uint32_t*>(block);
        if (sizeClass == kFromSystem) {
            std::free(block);
            return;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        auto* b = reinterpret_cast<FreeBlock*>(block);
        b->next = free_[sizeClass];
        free_[sizeClass] = b;
    }

private:
    static void* systemAllocate(std::size_t bytes) {
        void* p = std::malloc(bytes);
        if (!p) throw std::bad_alloc();
        return p;
    }
    static void* tagged(void* block, std::uint32_t sizeClass) {
        *static_cast<std::uint32_t*>(block) = sizeClass;
        return static_cast<char*>(block) + kHeader;
    }
    static void* newChunk() {
        void* chunk = std::aligned_alloc(kChunk, kChunk);
        if (!chunk) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        madvise(chunk, kChunk, MADV_HUGEPAGE);  // advice only: fine if refused
#endif
        return chunk;
    }
    // The next bytes of the current chunk; a new chunk when it is used up.
    void* carve(std::size_t bytes) {
        if (left_ < bytes) {
            next_ = static_cast<char*>(newChunk());
            left_ = kChunk;
        }
        void* p = next_;
        next_ += bytes;
        left_ -= bytes;
        return p;
    }

    std::mutex mutex_;  // entities are made on the frame thread, but nothing forbids another
    FreeBlock* free_[kClasses] = {};
    char* next_ = nullptr;
    std::size_t left_ = 0;
};

// Never destroyed: entities held by statics may be freed after main returns.
EntityPool& pool() {
    static EntityPool* p = new EntityPool;
    return *p;
}

}  // namespace

void* allocateEntity(std::size_t size) { return pool().allocate(size); }

void releaseEntity(void* memory) noexcept { pool().release(memory); }

}  // namespace platform
