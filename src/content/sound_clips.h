#pragma once
// The game's sounds: the name of every clip, and the recipe that makes it
// from the platform's synth blocks at start-up (no sound files ship).
#include <array>
#include <string_view>

#include "platform/audio/synth.h"

namespace game::clips {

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

inline constexpr std::array<std::string_view, 11> kAll = {
    kCannon, kChainShot, kMineDrop, kSplash, kHit, kSink, kPickup, kClick, kCoins, kSkillSelect, kTutorialStep};

// A recipe for every name of kAll, in that order.
platform::ClipBook book();

}  // namespace game::clips
