#pragma once
// The level-up panel: three cards, each offering a different skill drawn at
// random; pressing one applies it to the player's ship and closes the panel.
// The match keeps running while it is open, and several may be open at once.
#include <array>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/scene_object.h"

namespace game {

class SkillPanel;

// One card. Its button's press calls ButtonPressed.
class SkillRandom : public platform::Behaviour {
public:
    platform::ObjectRef skillPic;   // the card's image (platform::Image)
    platform::ObjectRef skillText;  // the card's title (platform::Text)
    int numSkill = 0;
    std::vector<std::string> SkillIco;
    std::vector<std::string> skillDescription;
    int maxSkills = 0;
    platform::ObjectRef sklObj;  // the panel object, the card's parent

    void onCreate() override;
    // Draws a skill for this card, shows it and returns its number.
    int SetSkill();
    void ButtonPressed();
};

class SkillPanel : public platform::Behaviour {
public:
    static constexpr int kCards = 3;

    std::vector<std::string> SkillIco;   // icon sprite of each skill; its length is how many can be drawn
    std::vector<std::string> skillText;  // card title of each skill
    platform::ObjectRef Character;       // the player's ship
    std::array<platform::ObjectRef, kCards> SkillObject;  // the three cards
    std::array<int, kCards> SkillNum{};

    void onStart() override;
    // Applies one skill to the player's ship and closes the panel.
    void SkillEffect(int numSkill);
    bool chosen() const { return chosen_; }

private:
    int drawDifferent(SkillRandom& card, int cardIndex);
    bool chosen_ = false;
};

// The cards of every panel now open and not yet chosen, in creation order.
std::vector<SkillRandom*> openSkillCards(const platform::Engine& engine);

}  // namespace game
