/*
 * Corrects texts and renderers once, as their objects come to life. Line breaks and translations
 * go through fixLineBreaks, so authored and translated texts follow the same markers. Translation
 * and hiding act in onCreate, the rest on start; a component that is not there is simply passed
 * over.
 */
#include "battle/scene_utils/text_fixups.h"

#include <utility>

#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/render/components.h"
#include "platform/ui/widgets.h"

namespace game {

namespace {

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search goes on behind the inserted text, so a replacement that contains `from` is not
    // replaced again. `from` must not be empty: it would match at every step and the loop would
    // not end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

constexpr int kTopDrawingOrder = 600;

}  // namespace

std::string fixLineBreaks(std::string text) {
    replaceAll(text, "\\n", "\n");
    replaceAll(text, "*", "\n");
    return text;
}

void newLineText::onStart() {
    if (auto* label = object().get<platform::Text>()) label->text = fixLineBreaks(label->text);
    engine().destroy(*this);
}

translateLanguages::translateLanguages(Texts texts)
    : rus(std::move(texts.rus)),
      Oman(std::move(texts.Oman)),
      France(std::move(texts.France)),
      Vietnam(std::move(texts.Vietnam)),
      Brazil(std::move(texts.Brazil)),
      canvass(texts.canvass) {}

std::string translateLanguages::textFor(const std::string& language) const {
    if (language == "Russian") return rus;
    if (language == "Arabic") return Oman;
    if (language == "French") return France;
    if (language == "Vietnamese") return Vietnam;
    if (language == "Portuguese") return Brazil;
    return {};
}

void translateLanguages::onCreate() {
    const auto* device = engine().service<platform::Device>();
    if (!device) return;
    const std::string picked = textFor(device->systemLanguage());
    // A language textFor does not list, or one whose text was left empty, keeps the authored text.
    if (picked.empty()) return;
    // Only the kind of component canvass names is looked for; the other kind is left alone even if
    // present.
    if (canvass) {
        if (auto* label = object().get<platform::Text>()) label->text = fixLineBreaks(picked);
    } else if (auto* mesh = object().get<platform::TextMesh>()) {
        mesh->text = fixLineBreaks(picked);
    }
}

void OnTextLayer::onStart() {
    if (Order == 0) Order = kTopDrawingOrder;
    if (auto* renderer = object().get<platform::MeshRenderer>()) renderer->sortingOrder = Order;
}

void removeRender::onCreate() {
    if (auto* renderer = object().get<platform::MeshRenderer>()) {
        renderer->setEnabled(false);
        // Stays false when no renderer was found, which is what makes onStart try once more.
        done_ = true;
    }
}

// A template that attached the renderer after this behaviour still gets it hidden.
void removeRender::onStart() {
    if (!done_) onCreate();
    done_ = true;
}

}  // namespace game
