#pragma once
// Balance values of the battle, kept together so they can be tuned in one
// place. Every value says why it is what it is.
//
// How the numbers hang together. Bots are fitted from the player's own
// fitted ship, so most of the balance is relative and survives upgrades:
// in the first twenty matches a bot hits for about 0.4 of the player's
// damage (0.5 x [0.5, 1.1] of it), reloads 2.4 to 3.6 times slower, sails at
// 0.23 to 0.82 of the player's speed, fires shells 0.65 to 0.79 as fast, and
// carries two main cannons, as many as a fresh player. What is left to
// choose is how easily a moving ship dodges (ship speed against shell
// speed) and how quickly fights are decided (damage against hit points).
//
// Measured with the built-in player population on arena 1 (ten ships), fresh
// profile with no upgrades bought, seeds 1 to 50. That population is drawn for
// first matches: mostly beginners, some of whom take half a minute or more to
// find the fire controls and cannot yet tell a strong skill card from a weak
// one. It wins 29 of 50 and finishes everywhere from first to ninth (a sunk
// player counts the ships still afloat, so ninth is last of ten); 42 of the
// 50 matches last one to five minutes. The same population on the first hull
// at the twentieth match, when bots reload twice as fast, wins 3 of 50, and
// at the fortieth, when they hit at full strength, 1 of 50: by then a real
// player has bought upgrades with the gold of those matches and learnt to
// play, neither of which this population has. A ship that only sits and
// fires loses every time, to the zone. With faster ships (6) and slower
// shells (1.4) the player slipped most bot shells; with no cannon in the
// template a profile that never went through the hangar would put to sea
// unarmed.
namespace game::balance {

// ---- the ship template's base statistics (before fitting) -----------------

// A fresh player (hull 0, no hit point bonus) has 100, and so, give or take
// a third, has every bot it meets.
// The zone costs 5 a second just outside its edge and 55 past 100 units, so
// 100 gives a ship caught by the edge 20 s to get back in and kills one
// stranded far out in two checks.
inline constexpr float maxHp = 100;
// World units per second at full throttle. 4.5 crosses the zone's first
// radius of 100 in about 22 s, well ahead of its 0.45 units a second, and
// leaves the speed skill (+1.5, up to 15) something to give. Faster ships
// dodged most shells (see above).
inline constexpr float speed = 4.5f;
// Template turning factor; the player's is replaced by its speed and bots
// derive theirs from the player's, so this matters only where a ship is not
// fitted. At 6 such a ship swings halfway to a new heading in about 1.2 s.
inline constexpr float mobility = 6;
// Targeting radius. 20 keeps a fight on one screen with the camera's field
// of view of range + 5 degrees; shells splash about 21 units out.
inline constexpr float attackRange = 20;
// One main cannon in the template, so that every ship, even one fitted from
// a profile that never went through the hangar, can fire; the hull bonus
// adds one to four more (a fresh player has two, like an early bot).
inline constexpr int cannons = 1;
// One shell per cannon per order; the level-up skills raise it to 2 and 3,
// which is the strongest upgrade a match offers.
inline constexpr int numberShots = 1;
// Shell speed factor (x10 units per second). The player's fitting adds
// speed / 10, giving 2.65 (26.5 units/s, 0.8 s to range), just below the
// bullet-speed skill's cap of 3 so the skill still helps. Bots' shells then
// fly 17 to 21 units/s: a player turning hard slips some of them, one
// sailing straight does not.
inline constexpr float bulletSpeed = 2.2f;
// One cannonball. A fresh player's two cannons sink a 90 hit point bot in
// four volleys, about 8 s of steady hitting; a bot's two take up to 10 a
// volley off the player every 5 to 7 s, so three bots at once, at the half
// of their shells that find a moving ship, sink it in about 40 s unless it
// runs or heals. At 15 matches were over in little more than a minute.
inline constexpr float damage = 12;
// Seconds between fire orders. 2 s gives the player a volley rhythm it can
// feel; the recharge skill takes it down to its floor of 1 s.
inline constexpr float attackDelay = 2;
// Spread of each shell, plus or minus degrees. 4 degrees puts a shell within
// 1.4 units of the aim point at full range, about a hull's half length, so
// long shots miss sometimes and close ones almost never.
inline constexpr float accuracy = 4;
// Chain shot and mines come from the hull upgrades, not the template.
inline constexpr bool cnippel = false;
inline constexpr int cnippelCount = 0;
inline constexpr bool backMine = false;
inline constexpr int backMineCount = 0;

// ---- what the game takes from a saved profile ------------------------------

// A profile edited by hand or damaged can hold any integer. Each value read
// from it is brought into these ranges before use (profile/profile_values.h);
// the cannon, chain-shot and mine bonuses are bounded by each hull's
// positions below instead.
// A million arena matches is decades of play; bot difficulty stops changing
// at the fortieth, so a higher count would change nothing but the sums.
inline constexpr int maxLevelCount = 1000000;
// Twenty times the template's hit points: the zone's 55 a second past 100
// units still sinks such a ship in under a minute, so every match ends.
inline constexpr int maxHpBonus = 2000;
// Ten times the template's shot: one ball already sinks any fresh ship;
// more changes nothing a player can see.
inline constexpr int maxDamageBonus = 120;
// The speed skill stops at 15 (battle/skills.h); a hull bonus takes the
// template's 4.5 no further than that.
inline constexpr int maxSpeedBonus = 10;

// ---- shells ---------------------------------------------------------------

// Seconds a chain shot keeps its victim at 0.65 speed: long enough to catch
// a fleeing ship with one more broadside, short enough to shake off.
inline constexpr float chainShotSlowTime = 2.5f;
// Seconds a mine floats before it sinks. A ship following in the wake at
// the same speed reaches a mine dropped 20 units ahead in about 3 s; 8 s
// makes a stern chase costly without littering the sea.
inline constexpr float mineFloatTime = 8;
// Trigger radii: a ball is small, a mine floats wide enough to be sailed into.
inline constexpr float cannonballRadius = 0.35f;
inline constexpr float chainShotRadius = 0.4f;
inline constexpr float mineRadius = 0.7f;

// What a chain shot or a mine does next to a cannonball of the same ship. A
// chain shot hits for 0.4 of the damage but flies 1.5 times as fast, so it
// catches a ship that dodges balls, and slows it (below). A mine only hits a
// ship that sails into it, mostly a pursuer, so it hits for 1.5 times.
inline constexpr float chainShotDamageFactor = 0.4f;
inline constexpr float chainShotSpeedFactor = 1.5f;
inline constexpr float mineDamageFactor = 1.5f;
// Speed of a ship hit by a chain shot, as a share of its own: slow enough for
// a ship at full speed to close in, not so slow that it cannot turn away.
inline constexpr float slowedSpeed = 0.65f;

// ---- the zone ---------------------------------------------------------------

// Damage of one zone check (about a second apart) to a ship outside the zone:
// 5 just past its edge gives a fresh ship 20 s to get back in, and every band
// passed farther out adds its share, so that no ship can wait out a match far
// away: past 100 units a check costs 55 (two checks sink a fresh ship), past
// 120 it costs 155.
struct ZoneBand {
    float beyond;  // units from the centre
    float damage;  // added per check
};
inline constexpr float zoneBaseDamage = 5;
inline constexpr ZoneBand zoneBands[] = {{85, 25}, {100, 25}, {110, 40}, {120, 60}};

// ---- experience ---------------------------------------------------------------

// Experience a level takes at the first level's pace: one kill (100), or two
// barrels and a half (40 each). Later levels take longer, as the gains shrink.
inline constexpr float levelExp = 100;
// Each level earns this many percent less of every gain, down to the floor
// from level 10 on: early levels come quickly to teach the skill panel, and
// a long match still gives one every few kills.
inline constexpr float levelExpFallPercent = 6;
inline constexpr float levelExpFloor = 0.4f;

// ---- level-up skills ----------------------------------------------------------

// Steps and limits of the skills: a skill never takes a statistic past its
// limit, and a value already past it is brought back to it. The limits keep
// a long match from making a ship that reloads at once, fires shells no ship
// can dodge or outsails every other: the recharge floor of 1 s is half the
// template's delay, the shell cap of 3 lies just above a fresh player's 2.65,
// and 15 is a little over three times the template's speed.
inline constexpr float attackDelayStep = 0.5f, attackDelayMin = 1;
inline constexpr float bulletSpeedStep = 0.3f, bulletSpeedMax = 3;
inline constexpr float accuracyStep = 3, accuracyMin = 0.2f;
inline constexpr float attackRangeStep = 2;  // no limit: the camera widens with it
inline constexpr float speedStep = 1.5f, speedMax = 15;
inline constexpr float mobilityStep = 3, mobilityMax = 20;
inline constexpr float damageFactor = 1.12f;  // no limit: 12 % a pick is small next to a third cannon

// ---- cannons ----------------------------------------------------------------

// Half-width of the chain-shot (bow) and mine (stern) arcs: a quarter turn in
// all, so these need the ship pointed at or away from the enemy.
inline constexpr float bowAndSternArc = 45;

// ---- hulls --------------------------------------------------------------------

struct HullValues {
    const char* name;
    int maxCannons;   // main-cannon positions: bigger hulls carry more
    int maxCnippel;   // chain-shot positions at the bow
    int maxBackMine;  // mine positions at the stern
    int price;        // gold
    float hitRadius;  // the ship's trigger sphere on this hull
};

// A match pays 5 to 160 gold (about 80 for a middling place, three times that
// with the video), so the first new hull comes after about eight matches and
// the last after about a hundred. Each hull is worth buying at once: its
// first-start bonus already adds hit points, damage and a cannon, and its
// extra positions are what the cannon upgrades fill. The first-start cannon
// bonus (1, 2, 2, 3, 4, 4) plus the template's one always fits the hull.
// A big hull is also a bigger target: its trigger grows with its length, but
// stays near its half length so that a shell passing well abeam still misses.
inline constexpr HullValues hulls[] = {
    {"Sloop", 3, 1, 1, 0, 2.6f},      {"Brig", 4, 2, 1, 600, 2.9f},     {"Corvette", 5, 2, 2, 1500, 3.2f},
    {"Frigate", 6, 3, 3, 3000, 3.6f}, {"Galleon", 8, 4, 4, 5500, 4.0f}, {"Man-of-war", 10, 5, 5, 9000, 4.4f},
};
inline constexpr int hullCount = static_cast<int>(sizeof(hulls) / sizeof(hulls[0]));

// A hull's solid outline against islands and other hulls: this many spheres
// of the hull's full beam, stem to stern. Three keep the waist from leaving
// a notch another bow could slip into, and a sphere at each end rounds the
// bow and stern so a ship glances off a shore rather than catching on it.
inline constexpr int hullSolidSpheres = 3;

// Bots in a player's first matches sail small hulls (below firstBigHull), but
// for at most maxBigHulls bigger ones a match, so a beginner meets a few
// strong ships and not a fleet of them.
inline constexpr int firstBigHull = 2;
inline constexpr int maxBigHulls = 4;
// The hidden "big damage" code makes every bot three times as tough and a
// fifth more dangerous: a test of the hardest fight, not a mode for play.
inline constexpr float bigDamageHpFactor = 3, bigDamageDamageFactor = 1.2f;

// ---- the bot pilot's way out of a jam with another hull -----------------------

// Its rays see no ships, so a bot held against another hull (circling the
// ship it fights with its marker inside its own turning circle, or one of a
// scrum of bots milling round each other) turns its stern to the hulls it
// touches and sails clear. Another hull this close to its own counts as
// touching: the solids push hulls apart every step, so touching hulls sit a
// hair apart, and half a unit also takes in one that rubs on and off.
inline constexpr float pilotHullTouch = 0.5f;
// It sails this far from where it was held before heading for its goal
// again: more than the beam of the biggest hull, so it comes back round
// from open water rather than brushing the same hull on its first turn.
inline constexpr float pilotClearDistance = 6;
// And gives up clearing after this long even if still brushing a hull (a
// slow bot wedged among several), to try again from wherever it got to.
inline constexpr float pilotClearLimit = 8;
// Steering can hold a bot near one spot without its ever sailing slowly or
// looping tightly enough to look held: a slow bot milling round a marker
// beside another hull, or sliding to and fro along a shore. Never farther
// than this reach, all this long, from where it was at the start of it,
// while touching a hull, or with land in its rays meanwhile, it takes the
// way out (escapes count: one that did not free it is tried again). The
// reach is about a hull length; the time is
// longer than a marker, moved every one to four seconds, usually takes to
// draw a milling bot off, and short enough that a slow bot wedged among
// others has most of the ten seconds a player would call stuck to get clear.
inline constexpr float pilotConfinedReach = 5;
inline constexpr float pilotConfinedTime = 4;
// Within this many degrees of the way out it steers straight for it; further
// off it swings as hard as it can toward it.
inline constexpr float pilotClearAligned = 20;

// ---- captains -----------------------------------------------------------------

// Captains are looks only, so their prices are small next to the hulls:
// something to spend a few matches' gold on between hulls.
inline constexpr int capitanPrices[] = {0, 150, 250, 350, 500, 650, 800, 1000, 1250, 1500, 2000};
inline constexpr int capitanCount = static_cast<int>(sizeof(capitanPrices) / sizeof(capitanPrices[0]));

// ---- match rewards and ads ------------------------------------------------------

// First place pays 160; from second place on 140 - 15 x place, so every place
// lower pays 15 less, down to 5 for ninth. A place past ninth pays nothing
// rather than taking gold away. The doubling video pays the doubled amount
// on top of the base already paid, three times the base in all.
inline constexpr int winReward = 160;
inline constexpr int placeRewardBase = 140;
inline constexpr int placeRewardStep = 15;
// A "gold" video pays about two middling matches' worth.
inline constexpr int goldVideoReward = 150;
// The match's gold counts up over this long: long enough to watch, short
// enough that a player pressing Next at once misses nothing.
inline constexpr float goldCountUpSeconds = 1.2f;

// At most one interstitial every 68 s of play, a rewarded video included.
inline constexpr float interstitialInterval = 68;
// An offline start looks for the network every 5 s.
inline constexpr float internetPollSeconds = 5;
// Progression analytics start once the first scenes are up.
inline constexpr float initAnalyticsDelay = 4;
// A banner switch acts once the screen it sits on has settled.
inline constexpr float bannerSwitchDelay = 2;

// House ads: a load takes a moment as a network one would; every load fills
// (they are our own ads), none fails unless a test asks for it. The close
// button of an interstitial comes after 3 s; a video lasts 6 s, short for a
// house ad that shows the game's own ships, and can be skipped after 2 s.
inline constexpr float houseAdLoadSeconds = 1.5f;
inline constexpr float houseAdInitSeconds = 0.5f;
inline constexpr float houseAdFillRate = 1;
inline constexpr float houseAdFailureRate = 0;
inline constexpr float houseAdCloseDelay = 3;
inline constexpr float houseAdVideoSeconds = 6;
inline constexpr float houseAdSkipDelay = 2;
// ---- the hangar ------------------------------------------------------------

// What a match pays at a middling place (fifth of ten) before any video; the
// upgrade prices are measured against it.
inline constexpr int typicalMatchPay = 80;

// Gold the hangar tutorial gives, once per installation. It ends in an
// upgrade window, so it covers one step of the cheapest row at least.
inline constexpr int hangarTutorialGold = 300;

// One upgrade row: gold per step, steps allowed, and what a step adds to
// the hull's stored bonus. The cannon counts take their limit from the hull.
struct UpgradeRow {
    const char* prefName;
    const char* label;
    int price;
    int maxLevel;
    int numberPlus;
};

// Each price lies between two and three typical payouts, so a player
// affords a further step every two or three matches; the prices never grow,
// so the long run lies in the number of steps: hull 0 has over seventy,
// some 14,000 gold, a hundred and eighty matches without a video. The
// defaults of every hull's first start stay below each limit (hit points
// reach 25 steps of 10 on hull 5, damage 10): every row has steps left.
//   maxHp: 10 a step, up to +400: four steps are worth a level of the
//     hit-point skill, and a bot is fitted from the player, so the edge
//     an upgrade buys is felt and kept modest.
//   damage: 1 a step on the template's 12, up to +25, about a tenth of
//     a volley's weight per two steps.
//   speed: a whole unit on the template's 4.5 is a lot (bots sail at a
//     share of the player's speed), so only three steps, at the top price.
//   the cannon rows: one cannon a step, up to what the hull can carry; a
//     cannon is a big step, so these cost near the top.
inline constexpr UpgradeRow upgradeRows[] = {
    {"maxHp", "HULL", 160, 40, 10},    {"damage", "DAMAGE", 200, 25, 1}, {"speed", "SPEED", 240, 3, 1},
    {"cannons", "CANNONS", 240, 0, 1}, {"cnippel", "CHAIN", 220, 0, 1},  {"backMine", "MINES", 220, 0, 1},
};

}  // namespace game::balance
