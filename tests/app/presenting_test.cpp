// A run with no window leaves out what is only there to be seen (cannon
// models and sounds, the bars' sprites and texts, markers); the match it
// plays must be the same, bit for bit, as one that builds them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/game_session.h"
#include "battle/controll.h"
#include "battle/game_manager.h"
#include "battle/info_bar.h"
#include "battle/on_cannon.h"
#include "platform/audio/audio.h"
#include "platform/render/components.h"
#include "platform/store/memory_store.h"

namespace game {
namespace {

using platform::SceneObject;

// Both runs take this same fixed step; a step of another length would give another match.
constexpr float kFrame = 1.0f / 60.0f;

// One autopilot match with its own store and fixed seeds. Two of these differ only in the
// presenting flag, so whatever differs between them comes from that flag.
struct SeededRun {
    explicit SeededRun(bool presenting) : session(5, store, presenting), pilot(session.engine(), session.input(), 9) {
        EXPECT_TRUE(session.start("1"));
    }
    void seconds(float s) {
        // The division can land just under a whole number, so half is added before the cut: 8 s
        // gives 480 steps and 0.5 s gives 30.
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) session.step(kFrame);
    }
    GameManager& director() { return *session.engine().find("GameManager")->get<GameManager>(); }
    // Every ship's place, heading and hit points, as raw bits.
    std::vector<unsigned> fingerprint() {
        // Bits are compared instead of floats so that the smallest drift shows; even 0 and -0,
        // which compare equal as floats, count as different.
        std::vector<unsigned> out;
        auto bits = [&](float f) {
            unsigned u;
            std::memcpy(&u, &f, sizeof u);
            out.push_back(u);
        };
        for (const auto& ref : director().allPlayers) {
            const SceneObject* ship = ref.get();
            if (!ship) {
                // A ship that is gone leaves one marker in place of its four values, so losing a
                // ship in only one run changes the list.
                out.push_back(0xDEADu);
                continue;
            }
            const auto* c = ship->get<Controll>();
            bits(ship->position().x), bits(ship->position().z), bits(ship->eulerAngles().y);
            bits(c ? c->curHp : -1);
        }
        // Drawing a number shows whether both runs have used the random generator equally, even
        // before a ship is affected. It also moves the generator on, so both runs must be
        // fingerprinted equally often.
        out.push_back(static_cast<unsigned>(session.engine().random().rangeInt(0, 1 << 30)));
        return out;
    }
    template <class T>
    int count() {
        int n = 0;
        for (const auto& ref : director().allPlayers)
            if (const SceneObject* ship = ref.get()) {
                // While the bar is still the ship's child this call already counts it, so it is
                // added separately only once its parent is another.
                n += countIn<T>(*ship);
                // The bar floats free of its ship once the match runs.
                if (const SceneObject* bar = ship->get<Controll>()->infoBar.get(); bar && bar->parent() != ship)
                    n += countIn<T>(*bar);
            }
        return n;
    }
    template <class T>
    static int countIn(const SceneObject& o) {
        // An object counts once even if it carries several components of this type.
        int n = o.get<T>() ? 1 : 0;
        for (const SceneObject* child : o.children()) n += countIn<T>(*child);
        return n;
    }

    // Built in this order and destroyed in reverse: the session uses the store, and the pilot uses
    // the session's engine and input.
    platform::MemoryStore store;
    GameSession session;
    Autopilot pilot;
};

TEST(Presenting, AMatchWithNothingToSeePlaysTheSameAsOneBuiltToBeSeen) {
    SeededRun shown(true), headless(false);
    // Comparing at 8, 16, 24, 32 and 40 s narrows down when two runs began to differ.
    for (int second = 0; second < 40; second += 8) {
        shown.seconds(8);
        headless.seconds(8);
        ASSERT_EQ(shown.fingerprint(), headless.fingerprint()) << "after " << second + 8 << " s";
    }
    // The run with no window has no audio sources on its ships, yet it must ask for as many
    // sounds.
    EXPECT_EQ(shown.session.silentAudio().played().size(), headless.session.silentAudio().played().size());
}

TEST(Presenting, WithNoWindowShipsCarryNoLooksButTheirBarsKeepTheirState) {
    SeededRun shown(true), headless(false);
    shown.seconds(0.5f);
    headless.seconds(0.5f);
    EXPECT_GT(shown.count<platform::TextMesh>(), 0);
    EXPECT_GT(shown.count<platform::SpriteRenderer>(), 0);
    EXPECT_GT(shown.count<platform::AudioSource>(), 0);
    EXPECT_EQ(headless.count<platform::TextMesh>(), 0);
    EXPECT_EQ(headless.count<platform::SpriteRenderer>(), 0);
    EXPECT_EQ(headless.count<platform::AudioSource>(), 0);
    EXPECT_GT(shown.count<platform::MeshRenderer>(), 0);
    EXPECT_EQ(headless.count<platform::MeshRenderer>(), 0) << "no hull, sail, captain or marker to draw";
    EXPECT_EQ(headless.count<OnCannon>(), shown.count<OnCannon>()) << "the guns themselves are all there";

    // Hurt every ship a little: the bars follow in both runs alike.
    for (SeededRun* run : {&shown, &headless})
        for (const auto& ref : run->director().allPlayers)
            if (SceneObject* ship = ref.get()) ship->get<Controll>()->DoDamage(7);
    // The same seeds put the same ship in the same slot of both lists, so they are compared by
    // index.
    for (std::size_t i = 0; i < shown.director().allPlayers.size(); ++i) {
        const Controll* a = shown.director().allPlayers[i]->get<Controll>();
        const Controll* b = headless.director().allPlayers[i]->get<Controll>();
        const InfoBar* barA = a->infoBar->get<InfoBar>();
        const InfoBar* barB = b->infoBar->get<InfoBar>();
        EXPECT_EQ(barB->MaxHp, barA->MaxHp);
        EXPECT_EQ(barB->shownName, barA->shownName);
        EXPECT_EQ(barB->hp->localScale(), barA->hp->localScale()) << "the hit point bar's length is state, kept";
        // Equal lengths would also hold if neither bar had moved; this shows that the damage
        // shortened it.
        EXPECT_LT(barB->hp->localScale().x, 1.0f);
    }
}

}  // namespace
}  // namespace game
