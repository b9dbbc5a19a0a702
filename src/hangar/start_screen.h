#pragma once
// A simple hangar screen, standing in until the full hangar with its shop
// and upgrades is built: it prepares the profile when the hangar opens, shows
// the gold, the nickname, the selected hull and the sound switch, and starts
// the next match through the loading hint card.
//
// Scene objects it looks up by name: "t_gold" and "t_nickname" (texts),
// "b_sounds" (the sound button's image, with its label "t_sounds"), "b_play"
// (the play button), "Canvas" (the hint card goes under it), "ShipResp" (where
// the hull model stands) and "GameManager" (the catalogue of hull models).
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/scene.h"

namespace game {

class StartScreen : public platform::Behaviour {
public:
    platform::Template miniTutor;  // the loading hint card, carrying MiniTutor
    // How far from its anchor the hull on show may reach, in world units; a
    // bigger hull is scaled down to it so it stays clear of the title. 0: any.
    float showcaseReach = 0;

    // The profile's hangar set-up: clears the match flags and fills a fresh
    // profile, before anything in the hangar reads it.
    void onCreate() override;
    void onStart() override;

    // Puts up the hint card for the match scene "StartCounts" names and
    // advances the counter. Only the first press counts: a second one would
    // skip an arena and stack a second card.
    void StartGame();
    // Mutes or unmutes the game and shows which.
    void ButtonSounds();
    bool starting() const { return starting_; }

private:
    void showSoundState();
    void showSelectedHull();
    void setText(const char* objectName, const std::string& text) const;

    bool starting_ = false;
};

}  // namespace game
