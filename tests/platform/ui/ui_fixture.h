#pragma once
// A canvas in an engine and a helper to add widgets below it.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/ui/ui_layout.h"

namespace ui_test {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() { canvas = &engine.createObject("Canvas"), canvas->add<platform::Canvas>(); }

    platform::SceneObject& widget(const char* name, platform::Vec2 anchor, platform::Vec2 pivot, platform::Vec2 offset,
                                  platform::Vec2 size, platform::SceneObject* parent = nullptr) {
        platform::SceneObject& o = engine.createObject(name, parent ? parent : canvas);
        auto& r = o.add<platform::UiRect>();
        r.anchor = anchor;
        r.pivot = pivot;
        r.offset = offset;
        r.size = size;
        return o;
    }
    platform::SceneObject& centred(const char* name, platform::Vec2 size, platform::SceneObject* parent = nullptr) {
        return widget(name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size, parent);
    }
    // Half the reference size: every reference pixel is half a window pixel.
    platform::UiLayout layout(float w = 960, float h = 540) { return platform::layoutUi(engine, w, h); }

    platform::Engine engine;
    platform::SceneObject* canvas = nullptr;
};

}  // namespace ui_test
