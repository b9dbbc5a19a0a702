/*
 * Turns the object tree into a flat list of nodes with window rectangles. layoutUi() gathers the
 * outermost canvases, sorts them, and has the builder walk each one depth first, passing down a
 * Frame that childFrame() works out for each child. Frames count y up from the bottom and nodes
 * count it down from the top; the flip happens once, in visit(). The list's order is the drawing
 * order, and hit() relies on it.
 */
#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A node's frame: window pixels (y up from the bottom) of its rect's lower
// left corner, pixels per local unit, and its size in local units.
struct Frame {
    Vec2 origin;
    Vec2 scale;
    Vec2 size;
    bool tallCanvas = false;  // the canvas is taller than wide: UiRect::tall placements apply
};

template <class T>
T* enabledOn(const SceneObject& o) {
    T* t = o.get<T>();
    return t && t->enabled() ? t : nullptr;
}

Frame childFrame(const Frame& parent, const SceneObject& o, const UiRect* r) {
    if (!r || !r->enabled()) return parent;
    const Vec3 lp = o.localPosition(), ls = o.localScale();
    if (r->stretch) {
        const Vec2 shift{lp.x * parent.scale.x, lp.y * parent.scale.y};
        return {parent.origin + shift, parent.scale, parent.size, parent.tallCanvas};
    }
    const bool tall = r->tall && parent.tallCanvas;
    const Vec2 anchor = tall ? r->tall->anchor : r->anchor, pivot = tall ? r->tall->pivot : r->pivot;
    const Vec2 offset = tall ? r->tall->offset : r->offset, size = tall ? r->tall->size : r->size;
    const Vec2 anchorAt{anchor.x * parent.size.x, anchor.y * parent.size.y};
    const Vec2 pivotAt = anchorAt + offset + Vec2{lp.x, lp.y};
    // Local scale enters here so that the pivot stays put as the widget grows. In a parent of
    // 1920x1080 units at scale 0.5, a centred 200x100 rect at local scale 1 starts at (860, 490)
    // units, which is (430, 245) window pixels from the parent's origin.
    const Vec2 min{pivotAt.x - pivot.x * size.x * ls.x, pivotAt.y - pivot.y * size.y * ls.y};
    return {parent.origin + Vec2{min.x * parent.scale.x, min.y * parent.scale.y},
            {parent.scale.x * ls.x, parent.scale.y * ls.y},
            size,
            parent.tallCanvas};
}

// A nested canvas is already visited as part of the outer one; gathering it too would put its
// nodes in the list twice.
bool underAnotherCanvas(const SceneObject& o) {
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        if (enabledOn<Canvas>(*p)) return true;
    return false;
}

}  // namespace

// Blending the logarithms multiplies the two ratios by weight: 960x1080 at match 0.5 gives 2^-0.5,
// about 0.71. The floor of one pixel keeps the logarithm finite for an empty window.
float canvasScaleFor(float width, float height, float match) {
    const float m = std::clamp(match, 0.0f, 1.0f);
    const float w = std::log2(std::max(width, 1.0f) / kReferenceResolution.x);
    const float h = std::log2(std::max(height, 1.0f) / kReferenceResolution.y);
    return std::exp2(w + (h - w) * m);
}

class UiLayoutBuilder {
public:
    UiLayoutBuilder(std::vector<UiNode>& nodes, float height) : nodes_(nodes), height_(height) {}

    void visit(SceneObject& o, const Frame& f) {
        UiNode n;
        n.object = &o;
        const float w = f.size.x * f.scale.x, h = f.size.y * f.scale.y;
        n.rect = {f.origin.x, height_ - (f.origin.y + h), w, h};
        n.scale = f.scale;
        n.image = enabledOn<Image>(o);
        n.text = enabledOn<Text>(o);
        n.button = enabledOn<Button>(o);
        n.field = enabledOn<InputField>(o);
        n.joystick = enabledOn<JoystickArea>(o);
        nodes_.push_back(n);
        for (SceneObject* c : o.children()) {
            // Skipping a child drops its whole subtree, so widgets in a hidden panel can be
            // neither hit nor found.
            if (!c->activeSelf() || c->destroyQueued()) continue;
            visit(*c, childFrame(f, *c, enabledOn<UiRect>(*c)));
        }
    }

private:
    std::vector<UiNode>& nodes_;
    float height_;
};

UiLayout layoutUi(const Engine& engine, float width, float height) {
    UiLayout out;
    out.width_ = width;
    out.height_ = height;
    std::vector<Canvas*> canvases;
    engine.forEachBehaviour([&](Behaviour& b) {
        auto* c = dynamic_cast<Canvas*>(&b);
        if (c && c->isActiveAndEnabled() && !c->object().destroyQueued() && !underAnotherCanvas(c->object()))
            canvases.push_back(c);
    });
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    UiLayoutBuilder builder(out.nodes_, height);
    for (Canvas* c : canvases) {
        const float s = canvasScaleFor(width, height, c->matchWidthOrHeight);
        // Dividing by the scale gives the canvas its size in reference pixels, so size times scale
        // comes back to the window: at 960x540 the scale is 0.5 and the size 1920x1080.
        builder.visit(c->object(), {{0, 0}, {s, s}, {width / s, height / s}, height > width});
    }
    return out;
}

const UiNode* UiLayout::hit(Vec2 p) const {
    // Backwards, because later nodes lie on top. The result points into nodes_, so it must not
    // outlive this layout.
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it)
        if (it->catchesPointer() && it->rect.contains(p)) return &*it;
    return nullptr;
}

const UiNode* UiLayout::find(const SceneObject* object) const {
    for (const UiNode& n : nodes_)
        if (n.object == object) return &n;
    return nullptr;
}

bool UiLayout::hasJoystickArea() const {
    return std::any_of(nodes_.begin(), nodes_.end(), [](const UiNode& n) { return n.joystick != nullptr; });
}

Color buttonTint(const Button& b, bool pressed, bool hovered) {
    if (!b.interactable) return {0.62f, 0.62f, 0.62f, 0.6f};
    if (pressed) return {0.78f, 0.78f, 0.78f, 1};
    if (hovered) return {1.06f, 1.06f, 1.06f, 1};
    return {1, 1, 1, 1};
}

}  // namespace platform
