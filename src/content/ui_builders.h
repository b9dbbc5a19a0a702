#pragma once
// Small builders for the on-screen interface, shared by every screen so that
// labels and buttons look alike across the match, the hangar and the results.
#include "platform/core/color.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace game {

// The root "Canvas", stretched over the screen.
platform::SceneObject& buildCanvas(platform::Engine& engine);

// An object with a UiRect pinned at `anchor` of its parent (the pivot is the
// same point, so the offset runs inward from that edge or corner).
platform::SceneObject& widgetObject(platform::Engine& engine, const char* name, platform::SceneObject* parent,
                                    platform::Vec2 anchor, platform::Vec2 offset, platform::Vec2 size);

// Bold text with a dark outline, readable over the sea.
platform::Text& addText(platform::SceneObject& o, const char* text, float fontSize,
                        platform::TextAlign align = platform::TextAlign::Center);

// A dark rounded panel that texts and buttons sit on.
platform::SceneObject& panelObject(platform::Engine& engine, const char* name, platform::SceneObject* parent,
                                   platform::Vec2 anchor, platform::Vec2 offset, platform::Vec2 size);

// A rounded button with a centred label on a child named "Text". The
// caller adds the handlers.
platform::SceneObject& labelledButton(platform::Engine& engine, const char* name, platform::SceneObject& parent,
                                      platform::Vec2 anchor, platform::Vec2 offset, platform::Vec2 size,
                                      platform::Color color, const char* label, float fontSize);

}  // namespace game
