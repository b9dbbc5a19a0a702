/*
 * Runs a MiniTutor card in a bare engine, one fixed 1/60 s frame at a time. Card builds the scene
 * objects and hands the card its hints and target level; the tests then step the engine and read
 * back which hint is active or which scene is current. The engine's seed is what varies the hint
 * from card to card.
 */
#include "hangar/mini_tutor.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/core/engine.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60;

// A card with three hidden hints, and a scene to go to.
struct Card {
    explicit Card(std::uint64_t seed) : engine(seed) {
        engine.scenes().add("2", [](platform::Engine&) {});
        platform::SceneObject& root = engine.createObject("MiniTutor");
        tutor = &root.add<MiniTutor>();
        tutor->level = "2";
        for (int i = 0; i < 3; ++i) {
            platform::SceneObject& hint = engine.createObject("Tutor", &root);
            hint.setActive(false);
            tutor->tutors.emplace_back(&hint);
        }
    }
    // Gives the index of the one active hint, -1 when none is active and -2 as soon as a second
    // turns up; a third keeps -2, because only -1 gives way to an index. Both failures are
    // negative, so a single check for >= 0 catches them.
    int shownHint() const {
        int shown = -1;
        for (std::size_t i = 0; i < tutor->tutors.size(); ++i)
            if (tutor->tutors[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown;
    }
    platform::Engine engine;
    MiniTutor* tutor = nullptr;
};

TEST(MiniTutor, ShowsExactlyOneHintAndEachCanComeUp) {
    std::set<int> seen;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Card card(seed);
        card.engine.step(kFrame);
        const int shown = card.shownHint();
        ASSERT_GE(shown, 0) << "seed " << seed << ": none or more than one hint shown";
        seen.insert(shown);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST(MiniTutor, LoadsItsLevelOnceTheWaitIsOver) {
    Card card(1);
    int frames = 0;
    while (card.engine.sceneName() != "2" && frames < 600) {
        card.engine.step(kFrame);
        ++frames;
    }
    // The timer starts on the first frame call and must pass 2.4 s.
    EXPECT_GE(frames * kFrame, MiniTutor::kWaitSeconds);
    EXPECT_LE(frames * kFrame, MiniTutor::kWaitSeconds + 3 * kFrame);
}

TEST(MiniTutor, ACardWithoutHintsStillLoads) {
    Card card(1);
    card.tutor->tutors.clear();
    // 160 frames are about 2.67 s, just past the 2.4 s wait.
    for (int i = 0; i < 160; ++i) card.engine.step(kFrame);
    EXPECT_EQ(card.engine.sceneName(), "2");
}

}  // namespace
}  // namespace game
