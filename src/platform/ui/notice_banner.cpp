/*
 * Shows one line of text on a coloured strip above the rest of the interface. The first call
 * builds the canvas, strip and label; later calls find the label by name in the engine and replace
 * its text. No pointer is kept between calls, so a banner that has gone is simply built again.
 */
#include "platform/ui/notice_banner.h"

#include "platform/ui/widgets.h"

namespace platform {
namespace {

constexpr char kTextName[] = "NoticeBannerText";
constexpr int kAboveEverything = 10000;
constexpr float kStripHeight = 52;
constexpr Color kStripColor{0.55f, 0.08f, 0.06f, 0.92f};

Text* build(Engine& engine) {
    SceneObject& root = engine.createObject(kNoticeBannerName);
    root.add<Canvas>().sortingOrder = kAboveEverything;
    root.add<UiRect>().stretch = true;
    SceneObject& strip = engine.createObject("NoticeBannerStrip", &root);
    auto& rect = strip.add<UiRect>();
    rect.anchor = {0.5f, 1};
    rect.pivot = {0.5f, 1};
    rect.size = {kReferenceResolution.x * 4, kStripHeight};  // wider than any window shape
    auto& image = strip.add<Image>();
    image.color = kStripColor;
    // The strip is left out of pointer hits, so it does not block widgets beneath it.
    image.raycastTarget = false;
    SceneObject& label = engine.createObject(kTextName, &strip);
    auto& labelRect = label.add<UiRect>();
    labelRect.anchor = {0.5f, 0.5f};
    labelRect.pivot = {0.5f, 0.5f};
    labelRect.size = {kReferenceResolution.x - 80, kStripHeight};
    auto& text = label.add<Text>();
    text.fontSize = 28;
    text.bold = true;
    engine.keepAcrossLoads(root);
    return &text;
}

}  // namespace

void showNoticeBanner(Engine& engine, const std::string& text) {
    SceneObject* label = engine.find(kTextName);
    Text* shown = label ? label->get<Text>() : build(engine);
    // If an object of this name exists but has no Text, nothing is shown and no second banner is
    // built.
    if (shown) shown->text = text;
}

std::string noticeBannerText(const Engine& engine) {
    const SceneObject* label = engine.find(kTextName);
    const Text* shown = label ? label->get<Text>() : nullptr;
    // An empty result can mean either no banner or a banner with empty text.
    return shown ? shown->text : std::string();
}

}  // namespace platform
