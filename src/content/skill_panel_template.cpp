/*
 * Builds the widget tree of the level-up choice and wires its parts together. A full-size root
 * carries a holder, which owns the caption, the panel behaviour and the cards; each card hands its
 * icon, title and button to its own SkillRandom. Only the fixed looks are set here: the icons and
 * titles are given no picture or wording.
 */
#include "content/skill_panel_template.h"

#include <string>

#include "battle/skill_panel.h"
#include "content/battle_templates.h"
#include "content/sound_clips.h"
#include "platform/audio/audio.h"
#include "platform/ui/widgets.h"

namespace game {

const char* const kSkillIcons[9] = {"skill_double_attack",  "skill_triple_attack", "skill_speed_recharge",
                                    "skill_bullet_speed",   "skill_accuracy",      "skill_attack_range",
                                    "skill_movement_speed", "skill_mobility",      "skill_increased_damage"};

namespace {

constexpr platform::Vec2 kCardSize{400, 470};
constexpr float kCardSpacing = 460;

platform::SceneObject& uiObject(platform::Engine& engine, std::string name, platform::SceneObject* parent,
                                platform::Vec2 offset, platform::Vec2 size) {
    auto& o = engine.createObject(std::move(name), parent);
    auto& rect = o.add<platform::UiRect>();
    rect.offset = offset;
    rect.size = size;
    return o;
}

platform::SceneObject& buildCard(platform::Engine& engine, platform::SceneObject& panel, int index) {
    // Index 1 sits in the middle: 0, 1 and 2 land at -460, 0 and 460, which leaves 60 between
    // cards 400 wide.
    const float x = (static_cast<float>(index) - 1) * kCardSpacing;
    auto& card = uiObject(engine, "Skill" + std::to_string(index), &panel, {x, -40}, kCardSize);
    auto& back = card.add<platform::Image>();
    back.color = {0.1f, 0.16f, 0.28f, 0.92f};
    back.cornerRadius = 28;

    auto& icon = uiObject(engine, "Icon", &card, {0, 70}, {220, 220});
    icon.add<platform::Image>();
    auto& title = uiObject(engine, "Text", &card, {0, -150}, {380, 140});
    auto& text = title.add<platform::Text>();
    text.fontSize = 44;
    text.bold = true;
    text.color = {1, 0.92f, 0.55f, 1};

    auto& random = card.add<SkillRandom>();
    random.skillPic = &icon;
    random.skillText = &title;
    // The press is tied to SkillRandom by a name given as text, so renaming that handler means
    // changing this string too.
    card.add<platform::Button>().addHandler(random, "ButtonPressed");
    return card;
}

}  // namespace

platform::SceneObject& buildSkillPanel(platform::Engine& engine) {
    auto& root = uiObject(engine, kSkillPanelTemplate, nullptr, {}, platform::kReferenceResolution);
    auto& holder = uiObject(engine, "Panel", &root, {}, {1400, 700});
    auto& caption = uiObject(engine, "Caption", &holder, {0, 300}, {1200, 90});
    auto& captionText = caption.add<platform::Text>();
    captionText.text = "CHOOSE A SKILL";
    captionText.fontSize = 56;
    captionText.bold = true;

    auto& panel = holder.add<SkillPanel>();
    // Replaces whatever the list held, so it is exactly these nine names and an index into it is a
    // skill number.
    panel.SkillIco.assign(std::begin(kSkillIcons), std::end(kSkillIcons));
    // Slot i holds the card built with index i, so the slots follow the cards' x positions.
    for (int i = 0; i < SkillPanel::kCards; ++i)
        panel.SkillObject[static_cast<std::size_t>(i)] = &buildCard(engine, holder, i);
    return root;
}

void buildSkillSound(platform::Engine& engine) {
    engine.createObject("s_select2").add<platform::AudioSource>().clip = std::string(clips::kSkillSelect);
}

}  // namespace game
