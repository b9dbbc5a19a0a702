/*
 * Offers skills on a panel's cards and carries out the one the player presses. When the panel
 * starts it fills its titles and looks up the player's ship before any card draws, because a card
 * copies its icons and titles from the panel and reads the ship's shot count through it. A press
 * travels back from the card to the panel, which applies the skill, reports it and removes itself.
 * The card remembers its last draw, and that number is what a press uses.
 */
#include "battle/skill_panel.h"

#include <algorithm>

#include "battle/controll.h"
#include "battle/game_manager.h"
#include "battle/scene_utils/text_fixups.h"
#include "battle/skills.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"
#include "services/match_report.h"

namespace game {

namespace {

// Enough draws that a panel with three or more skills to offer never runs
// out of them by chance; a panel with fewer stops instead of spinning forever.
constexpr int kMaxDraws = 1000;

SkillPanel* panelOf(const platform::ObjectRef& obj) { return obj ? obj->get<SkillPanel>() : nullptr; }

// Null when the panel or its ship is gone. A draw then counts as one shot, and a press still
// closes the panel but applies nothing.
Controll* playerShip(const SkillPanel* panel) {
    return panel && panel->Character ? panel->Character->get<Controll>() : nullptr;
}

}  // namespace

// ---- card ------------------------------------------------------------------

void SkillRandom::onCreate() {
    registerMethod("ButtonPressed", [this] { ButtonPressed(); });
}

int SkillRandom::SetSkill() {
    // Set only here, so a card that has not drawn yet has no panel: pressing it does nothing and
    // openSkillCards leaves it out.
    sklObj = object().parent();
    const SkillPanel* panel = panelOf(sklObj);
    if (panel) {
        SkillIco = panel->SkillIco;
        skillDescription = panel->skillText;
    }
    maxSkills = static_cast<int>(SkillIco.size());

    const Controll* ship = playerShip(panel);
    const int shots = ship ? ship->numberShots : 1;
    // The ship's shots set the lowest number: one shot starts at 0, two at 1, three at 2, so a
    // ship is not offered an attack it already has.
    int r = engine().random().rangeInt(lowestOfferedSkill(shots), maxSkills);
    // Single-shot ships are offered the double attack twice as often, never the triple.
    if (r == skill::TripleAttack && shots == 1) r = skill::DoubleAttack;

    if (auto* pic = skillPic ? skillPic->get<platform::Image>() : nullptr)
        if (r >= 0 && r < maxSkills) pic->sprite = SkillIco[static_cast<std::size_t>(r)];
    if (auto* title = skillText ? skillText->get<platform::Text>() : nullptr)
        if (r >= 0 && r < static_cast<int>(skillDescription.size()))
            title->text = fixLineBreaks(skillDescription[static_cast<std::size_t>(r)]);
    numSkill = r;
    return r;
}

void SkillRandom::ButtonPressed() {
    if (SkillPanel* panel = panelOf(sklObj)) panel->SkillEffect(numSkill);
}

// ---- panel -----------------------------------------------------------------

void SkillPanel::onStart() {
    // Only grows the list, so entries beyond the nine titles survive.
    if (skillText.size() < kSkillTitles.size()) skillText.resize(kSkillTitles.size());
    for (std::size_t i = 0; i < kSkillTitles.size(); ++i) skillText[i] = std::string(kSkillTitles[i]);
    if (platform::SceneObject* director = engine().find("GameManager"))
        if (auto* gm = director->get<GameManager>()) Character = gm->Character;

    for (int i = 0; i < kCards; ++i) {
        auto* card = SkillObject[static_cast<std::size_t>(i)]
                         ? SkillObject[static_cast<std::size_t>(i)]->get<SkillRandom>()
                         : nullptr;
        // A missing card is stored as -1, which matches no skill number and so blocks no later
        // card.
        SkillNum[static_cast<std::size_t>(i)] = card ? drawDifferent(*card, i) : -1;
    }
}

// Draws again until the card differs from the cards before it.
int SkillPanel::drawDifferent(SkillRandom& card, int cardIndex) {
    // Looks only at the cards before this one. Later entries of SkillNum still hold their initial
    // 0, which would read as a double attack already taken.
    const auto taken = [&](int r) {
        return std::find(SkillNum.begin(), SkillNum.begin() + cardIndex, r) != SkillNum.begin() + cardIndex;
    };
    int r = card.SetSkill();
    // When the draws run out the last one stands, even if it repeats an earlier card.
    for (int n = 1; taken(r) && n < kMaxDraws; ++n) r = card.SetSkill();
    return r;
}

void SkillPanel::SkillEffect(int numSkill) {
    if (chosen_) return;  // a second press before the panel is gone changes nothing
    chosen_ = true;
    if (platform::SceneObject* sound = engine().find("s_select2"))
        if (auto* source = sound->get<platform::AudioSource>()) source->play();
    if (Controll* ship = playerShip(this)) {
        // A true result also proves numSkill lies inside the table, which makes it a valid index
        // for the title below.
        if (applySkill(*ship, numSkill))
            if (auto* report = engine().service<MatchReporter>())
                report->skillTaken(std::string(kSkillTitles[static_cast<std::size_t>(numSkill)]));
    }
    engine().destroy(object().parent() ? *object().parent() : object());
}

std::vector<SkillRandom*> openSkillCards(const platform::Engine& engine) {
    std::vector<SkillRandom*> cards;
    engine.forEachBehaviour([&](platform::Behaviour& b) {
        auto* card = dynamic_cast<SkillRandom*>(&b);
        if (!card || !card->isActiveAndEnabled() || card->object().destroyQueued()) return;
        const SkillPanel* panel = panelOf(card->sklObj);
        if (panel && panel->started() && !panel->chosen()) cards.push_back(card);
    });
    return cards;
}

}  // namespace game
