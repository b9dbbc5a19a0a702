#pragma once
// The nine level-up skills: their card titles, which of them a ship may be
// offered, and what each does to the ship for the rest of the match.
#include <array>
#include <string_view>

namespace game {

class Controll;

inline constexpr int kSkillCount = 9;

// Card titles by skill number; "*" marks the line break.
inline constexpr std::array<std::string_view, kSkillCount> kSkillTitles = {
    "DOUBLE*ATTACK", "TRIPLE*ATTACK",  "SPEED*RECHARGE", "BULLET*SPEED",    "ACCURACY",
    "ATTACK*RANGE",  "MOVEMENT*SPEED", "MOBILITY",       "INCREASED*DAMAGE"};

namespace skill {
inline constexpr int DoubleAttack = 0;
inline constexpr int TripleAttack = 1;
inline constexpr int SpeedRecharge = 2;
inline constexpr int BulletSpeed = 3;
inline constexpr int Accuracy = 4;
inline constexpr int AttackRange = 5;
inline constexpr int MovementSpeed = 6;
inline constexpr int Mobility = 7;
inline constexpr int IncreasedDamage = 8;
}  // namespace skill

// The lowest skill number a ship firing `numberShots` shells may be offered:
// more shots than it has already, never fewer.
int lowestOfferedSkill(int numberShots);

// Applies one skill to the ship; a number outside the table changes nothing.
// Returns whether it changed anything.
bool applySkill(Controll& ship, int skillNumber);

}  // namespace game
