/*
 * Builds interface objects in layers: widgetObject creates and places a bare rectangle,
 * panelObject and labelledButton call it and then add an image, and labelledButton calls it again
 * together with addText for the caption. The functions return references, so a caller can go on to
 * set fields the parameters do not cover. No state is kept between calls.
 */
#include "content/ui_builders.h"

namespace game {

using platform::Engine;
using platform::SceneObject;
using platform::Vec2;

SceneObject& buildCanvas(Engine& engine) {
    SceneObject& canvas = engine.createObject("Canvas");
    canvas.add<platform::Canvas>();
    canvas.add<platform::UiRect>().stretch = true;
    return canvas;
}

SceneObject& widgetObject(Engine& engine, const char* name, SceneObject* parent, Vec2 anchor, Vec2 offset, Vec2 size) {
    SceneObject& o = engine.createObject(name, parent);
    auto& rect = o.add<platform::UiRect>();
    rect.anchor = anchor;
    // With anchor {1, 1} the widget's own top right corner sits on the parent's, so a negative
    // offset moves it inward.
    rect.pivot = anchor;
    rect.offset = offset;
    rect.size = size;
    return o;
}

platform::Text& addText(SceneObject& o, const char* text, float fontSize, platform::TextAlign align) {
    auto& t = o.add<platform::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.align = align;
    t.bold = true;
    t.outline = 3;
    return t;
}

SceneObject& panelObject(Engine& engine, const char* name, SceneObject* parent, Vec2 anchor, Vec2 offset, Vec2 size) {
    SceneObject& o = widgetObject(engine, name, parent, anchor, offset, size);
    auto& image = o.add<platform::Image>();
    image.color = {0.06f, 0.1f, 0.18f, 0.9f};
    image.cornerRadius = 20;
    return o;
}

SceneObject& labelledButton(Engine& engine, const char* name, SceneObject& parent, Vec2 anchor, Vec2 offset, Vec2 size,
                            platform::Color color, const char* label, float fontSize) {
    SceneObject& o = widgetObject(engine, name, &parent, anchor, offset, size);
    auto& image = o.add<platform::Image>();
    image.color = color;
    image.cornerRadius = 24;
    o.add<platform::Button>();
    // The caption's rectangle is as large as the button and centred on it.
    addText(widgetObject(engine, "Text", &o, {0.5f, 0.5f}, {}, size), label, fontSize);
    return o;
}

}  // namespace game
