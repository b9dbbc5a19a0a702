#include "content/house_ad_cards.h"

#include <string>

#include "content/balance.h"
#include "content/ui_builders.h"

namespace game {
namespace {

using platform::Color;
using platform::SceneObject;

constexpr Color kGold{1, 0.84f, 0.3f, 1};
constexpr Color kCaption{0.75f, 0.85f, 0.95f, 1};

struct Feature {
    std::string headline;  // what is on offer
    std::string detail;    // why it is worth it
};

Feature drawFeature(platform::Random& random) {
    // Hulls past the first, or now and then a captain.
    if (random.value() < 0.7f) {
        const int hull = random.rangeInt(1, balance::hullCount);
        const balance::HullValues& h = balance::hulls[hull];
        return {std::string("THE ") + h.name,
                std::to_string(h.maxCannons) + " cannons, " + std::to_string(h.maxCnippel) + " chain shot, " +
                    std::to_string(h.maxBackMine) + " mines  -  " + std::to_string(h.price) + " gold in the hangar"};
    }
    const int capitan = random.rangeInt(1, balance::capitanCount);
    return {"CAPTAIN No. " + std::to_string(capitan + 1),
            "a new face on your deck for " + std::to_string(balance::capitanPrices[capitan]) + " gold"};
}

void decorateBanner(platform::Engine& engine, SceneObject& strip, const Feature& f) {
    addText(widgetObject(engine, "t_adTitle", &strip, {0, 0.5f}, {24, 14}, {600, 50}), "BROADSIDE", 34,
            platform::TextAlign::Left)
        .color = kGold;
    addText(widgetObject(engine, "t_adLine", &strip, {0, 0.5f}, {24, -22}, {600, 40}), f.headline.c_str(), 26,
            platform::TextAlign::Left);
}

void decorateCard(platform::Engine& engine, SceneObject& card, platform::HouseAdKind kind, const Feature& f) {
    SceneObject& panel = panelObject(engine, "AdPanel", &card, {0.5f, 0.5f}, {0, 20}, {1300, 700});
    panel.get<platform::Image>()->cornerRadius = 56;
    panel.get<platform::Image>()->color = {0.08f, 0.2f, 0.36f, 1};
    auto& brand = addText(widgetObject(engine, "t_adBrand", &panel, {0.5f, 1}, {0, -50}, {1200, 120}),
                          "BROADSIDE", 120);
    brand.color = kGold;
    addText(widgetObject(engine, "t_adKicker", &panel, {0.5f, 1}, {0, -190}, {1200, 60}),
            kind == platform::HouseAdKind::Rewarded ? "WATCH TO THE END FOR YOUR REWARD" : "NOW IN THE HANGAR", 44)
        .color = kCaption;
    addText(widgetObject(engine, "t_adHeadline", &panel, {0.5f, 0.5f}, {0, -10}, {1200, 150}), f.headline.c_str(),
            110);
    addText(widgetObject(engine, "t_adDetail", &panel, {0.5f, 0.5f}, {0, -120}, {1200, 70}), f.detail.c_str(), 44)
        .color = kCaption;
    addText(widgetObject(engine, "t_adCall", &panel, {0.5f, 0}, {0, 50}, {1200, 70}),
            "Last ship afloat wins. Set sail!", 48)
        .color = kGold;
}

}  // namespace

void decorateHouseAdCard(platform::Engine& engine, SceneObject& card, platform::HouseAdKind kind,
                         platform::Random& random) {
    const Feature f = drawFeature(random);
    if (kind == platform::HouseAdKind::Banner) decorateBanner(engine, card, f);
    else decorateCard(engine, card, kind, f);
}

}  // namespace game
