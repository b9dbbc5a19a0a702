#include "content/ship_overlays.h"

#include "content/physics_layers.h"

#include <memory>
#include <string>

#include "battle/enemy_arrow.h"
#include "battle/info_bar.h"
#include "platform/render/components.h"

namespace game {
namespace {

using platform::Color;
using platform::Engine;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

// Sizes in world units. The match camera looks down from about 93 units with
// a field of view of 25 degrees: some 17 pixels per unit on a 720-line
// screen, 26 on a 1080-line one. The bar scales itself when the view widens,
// so these hold all match long.
constexpr float kPanelHeight = 5.5f;  // above the ship, in the camera's plane: clears the mast
constexpr float kBarWidth = 6.5f;
constexpr float kBarHeight = 1.1f;
constexpr float kGaugeHeight = 0.45f;
constexpr float kFrameMargin = 0.12f;
constexpr float kNameSize = 1.8f;  // about 30 pixels a line on a 720-line screen
constexpr float kHpTextSize = 1.2f;
constexpr float kIconSize = 1.3f;
constexpr Vec3 kShadowOffset{0.1f, -0.1f, 0.01f};
constexpr Color kShadow{0, 0, 0, 0.75f};
constexpr Color kFrame{0.05f, 0.07f, 0.1f, 0.65f};
// Drawn over the sea and the ships, the texts over their bars.
constexpr int kOrderFrame = 20, kOrderFill = 21, kOrderShadow = 22, kOrderText = 23;

SceneObject& child(Engine& engine, const char* name, SceneObject& parent, Vec3 at) {
    SceneObject& o = engine.createObject(name, &parent);
    o.setLocalPosition(at);
    return o;
}

// The bars' looks are only to be seen: a run with no window leaves them
// out and keeps the bars' state (their objects, scales and numbers).
void sprite(SceneObject& o, const char* picture, Color color, Vec2 size, int order, Vec2 pivot = {0.5f, 0.5f}) {
    if (!o.engine().presenting()) return;
    auto& s = o.add<platform::SpriteRenderer>();
    s.sprite = picture;
    s.color = color;
    s.size = size;
    s.sortingOrder = order;
    s.pivot = pivot;
}

// A bar that shrinks toward its left end as its object's x scale falls.
SceneObject& leftAnchoredBar(Engine& engine, const char* name, SceneObject& parent, float height, Color color) {
    SceneObject& bar = child(engine, name, parent, {-kBarWidth / 2, 0, 0});
    sprite(bar, "", color, {kBarWidth, height}, kOrderFill, {0, 0.5f});
    return bar;
}

// A text and its drop shadow; the shadow is the second reference.
void textPair(Engine& engine, SceneObject& parent, const char* face, const char* shadow, Vec3 at, float size,
              platform::ObjectRef& faceRef, platform::ObjectRef& shadowRef) {
    SceneObject& back = child(engine, shadow, parent, at + kShadowOffset);
    SceneObject& front = child(engine, face, parent, at);
    faceRef = &front;
    shadowRef = &back;
    if (!engine.presenting()) return;
    auto& b = back.add<platform::TextMesh>();
    b.color = kShadow;
    b.characterSize = size;
    b.sortingOrder = kOrderShadow;
    auto& f = front.add<platform::TextMesh>();
    f.characterSize = size;
    f.bold = true;
    f.outline = 0.08f;
    f.sortingOrder = kOrderText;
}

platform::MeshPtr arrowMesh() {
    // A flat chevron on the water, tip along +z, seen from above and below.
    const Color red{1, 0.25f, 0.2f, 0.9f};
    auto mesh = std::make_shared<platform::Mesh>();
    const Vec3 pts[] = {{0, 0, 1.4f}, {-1, 0, -0.7f}, {0, 0, -0.2f}, {1, 0, -0.7f}};
    for (const Vec3& p : pts) mesh->vertices.push_back({p, {0, 1, 0}, red});
    for (const Vec3& p : pts) mesh->vertices.push_back({p, {0, -1, 0}, red});
    mesh->indices = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7};
    mesh->computeBounds();
    return mesh;
}

}  // namespace

