#pragma once
// The built-in player in the hangar. It reads the screen for a moment, then
// follows the hangar tutorial when it shows (the hull panel, a lit upgrade
// row, a step bought), now and then watches a gold video, goes shopping
// with what it has (a hull it can afford, a captain, an upgrade step), and
// presses Play. Everything
// goes through the buttons a player presses. It decides from a random
// stream of its own, so shopping never changes how a match is played.
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/core/random.h"

namespace game {

class MenuManager;

class AutopilotHangar {
public:
    // Share of hangar visits on which it goes shopping.
    static constexpr float kShoppingChance = 0.85f;
    // Share of hangar visits on which it first watches a gold video, when
    // one is loaded: about what players do who like the gold but not the wait.
    static constexpr float kGoldVideoChance = 0.3f;
    // Purchases at most on one visit.
    static constexpr int kMaxPurchases = 4;

    explicit AutopilotHangar(std::uint64_t seed);

    // Plays the hangar when it is the loaded scene; does nothing elsewhere.
    void afterFrame(platform::Engine& engine);
    int purchases() const { return totalPurchases_; }

private:
    enum class Errand { None, Hull, Captain, Upgrade };

    void act(platform::Engine& engine, MenuManager& mm);
    bool followTutorial(platform::Engine& engine, MenuManager& mm);
    bool shop(platform::Engine& engine, MenuManager& mm);
    bool buyCheapestCell(platform::Engine& engine, MenuManager& mm, bool hulls);
    bool pressLiveRow(platform::Engine& engine, bool cheapestFirst);
    bool press(platform::Engine& engine, const char* objectName);
    void wait(platform::Engine& engine, float from, float to);

    platform::Random random_;
    std::uint64_t scene_ = ~0ull;
    double nextLook_ = 0;
    bool shopping_ = false;
    bool wantsVideo_ = false;
    int visitPurchases_ = 0;
    int totalPurchases_ = 0;
    bool upgradesLeft_ = true;
    bool playPressed_ = false;
};

}  // namespace game
