/*
 * Fills a house ad with one randomly drawn offer, either a hull or a captain. The draw yields a
 * Feature holding finished text and a model index, and everything after it only reads that. A
 * banner strip shows a title and one line, while the other kinds get a full panel with headline,
 * detail, price and a portrait. Portraits are rendered from the game's own models and kept in the
 * engine's PictureLibrary under a name made from the index, so a repeated offer finds its picture
 * there.
 */
#include "content/house_ad_cards.h"

#include <string>

#include <cctype>

#include "content/balance.h"
#include "content/models/captain_models.h"
#include "content/models/hull_models.h"
#include "content/ui_builders.h"
#include "platform/render/mesh_portrait.h"

namespace game {
namespace {

using platform::Color;
using platform::SceneObject;

constexpr Color kGold{1, 0.84f, 0.3f, 1};
constexpr Color kCaption{0.75f, 0.85f, 0.95f, 1};

// One drawn offer, its text ready to show. The portrait code tests capitan first, so a value of 0
// or more decides the picture and hull counts only while capitan is -1.
struct Feature {
    std::string headline;  // what is on offer
    std::string detail;    // why it is worth it
    std::string price;
    std::string bannerLine;  // the strip's one line
    int hull = 0;            // the hull on show
    int capitan = -1;        // a captain on show instead, when not -1
};

// The cast to unsigned char matters: toupper is undefined for negative values, which a plain char
// can hold for bytes outside ASCII.
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Takes two draws from the stream on either path: one to choose between hull (about 70 in 100) and
// captain, one for the index. Changing that number shifts every later draw from the same stream.
Feature drawFeature(platform::Random& random) {
    // Hulls past the first, or now and then a captain.
    Feature f;
    if (random.value() < 0.7f) {
        // Starting at 1 keeps hull 0 out of the ads. capitan stays at -1, which marks this as a
        // hull offer.
        f.hull = random.rangeInt(1, balance::hullCount);
        const balance::HullValues& h = balance::hulls[f.hull];
        f.headline = upper(h.name);
        f.detail = std::to_string(h.maxCannons) + " cannons, " + std::to_string(h.maxCnippel) + " chain shot, " +
                   std::to_string(h.maxBackMine) + " mines";
        f.price = std::to_string(h.price) + " gold in the hangar";
        f.bannerLine = "The " + f.headline + " awaits";
        return f;
    }
    // Captain 0 is left out in the same way.
    f.capitan = random.rangeInt(1, balance::capitanCount);
    f.hull = 2;
    f.headline = "A NEW CAPTAIN";
    f.detail = "a new face on your quarterdeck";
    f.bannerLine = "A new captain awaits";
    f.price = std::to_string(balance::capitanPrices[f.capitan]) + " gold in the hangar";
    return f;
}

// Yaw is in degrees and the scale is the same on all three axes, so a model is never distorted.
platform::Mat4 placed(platform::Vec3 at, float yaw = 0, float scale = 1) {
    return platform::Mat4::trs(at, platform::Quat::yaw(yaw), {scale, scale, scale});
}

// The cards are lit evenly, every face alike, so that the paint of hull,
// sails and flags reads as it is, at the brightness of a face turned to the
// viewer under the portraits' usual light.
platform::PortraitLight cardLight() {
    platform::PortraitLight even;
    even.ambient = 0.748f;
    even.diffuse = 0;
    return even;
}

// The hull with its sails and a captain on deck, or the captain alone, large.
platform::Picture portraitOf(const Feature& f) {
    std::vector<platform::PortraitPart> parts;
    if (f.capitan >= 0) {
        parts.push_back({captainModel(f.capitan), placed({0, 0, 0}, 200)});
        return platform::drawPortrait(parts, 360, 360, platform::turnedCamera({0, -8, 0.08f}), cardLight());
    }
    const HullModel& hull = hullModel(f.hull);
    parts.push_back({hull.body, {}});
    for (const HullSailModel& sail : hull.sails) parts.push_back({sail.mesh, placed(sail.position)});
    // The captain on deck has the same index as the hull, so a given hull is always pictured with
    // the same figure.
    parts.push_back({captainModel(f.hull), placed(hull.capitan, 90)});
    // 640 by 480 has the same 4:3 shape as the 720 by 540 art box in decorateCard.
    return platform::drawPortrait(parts, 640, 480, platform::turnedCamera({-35, -16, 0.05f}), cardLight());
}

// The portrait as a picture the screen can show; built only where something draws.
std::string portraitPicture(platform::Engine& engine, const Feature& f) {
    auto* pictures = engine.service<platform::PictureLibrary>();
    // Without a picture library the name comes back empty, which decorateCard takes to mean there
    // is no art to show.
    if (!pictures) return {};
    // The prefix keeps the two kinds apart: hull 2 is "ad_hull2" and captain 2 is "ad_capitan2",
    // so neither can be shown for the other.
    const std::string name =
        f.capitan >= 0 ? "ad_capitan" + std::to_string(f.capitan) : "ad_hull" + std::to_string(f.hull);
    if (!pictures->find(name)) pictures->add(name, portraitOf(f));
    return name;
}

// Uses only the bannerLine of the offer, so a strip never causes a portrait to be rendered.
void decorateBanner(platform::Engine& engine, SceneObject& strip, const Feature& f) {
    addText(widgetObject(engine, "t_adTitle", &strip, {0, 0.5f}, {24, 14}, {600, 50}), "BROADSIDE", 34,
            platform::TextAlign::Left)
        .color = kGold;
    addText(widgetObject(engine, "t_adLine", &strip, {0, 0.5f}, {24, -22}, {600, 40}), f.bannerLine.c_str(), 26,
            platform::TextAlign::Left);
}

void decorateCard(platform::Engine& engine, SceneObject& card, platform::HouseAdKind kind, const Feature& f) {
    SceneObject& panel = panelObject(engine, "AdPanel", &card, {0.5f, 0.5f}, {0, 0}, {1560, 800});
    panel.get<platform::Image>()->cornerRadius = 56;
    panel.get<platform::Image>()->color = {0.08f, 0.2f, 0.36f, 1};
    auto& brand =
        addText(widgetObject(engine, "t_adBrand", &panel, {0.5f, 1}, {0, -40}, {1400, 130}), "BROADSIDE", 120);
    brand.color = kGold;
    addText(widgetObject(engine, "t_adKicker", &panel, {0.5f, 1}, {0, -170}, {1400, 60}),
            kind == platform::HouseAdKind::Rewarded ? "WATCH TO THE END FOR YOUR REWARD" : "NOW IN THE HANGAR", 42)
        .color = kCaption;

    SceneObject& art = widgetObject(engine, "AdArt", &panel, {0.5f, 0.5f}, {-370, -70}, {720, 540});
    auto& picture = art.add<platform::Image>();
    picture.sprite = portraitPicture(engine, f);
    // With no sprite the image is made fully transparent, so it leaves no plain rectangle on the
    // panel; otherwise white shows the portrait in its own colours.
    picture.color = picture.sprite.empty() ? platform::Color{0, 0, 0, 0} : platform::Color{1, 1, 1, 1};
    picture.raycastTarget = false;

    // The text column is centred as far right of the panel's middle as the art is to the left, 370
    // units each.
    const float column = 370;
    // Longer headlines get smaller type to fit the column: "A NEW CAPTAIN" has 13 characters and
    // is set at 84, while one of 8 or fewer gets 104.
    addText(widgetObject(engine, "t_adHeadline", &panel, {0.5f, 0.5f}, {column, 40}, {760, 130}), f.headline.c_str(),
            f.headline.size() > 8 ? 84 : 104);
    addText(widgetObject(engine, "t_adDetail", &panel, {0.5f, 0.5f}, {column, -60}, {760, 60}), f.detail.c_str(), 42)
        .color = kCaption;
    addText(widgetObject(engine, "t_adPrice", &panel, {0.5f, 0.5f}, {column, -130}, {760, 60}), f.price.c_str(), 42)
        .color = kCaption;
    addText(widgetObject(engine, "t_adCall", &panel, {0.5f, 0.5f}, {column, -250}, {760, 70}), "Last ship afloat wins!",
            52)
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
