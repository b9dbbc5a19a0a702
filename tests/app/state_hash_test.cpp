// The state hash sees a one-bit change in each part of the simulation it
// covers, and nothing but the simulation: two sessions from one seed agree.
#include "app/state_hash.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>

#include "app/game_session.h"
#include "app/headless_run.h"
#include "battle/bullet.h"
#include "battle/controll.h"
#include "battle/game_manager.h"
#include "platform/core/state_digest.h"
#include "platform/store/memory_store.h"
#include "support/case_names.h"

namespace {

// Flips the lowest bit of the float's pattern, the smallest change a hash could miss: 1.0f,
// 0x3F800000, becomes 0x3F800001, about 1.00000012. A pattern whose lowest bit is already set
// loses it, so a second call restores the first value.
float oneBitUp(float v) { return std::bit_cast<float>(std::bit_cast<std::uint32_t>(v) ^ 1u); }

// Arena 1 a few seconds in: ships sailing, shells in flight.
struct Match {
    // Declared ahead of the session, which is built with it: members are constructed in order of
    // declaration and destroyed in reverse, so the store exists for the session's whole life.
    platform::MemoryStore store;
    game::GameSession session{7, store};
    // EXPECT rather than ASSERT, because gtest's fatal assertions return from the function and
    // cannot be used in a constructor.
    Match() {
        EXPECT_TRUE(session.start("1"));
        for (int i = 0; i < 600; ++i) session.step(game::kHeadlessFrameTime);
    }
    platform::Engine& engine() { return session.engine(); }
    std::uint64_t before = 0;  // the hash to compare with, when a change had to wait
    // Walks the active scene's objects in their stored order and returns the first component of
    // type T, or null when no object has one; callers must check before they write through it.
    template <class T>
    T* first() {
        for (const auto& o : engine().activeScene().objects())
            if (T* t = o->get<T>()) return t;
        return nullptr;
    }
};

struct Flip {
    const char* description;
    std::function<bool(Match&)> change;  // false when there was nothing to change
};

class StateHashSees : public ::testing::TestWithParam<Flip> {};

// The hash is taken twice before the change, so a hash that disturbed the simulation or varied
// between calls is caught first. The last comparison uses m.before and not the local value,
// because a change that has to step the match replaces it. A change that found nothing to alter
// returns false and fails the test, so no case passes without having tested anything.
TEST_P(StateHashSees, AOneBitChange) {
    Match m;
    const std::uint64_t before = game::simulationStateHash(m.engine());
    EXPECT_EQ(game::simulationStateHash(m.engine()), before) << "hashing changes nothing";
    m.before = before;
    ASSERT_TRUE(GetParam().change(m));
    EXPECT_NE(game::simulationStateHash(m.engine()), m.before);
}

INSTANTIATE_TEST_SUITE_P(Parts, StateHashSees,
                         ::testing::Values(Flip{"a ship's hit points",
                                                [](Match& m) {
                                                    auto* c = m.first<game::Controll>();
                                                    // The comma expression yields true whatever number
                                                    // was assigned, while a null pointer ends the &&
                                                    // early and reports false.
                                                    return c && (c->curHp = oneBitUp(c->curHp), true);
                                                }},
                                           Flip{"a ship's slowing",
                                                [](Match& m) {
                                                    auto* c = m.first<game::Controll>();
                                                    return c && (c->slowEffectTime = oneBitUp(c->slowEffectTime), true);
                                                }},
                                           Flip{"an object's position",
                                                [](Match& m) {
                                                    auto& o = *m.engine().activeScene().objects().back();
                                                    auto p = o.localPosition();
                                                    p.z = oneBitUp(p.z);
                                                    o.setLocalPosition(p);
                                                    return true;
                                                }},
                                           Flip{"a sign alone (a height of 0 made -0)",
                                                [](Match& m) {
                                                    auto& o = *m.engine().activeScene().objects().front();
                                                    auto p = o.localPosition();
                                                    // Only a zero height gives the pair wanted here.
                                                    // 0.0f and -0.0f compare equal and differ in the
                                                    // sign bit alone, so a hash must read the bits, not
                                                    // compare values, to tell them apart. Any other
                                                    // height would turn this into an ordinary change of
                                                    // position, so the case fails instead.
                                                    if (p.y != 0) return false;
                                                    p.y = -p.y;
                                                    o.setLocalPosition(p);
                                                    return true;
                                                }},
                                           Flip{"a shell's damage",
                                                [](Match& m) {
                                                    auto* b = m.first<game::Bullet>();
                                                    // No shell need be in flight at the 600th frame, so
                                                    // the match runs on for up to 3000 more frames,
                                                    // looking again after each one.
                                                    for (int i = 0; !b && i < 3000;
                                                         ++i) {  // until a shell is in flight
                                                        m.session.step(game::kHeadlessFrameTime);
                                                        b = m.first<game::Bullet>();
                                                    }
                                                    // Taken again after the waiting and before the
                                                    // damage is touched. Against the older hash, the
                                                    // extra frames alone would make the values differ
                                                    // and the case would pass even if damage were not
                                                    // hashed.
                                                    if (b) m.before = game::simulationStateHash(m.engine());
                                                    return b && (b->Damage = oneBitUp(b->Damage), true);
                                                }},
                                           Flip{"the zone",
                                                [](Match& m) {
                                                    auto* g = m.first<game::GameManager>();
                                                    return g && (g->zoneRadial = oneBitUp(g->zoneRadial), true);
                                                }},
                                           Flip{"the random generator",
                                                [](Match& m) {
                                                    // The drawn value is thrown away; only the generator
                                                    // has moved on, so the hash must cover its state and
                                                    // not just the objects in the scene.
                                                    m.engine().random().nextBits();
                                                    return true;
                                                }},
                                           Flip{"one more frame",
                                                [](Match& m) {
                                                    m.session.step(game::kHeadlessFrameTime);
                                                    return true;
                                                }}),
                         test_names::byDescription);

// Both matches use seed 7 with a store of their own, so agreement cannot come from shared state.
// The third session plays the same arena for the same 600 frames with seed 8, which leaves the
// seed as the only difference.
TEST(StateHash, TwoSessionsFromOneSeedAgreeAndAnotherSeedDiffers) {
    Match a, b;
    EXPECT_EQ(game::simulationStateHash(a.engine()), game::simulationStateHash(b.engine()));
    platform::MemoryStore store;
    game::GameSession other(8, store);
    ASSERT_TRUE(other.start("1"));
    for (int i = 0; i < 600; ++i) other.step(game::kHeadlessFrameTime);
    EXPECT_NE(game::simulationStateHash(other.engine()), game::simulationStateHash(a.engine()));
}

// Each function feeds a fresh digest, and the two sequences must end in different values.
struct DigestCase {
    const char* description;
    std::function<void(platform::StateDigest&)> a, b;
};

class StateDigestTells : public ::testing::TestWithParam<DigestCase> {};

TEST_P(StateDigestTells, ApartWhatDiffers) {
    platform::StateDigest a, b;
    GetParam().a(a);
    GetParam().b(b);
    EXPECT_NE(a.value(), b.value());
}

// Each pair would collide under some shortcut. "ab", "c" and "a", "bc" join to the same bytes, so
// the boundary between texts has to count. The trailing nul needs a string_view with an explicit
// length of 2, since a plain C string would end before it. nextafter(1.0, 2.0) is 1 plus 2 to the
// power of -52, which is lost if the double is narrowed to a float.
INSTANTIATE_TEST_SUITE_P(
    Values, StateDigestTells,
    ::testing::Values(DigestCase{"zero and minus zero", [](auto& d) { d.add(0.0f); }, [](auto& d) { d.add(-0.0f); }},
                      DigestCase{"order", [](auto& d) { d.add(1), d.add(2); }, [](auto& d) { d.add(2), d.add(1); }},
                      DigestCase{"texts split differently", [](auto& d) { d.add("ab"), d.add("c"); },
                                 [](auto& d) { d.add("a"), d.add("bc"); }},
                      DigestCase{"a trailing nul", [](auto& d) { d.add(std::string_view("a")); },
                                 [](auto& d) { d.add(std::string_view("a\0", 2)); }},
                      DigestCase{"the last bit of a double", [](auto& d) { d.add(1.0); },
                                 [](auto& d) { d.add(std::nextafter(1.0, 2.0)); }}),
    test_names::byDescription);

// 64 bits at four bits a digit make sixteen digits. Both values begin with a zero digit, so a
// printer that drops leading zeros fails here; the letters are lower case.
TEST(StateDigest, PrintsSixteenHexDigits) {
    EXPECT_EQ(platform::hexDigest(0), "0000000000000000");
    EXPECT_EQ(platform::hexDigest(0x0123456789abcdefull), "0123456789abcdef");
}

}  // namespace
