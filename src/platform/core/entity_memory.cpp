#include "platform/core/entity_memory.h"

#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define BROADSIDE_POISON_FREED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BROADSIDE_POISON_FREED 1
#endif
#endif
#if defined(BROADSIDE_POISON_FREED)
#include <sanitizer/asan_interface.h>
#endif

namespace platform {
namespace {

// Each block starts with a header, padded to keep the entity aligned: its
// size class, and the life count right before the entity. A free block's
// link overlays the size class; the life count is written only by the
// entity's own beginning and end.
struct Header {
    std::uint32_t sizeClass;
    std::uint64_t life;
};
constexpr std::size_t kHeader = alignof(std::max_align_t);
static_assert(sizeof(Header) == kHeader);
// Blocks start on a cache line, so an entity's life count and its first 48
// bytes share one: a handle checked and the fields read next cost one line.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kLargestCarved = 4096;
constexpr std::size_t kClasses = kLargestCarved / kGranule + 1;
constexpr std::size_t kLargeGranule = 4096;
constexpr std::uint32_t kLargeClass = 0xFFFFFFFFu;
constexpr std::size_t kChunk = std::size_t{2} << 20;  // one huge page

struct FreeBlock {
    FreeBlock* next;
};
static_assert(sizeof(FreeBlock) <= offsetof(Header, life));

void poison(void* entity, std::size_t bytes) {
#if defined(BROADSIDE_POISON_FREED)
    ASAN_POISON_MEMORY_REGION(entity, bytes);
#else
    (void)entity, (void)bytes;
#endif
}

void unpoison(void* entity, std::size_t bytes) {
#if defined(BROADSIDE_POISON_FREED)
    ASAN_UNPOISON_MEMORY_REGION(entity, bytes);
#else
    (void)entity, (void)bytes;
#endif
}

thread_local const void* freshEntity = nullptr;

class EntityPool {
public:
    void* allocate(std::size_t size) {
        const std::size_t total = size + kHeader;
        std::lock_guard<std::mutex> lock(mutex_);
        if (total > kLargestCarved) return large(total);
        const auto sizeClass = static_cast<std::uint32_t>((total + kGranule - 1) / kGranule);
        const std::size_t bytes = std::size_t{sizeClass} * kGranule;
        if (FreeBlock* b = free_[sizeClass]) {
            free_[sizeClass] = b->next;
            return reuse(b, sizeClass, bytes);
        }
        return fresh(carve(bytes), sizeClass);
    }

    void release(void* memory) noexcept {
        if (!memory) return;
        auto* h = reinterpret_cast<Header*>(static_cast<char*>(memory) - kHeader);
        const std::uint32_t sizeClass = h->sizeClass;
        std::lock_guard<std::mutex> lock(mutex_);
        auto* b = reinterpret_cast<FreeBlock*>(h);
        if (sizeClass == kLargeClass) {
            const std::size_t bytes = largeBytes(memory);
            poison(memory, bytes - kHeader);
            for (auto& [size, list] : large_)
                if (size == bytes) {
                    b->next = list;
                    list = b;
                    return;
                }
            b->next = nullptr;  // the list was made when the block was
            return;
        }
        poison(memory, std::size_t{sizeClass} * kGranule - kHeader);
        b->next = free_[sizeClass];
        free_[sizeClass] = b;
    }

private:
    // Above the carved sizes: blocks of whole pages, kept for reuse too, so
    // that their life counts stay readable. Entities this big are rare.
    void* large(std::size_t total) {
        const std::size_t bytes = (total + kLargeGranule - 1) / kLargeGranule * kLargeGranule;
        for (auto& [size, list] : large_)
            if (size == bytes && list) {
                FreeBlock* b = list;
                list = b->next;
                return reuse(b, kLargeClass, bytes);
            }
        bool known = false;
        for (const auto& entry : large_) known = known || entry.first == bytes;
        if (!known) large_.emplace_back(bytes, nullptr);
        void* block = std::aligned_alloc(kHeader, bytes);
        if (!block) throw std::bad_alloc();
        void* entity = fresh(block, kLargeClass);
        largeSizes_.emplace_back(entity, bytes);
        return entity;
    }
    std::size_t largeBytes(const void* entity) const {
        for (const auto& [at, bytes] : largeSizes_)
            if (at == entity) return bytes;
        return kHeader;
    }

    static void* fresh(void* block, std::uint32_t sizeClass) {
        auto* h = static_cast<Header*>(block);
        h->life = 0;
        return stamp(h, sizeClass);
    }
    static void* reuse(FreeBlock* b, std::uint32_t sizeClass, std::size_t bytes) {
        void* entity = stamp(reinterpret_cast<Header*>(b), sizeClass);
        unpoison(entity, bytes - kHeader);
        return entity;
    }
    static void* stamp(Header* h, std::uint32_t sizeClass) {
        h->sizeClass = sizeClass;
        void* entity = reinterpret_cast<char*>(h) + kHeader;
        freshEntity = entity;
        return entity;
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
    std::vector<std::pair<std::size_t, FreeBlock*>> large_;  // by block size
    std::vector<std::pair<const void*, std::size_t>> largeSizes_;
    char* next_ = nullptr;
    std::size_t left_ = 0;
};

// Never destroyed: entities held by statics may be freed after main returns,
// and handles may read life counts until then.
EntityPool& pool() {
    static EntityPool* p = new EntityPool;
    return *p;
}

}  // namespace

void* allocateEntity(std::size_t size) { return pool().allocate(size); }

void releaseEntity(void* memory) noexcept { pool().release(memory); }

bool isFreshEntityMemory(const void* memory) noexcept {
    if (!memory || memory != freshEntity) return false;
    freshEntity = nullptr;
    return true;
}

}  // namespace platform
