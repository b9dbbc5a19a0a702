#include "platform/core/entity_memory.h"

#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define POISON_FREED_MEMORY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POISON_FREED_MEMORY 1
#endif
#endif
#if defined(POISON_FREED_MEMORY)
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
// A whole number of the strictest alignment (16 bytes on x86-64, 8 in
// WebAssembly), so the entity after it is aligned for anything.
constexpr std::size_t kHeader = sizeof(Header);
static_assert(kHeader % alignof(std::max_align_t) == 0);
static_assert(offsetof(Header, life) + sizeof(std::uint64_t) == kHeader, "the life count lies right before the entity");
// Blocks start on a cache line, so an entity's life count and its first 48
// bytes share one: a handle checked and the fields read next cost one line.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kLargestCarved = 4096;
// Bigger entities, rare, take whole pages of their own; their classes count
// on from the carved ones by pages.
constexpr std::size_t kPage = 4096;
constexpr std::uint32_t kFirstLargeClass = kLargestCarved / kGranule + 1;
constexpr std::size_t kChunk = std::size_t{2} << 20;  // one huge page

std::uint32_t classOf(std::size_t total) {
    if (total <= kLargestCarved) return static_cast<std::uint32_t>((total + kGranule - 1) / kGranule);
    return kFirstLargeClass + static_cast<std::uint32_t>((total + kPage - 1) / kPage);
}
std::size_t bytesOf(std::uint32_t sizeClass) {
    if (sizeClass < kFirstLargeClass) return std::size_t{sizeClass} * kGranule;
    return std::size_t{sizeClass - kFirstLargeClass} * kPage;
}

struct FreeBlock {
    FreeBlock* next;
};
static_assert(sizeof(FreeBlock) <= offsetof(Header, life));

// Under the address sanitizer, a freed entity's body may not be touched.
void markFreed(void* entity, std::size_t bytes, bool freed) {
#if defined(POISON_FREED_MEMORY)
    if (freed) ASAN_POISON_MEMORY_REGION(entity, bytes);
    else ASAN_UNPOISON_MEMORY_REGION(entity, bytes);
#else
    (void)entity, (void)bytes, (void)freed;
#endif
}

thread_local const void* freshEntity = nullptr;

// Every block, large ones too, is kept for reuse by its class and never
// given back, so that life counts stay readable.
class EntityPool {
public:
    void* allocate(std::size_t size) {
        const std::uint32_t sizeClass = classOf(size + kHeader);
        const std::size_t bytes = bytesOf(sizeClass);
        std::lock_guard<std::mutex> lock(mutex_);
        if (sizeClass >= free_.size()) free_.resize(sizeClass + 1, nullptr);
        Header* h = nullptr;
        if (FreeBlock* b = free_[sizeClass]) {
            free_[sizeClass] = b->next;
            h = reinterpret_cast<Header*>(b);
            markFreed(h + 1, bytes - kHeader, false);
        } else {
            h = static_cast<Header*>(sizeClass < kFirstLargeClass ? carve(bytes) : pages(bytes));
            h->life = 0;
        }
        h->sizeClass = sizeClass;
        void* entity = reinterpret_cast<char*>(h) + kHeader;
        freshEntity = entity;
        return entity;
    }

    void release(void* memory) noexcept {
        if (!memory) return;
        auto* h = reinterpret_cast<Header*>(static_cast<char*>(memory) - kHeader);
        const std::uint32_t sizeClass = h->sizeClass;
        std::lock_guard<std::mutex> lock(mutex_);
        markFreed(memory, bytesOf(sizeClass) - kHeader, true);
        auto* b = reinterpret_cast<FreeBlock*>(h);
        b->next = free_[sizeClass];
        free_[sizeClass] = b;
    }

private:
    static void* pages(std::size_t bytes) {
        void* block = std::aligned_alloc(kPage, bytes);
        if (!block) throw std::bad_alloc();
        return block;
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

    std::mutex mutex_;              // entities are made on the frame thread, but nothing forbids another
    std::vector<FreeBlock*> free_;  // by size class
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
