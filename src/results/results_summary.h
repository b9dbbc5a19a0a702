#pragma once
// A simple results screen, standing in until the full one: it shows the
// place and kills the last match wrote to the profile and leads back to the
// hangar.
//
// It pays no gold. The match's payout, and its doubling after a video, come
// with the full results screen; paying here too would pay twice once it lands.
//
// Scene objects it looks up by name: "t_place", "t_kills" and "t_status"
// (texts). The click sound is the AudioSource on its own object.
#include "platform/core/behaviour.h"

namespace game {

class ResultsSummary : public platform::Behaviour {
public:
    void onCreate() override;
    void onStart() override;
    // Back to the hangar, with a click.
    void ButtonMainMenu();
};

// A place below 2 is a win; a stored place of 0 (no match written) counts as one.
bool isWinningPlace(int place);

}  // namespace game
