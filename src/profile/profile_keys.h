#pragma once
// The keys of the saved profile. Each constant is named exactly as the key it
// holds, so a key reads the same in code, in the store and in a support dump.
// Every key is an integer except Nickname; a key never written reads as 0 or empty.
#include <array>
#include <string>
#include <string_view>

namespace game {

namespace keys {
inline constexpr std::string_view firstStart12 = "firstStart12";  // non-zero once first start has run
inline constexpr std::string_view Gold = "Gold";
inline constexpr std::string_view Nickname = "Nickname";            // text
inline constexpr std::string_view CurShips = "CurShips";            // selected hull, 0 to 5
inline constexpr std::string_view CurCapitan = "CurCapitan";        // selected captain, 0 to 10
inline constexpr std::string_view level_count = "level_count";      // arena matches started
inline constexpr std::string_view StartCounts = "StartCounts";      // next match scene: 0 tutorial, 1 to 3 arenas
inline constexpr std::string_view Auto = "Auto";                    // 1: automatic fire
inline constexpr std::string_view Sounds = "Sounds";                // 1: muted
inline constexpr std::string_view TutorMenu = "TutorMenu";          // 1: hangar tutorial done
inline constexpr std::string_view TutorMenuGold = "TutorMenuGold";  // 1: the hangar tutorial's gold was paid
inline constexpr std::string_view place = "place";                  // last arena match, 1 = won
inline constexpr std::string_view kills = "kills";                  // last arena match
inline constexpr std::string_view RewardDue = "RewardDue";  // last match's gold, until the results screen pays it
inline constexpr std::string_view Exp = "Exp";              // flag until the next hangar visit
inline constexpr std::string_view BigDamage = "BigDamage";  // flag until the next hangar visit
inline constexpr std::string_view BigShips = "BigShips";    // flag until the next hangar visit
// Written by the first start and read by nothing; kept so old profiles match.
inline constexpr std::string_view CurShip = "CurShip";
inline constexpr std::string_view Cannons = "Cannons";
inline constexpr std::string_view Cnippel = "Cnippel";
inline constexpr std::string_view BackMine = "BackMine";
}  // namespace keys

inline constexpr int kHullCount = 6;      // hulls 0 to 5
inline constexpr int kCapitanCount = 11;  // captains 0 to 10

// A hull's upgradeable statistics, in the order the profile lists them.
enum class ShipStat { maxHp, damage, speed, cannons, cnippel, backMine };
inline constexpr std::array<ShipStat, 6> kShipStats = {ShipStat::maxHp,   ShipStat::damage,  ShipStat::speed,
                                                       ShipStat::cannons, ShipStat::cnippel, ShipStat::backMine};
std::string_view statName(ShipStat stat);

// Keys are built by plain concatenation with a decimal index:
// shipKey(3) is "Ship3", shipStatKey(2, ShipStat::maxHp) "Ship2maxHp", capitanKey(10) "Capitan10".
std::string shipKey(int hull);                     // 1 when the hull is owned
std::string shipStatKey(int hull, ShipStat stat);  // the hull's bonus for that statistic
std::string capitanKey(int capitan);               // 1 when the captain is owned

}  // namespace game
