#pragma once
// Lays out the user interface for one window size: every active object under
// an enabled Canvas gets a rectangle in window pixels. Canvases draw in
// order of their sorting order (then the order they were made); inside a
// canvas, parents before children and children in order, so later widgets
// lie on top. Objects without a UiRect take their parent's rectangle.
//
// The canvas scale follows the reference resolution: width / 1920 at match 0,
// height / 1080 at match 1, the logarithmic blend between.
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/on_screen_joystick.h"
#include "platform/ui/joystick_area.h"
#include "platform/ui/widgets.h"

namespace platform {

float canvasScaleFor(float width, float height, float matchWidthOrHeight);

struct UiNode {
    SceneObject* object = nullptr;
    ScreenRect rect;   // window pixels, top-left corner, y down
    Vec2 scale{1, 1};  // window pixels per reference pixel here (canvas and local scales)
    Image* image = nullptr;
    Text* text = nullptr;
    Button* button = nullptr;
    InputField* field = nullptr;
    JoystickArea* joystick = nullptr;

    bool catchesPointer() const { return (image && image->raycastTarget) || button || field || joystick; }
};

class UiLayout {
public:
    const std::vector<UiNode>& nodes() const { return nodes_; }
    float width() const { return width_; }
    float height() const { return height_; }
    // The topmost node under `p` that catches the pointer, or null.
    const UiNode* hit(Vec2 p) const;
    // The node laid out for `object`, or null.
    const UiNode* find(const SceneObject* object) const;
    bool hasJoystickArea() const;

private:
    friend UiLayout layoutUi(const Engine& engine, float width, float height);
    std::vector<UiNode> nodes_;
    float width_ = 0, height_ = 0;
};

UiLayout layoutUi(const Engine& engine, float width, float height);

// The colour a button's picture is drawn with: dimmed when it cannot be
// pressed, darker while held, a touch lighter under the mouse.
Color buttonTint(const Button& button, bool pressed, bool hovered);

}  // namespace platform