SceneObject& buildInfoBar(Engine& engine, SceneObject& ship) {
    SceneObject& root = engine.createObject("InfoBar", &ship);
    // Registers with the ship's controller now; the references follow below.
    auto& bar = root.add<InfoBar>();
    // Its outline for laying out bars of ships close together: from the
    // gauge's bottom to the name's top, as wide as the bar or the name.
    const float gaugeBottom = -(kBarHeight / 2 + kGaugeHeight + 3 * kFrameMargin);
    bar.stackBase = kPanelHeight + gaugeBottom;
    bar.stackHeight = kBarHeight / 2 + kNameSize * 1.15f - gaugeBottom;
    bar.stackWidth = kBarWidth + 2 * kFrameMargin;
    bar.shipLayer = layers::kShip;
    SceneObject& panel = child(engine, "Panel", root, {0, kPanelHeight, 0});

    textPair(engine, panel, "t_name1", "t_name2", {0, kBarHeight / 2 + kNameSize * 0.6f, 0}, kNameSize, bar.t_name1,
             bar.t_name2);

    SceneObject& hpFrame = child(engine, "hpFrame", panel, {});
    sprite(hpFrame, "rounded", kFrame, {kBarWidth + 2 * kFrameMargin, kBarHeight + 2 * kFrameMargin}, kOrderFrame);
    SceneObject& hp = leftAnchoredBar(engine, "hp", panel, kBarHeight, InfoBar::kGreen);
    bar.hp = &hp;
    bar.hpSprite = &hp;
    textPair(engine, panel, "t_hp1", "t_hp2", {}, kHpTextSize, bar.t_hp1, bar.t_hp2);

    // The gauge frame is what a bot's bar hides; a fresh gauge reads full (ready).
    const float gaugeY = -(kBarHeight + kGaugeHeight) / 2 - 2 * kFrameMargin;
    SceneObject& gaugeFrame = child(engine, "atkDelayFrame", panel, {0, gaugeY, 0});
    sprite(gaugeFrame, "rounded", kFrame, {kBarWidth + 2 * kFrameMargin, kGaugeHeight + 2 * kFrameMargin}, kOrderFrame);
    bar.atkDelay = &leftAnchoredBar(engine, "atkDelay", gaugeFrame, kGaugeHeight, {1, 0.92f, 0.55f, 1});

    // Shown by moving it to (0, 0, 0); its picture sits left of the bar.
    SceneObject& slow = child(engine, "slowIco", panel, {0, InfoBar::kHideHeight, 0});
    SceneObject& icon = child(engine, "slowIcon", slow, {-kBarWidth / 2 - kIconSize, 0, 0});
    sprite(icon, "circle", {0.45f, 0.8f, 1, 1}, {kIconSize, kIconSize}, kOrderFill);
    SceneObject& rim = child(engine, "slowIconRim", slow, {-kBarWidth / 2 - kIconSize, 0, 0});
    sprite(rim, "ring", {1, 1, 1, 1}, {kIconSize, kIconSize}, kOrderShadow);
    bar.slowIco = &slow;
    return root;
}

SceneObject& buildEnemyArrow(Engine& engine, SceneObject& ship) {
    SceneObject& pointer = engine.createObject("EnemyArrow", &ship);
    pointer.setLocalPosition({0, InfoBar::kHideHeight, 0});
    pointer.add<EnemyArrow>();
    // Ahead of the bow, so the hull does not cover it.
    SceneObject& look = child(engine, "EnemyArrowMesh", pointer, {0, 0.3f, 7});
    look.setLocalScale({1.3f, 1.3f, 1.3f});
    if (!engine.presenting()) return pointer;
    auto& r = look.add<platform::MeshRenderer>();
    r.mesh = arrowMesh();
    r.material.transparent = true;
    r.material.unlit = true;
    return pointer;
}

}  // namespace game
