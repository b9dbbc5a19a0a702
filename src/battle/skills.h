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
    "DOUBLE*ATTACK", "TRIPLE*ATTACK", "SPEED*RECHARGE", "BULLET*SPEED",    "ACCURACY",
    "ATTACK*RANGE",  "MOVEMENT*SPEED", "MOBILITY",      "INCREASED*DAMAGE"};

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

// Steps and limits of the skills: a skill never takes a statistic past its
// limit, and a value already past it is brought back to it.
namespace skill_balance {
inline constexpr float attackDelayStep = 0.5f, attackDelayMin = 1;
inline constexpr float bulletSpeedStep = 0.3f, bulletSpeedMax = 3;
inline constexpr float accuracyStep = 3, accuracyMin = 0.2f;
inline constexpr float attackRangeStep = 2;  // no limit
inline constexpr float speedStep = 1.5f, speedMax = 15;
inline constexpr float mobilityStep = 3, mobilityMax = 20;
inline constexpr float damageFactor = 1.12f;  // no limit
}  // namespace skill_balance

// The lowest skill number a ship firing `numberShots` shells may be offered:
// more shots than it has already, never fewer.
int lowestOfferedSkill(int numberShots);

// Applies one skill to the ship; a number outside the table changes nothing.
// Returns whether it changed anything.
bool applySkill(Controll& ship, int skillNumber);

}  // namespace game
