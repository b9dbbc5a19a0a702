#pragma once
// The one-shot fitting behaviours. Each acts the moment it is attached to a
// freshly created ship, before the ship's first frame, and then removes
// itself: it sets the ship's statistics and gives it a hull and a captain.
//   SetShipSettings         the player's ship, from the profile;
//   SetShipSettingsBot      a bot, from the player's already fitted ship, the
//                           number of matches played and chance;
//   SetShipSettingsTutorial the tutorial's harmless target ship.
#include "platform/core/behaviour.h"
#include "platform/core/random.h"

namespace game {

class Controll;
class GameManager;

class SetShipSettings : public platform::Behaviour {
public:
    void onCreate() override;
};

class SetShipSettingsBot : public platform::Behaviour {
public:
    void onCreate() override;
};

class SetShipSettingsTutorial : public platform::Behaviour {
public:
    void onCreate() override;
};

// The profile values a bot's fitting depends on.
struct BotFittingInput {
    int levelCount = 0;      // "level_count": arena matches started
    int startCounts = 0;     // "StartCounts"
    int curShips = 0;        // "CurShips": the player's hull
    bool bigShips = false;   // "BigShips"
    bool bigDamage = false;  // "BigDamage"
};

// The bot's statistics from the player's fitted ship P, in the order they are
// drawn; returns the hull index to fit. numBigShips counts big hulls handed
// out this match and grows here.
int fitBotStatistics(Controll& bot, const Controll& P, const BotFittingInput& in, int& numBigShips,
                     platform::Random& random);

// Hull draw on its own (step 12 and 13 of the bot fitting): the hull index,
// not yet capped at the catalogue.
int drawBotHull(const BotFittingInput& in, int& numBigShips, platform::Random& random);

}  // namespace game
