// Entity memory: every block is aligned for any type, live blocks never share
// a byte, and freed blocks come back for later entities, of any size, large
// ones included, with the life count they had.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "platform/core/entity_memory.h"

namespace {

using platform::allocateEntity;
using platform::releaseEntity;

struct Block {
    unsigned char* at;
    std::size_t size;
    unsigned char fill;
};

bool intact(const Block& b) {
    for (std::size_t i = 0; i < b.size; ++i)
        if (b.at[i] != b.fill) return false;
    return true;
}

TEST(EntityMemory, LiveBlocksStayAlignedAndApartThroughChurn) {
    std::mt19937 rng(3);
    std::uniform_int_distribution<std::size_t> size(1, 6000);  // past the pooled sizes too
    std::vector<Block> live;
    for (int round = 0; round < 20000; ++round) {
        if (!live.empty() && rng() % 3 == 0) {
            const std::size_t i = rng() % live.size();
            ASSERT_TRUE(intact(live[i])) << "round " << round << ", " << live[i].size << " bytes";
            releaseEntity(live[i].at);
            live[i] = live.back();
            live.pop_back();
            continue;
        }
        Block b{nullptr, size(rng), static_cast<unsigned char>(rng())};
        b.at = static_cast<unsigned char*>(allocateEntity(b.size));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(b.at) % alignof(std::max_align_t), 0u) << b.size << " bytes";
        std::memset(b.at, b.fill, b.size);
        live.push_back(b);
    }
    for (const Block& b : live) {
        EXPECT_TRUE(intact(b)) << b.size << " bytes";
        releaseEntity(b.at);
    }
}

TEST(EntityMemory, ReleasingNothingIsHarmless) { releaseEntity(nullptr); }

// Handles read a gone entity's life count: it must outlive the entity and
// be found again, untouched, when the memory is handed out anew, whatever
// the size.
TEST(EntityMemory, ALifeCountOutlivesItsEntityAndStaysWithTheMemory) {
    for (std::size_t size : {8u, 200u, 4000u, 9000u}) {
        void* first = allocateEntity(size);
        EXPECT_TRUE(platform::isFreshEntityMemory(first)) << size << " bytes";
        EXPECT_FALSE(platform::isFreshEntityMemory(first)) << "asked once";
        platform::entityLife(first) = 41;
        releaseEntity(first);
        EXPECT_EQ(platform::entityLife(first), 41u) << size << " bytes, released";
        void* again = allocateEntity(size);
        ASSERT_EQ(again, first) << size << " bytes: freed memory comes back first";
        EXPECT_EQ(platform::entityLife(again), 41u) << size << " bytes, reused";
        releaseEntity(again);
    }
}

}  // namespace
