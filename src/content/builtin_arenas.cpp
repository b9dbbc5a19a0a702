#include "content/builtin_arenas.h"

namespace game {

ArenaLayout iceArenaLayout() {
    ArenaLayout a;
    a.theme = "ice";
    // The zone starts just inside the 110-unit band, so nobody is hurt at the
    // start, and closes on the centre in a little over three minutes.
    a.startRadial = 108;
    a.minRadial = 12;
    a.speedZone = 0.5f;

    a.islands = {
        {{22, 0, 18}, {10, 3, 10}, IslandShape::Round},
        {{-24, 0, -12}, {12, 4, 8}, IslandShape::Block},
        {{-12, 0, 30}, {8, 2.5f, 8}, IslandShape::Round},
        {{28, 0, -22}, {12, 3.5f, 12}, IslandShape::Round},
        {{-50, 0, 20}, {9, 3, 9}, IslandShape::Round},
        {{62, 0, 30}, {10, 5, 14}, IslandShape::Block},
        {{5, 0, -75}, {14, 4, 14}, IslandShape::Round},
    };
    // Nine ships: a ring of eight well apart, and one nearer the centre.
    a.spawnPoints = {
        {0, 0, 55},   {39, 0, 39},  {55, 0, 0},   {39, 0, -39}, {0, 0, -55},
        {-39, 0, -39}, {-55, 0, 0}, {-39, 0, 39}, {12, 0, -8},
    };
    a.waypoints = {
        {0, 0, 0},    {30, 0, 2},   {-30, 0, 12}, {2, 0, -32},  {8, 0, 32},   {45, 0, -50},
        {-45, 0, -55}, {-60, 0, 48}, {50, 0, 55},  {70, 0, -5},  {-72, 0, -10}, {-20, 0, 62},
    };
    a.barrels = {
        {BarrelKind::Exp, {10, 0, -20}, 12}, {BarrelKind::Exp, {-15, 0, 15}, 12},
        {BarrelKind::Exp, {35, 0, 10}, 12},  {BarrelKind::Exp, {-35, 0, -25}, 12},
        {BarrelKind::Exp, {15, 0, 45}, 12},  {BarrelKind::Exp, {-5, 0, -45}, 12},
        {BarrelKind::Hp, {0, 0, 20}, 20},    {BarrelKind::Hp, {48, 0, -44}, 20},
        {BarrelKind::Hp, {-45, 0, 45}, 20},
    };
    return a;
}

}  // namespace game
