#pragma once
// Every clip is made in code at start-up: no sound files ship with the game.
// Clips are mono, at the rate asked for, peaking at 0.9 with short fades at
// both ends so they never click. The same name gives the same samples.
#include <string_view>
#include <vector>

namespace platform {

// An unknown name gives an empty clip.
std::vector<float> synthesizeClip(std::string_view name, int sampleRate);

}  // namespace platform
