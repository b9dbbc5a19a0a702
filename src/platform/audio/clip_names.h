#pragma once
// The names of the sound clips every back-end knows. The mixer synthesizes
// each of them at start-up; the silent back-end records the names played.
#include <array>
#include <string_view>

namespace platform::clips {

inline constexpr std::string_view kCannon = "cannon";
inline constexpr std::string_view kChainShot = "chain_shot";
inline constexpr std::string_view kMineDrop = "mine_drop";
inline constexpr std::string_view kSplash = "splash";
inline constexpr std::string_view kHit = "hit";
inline constexpr std::string_view kSink = "sink";
inline constexpr std::string_view kPickup = "pickup";
inline constexpr std::string_view kClick = "click";
inline constexpr std::string_view kCoins = "coins";
inline constexpr std::string_view kSkillSelect = "skill_select";
inline constexpr std::string_view kTutorialStep = "tutorial_step";

inline constexpr std::array<std::string_view, 11> kAll = {kCannon, kChainShot, kMineDrop, kSplash,     kHit,
                                                          kSink,   kPickup,    kClick,    kCoins, kSkillSelect,
                                                          kTutorialStep};

}  // namespace platform::clips
