#include "app/skill_card_choice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "battle/skill_panel.h"
#include "battle/skills.h"
#include "platform/core/engine.h"

namespace game {
namespace {

// Relative liking of each skill, by skill number.
constexpr std::array<float, kSkillCount> kLiking = {
    6,     // double attack
    6,     // triple attack
    4,     // speed recharge
    2,     // bullet speed
    1.5f,  // accuracy
    2.5f,  // attack range
    2,     // movement speed
    1,     // mobility
    4,     // increased damage
};

float liking(int skillNumber, float judgement) {
    const float full =
        skillNumber >= 0 && skillNumber < kSkillCount ? kLiking[static_cast<std::size_t>(skillNumber)] : 0.5f;
    return judgement >= 1 ? full : std::pow(full, std::max(judgement, 0.0f));
}

}  // namespace

platform::Button* chooseSkillCard(const platform::Engine& engine, platform::Random& random, float judgement) {
    const std::vector<SkillRandom*> open = openSkillCards(engine);
    if (open.empty()) return nullptr;
    // The cards of the first panel only: a player answers one panel at a time.
    std::vector<SkillRandom*> cards;
    for (SkillRandom* c : open)
        if (c->sklObj == open.front()->sklObj) cards.push_back(c);

    float total = 0;
    for (SkillRandom* c : cards) total += liking(c->numSkill, judgement);
    float pick = random.range(0, total);
    for (SkillRandom* c : cards) {
        pick -= liking(c->numSkill, judgement);
        if (pick <= 0) return c->object().get<platform::Button>();
    }
    return cards.back()->object().get<platform::Button>();
}

}  // namespace game
