/*
 * Builds the match's menu in two steps. Registration makes the panel available as a template; the
 * build step then adds a stretched holder with the menu component, a home button wired to it, and
 * one instance of the panel. Registration has to come first, because the build step fetches the
 * template by name.
 */
#include "content/match_exit_ui.h"

#include <string>

#include "content/ui_builders.h"
#include "platform/ui/widgets.h"
#include "results/prefab_canvas.h"

namespace game {
namespace {

using platform::Engine;
using platform::SceneObject;
using platform::Vec2;

// Anchors to the parent's centre with a label size of 48; a button that belongs elsewhere is moved
// afterwards.
SceneObject& button(Engine& engine, const char* name, SceneObject& parent, Vec2 offset, Vec2 size,
                    platform::Color color, const char* label) {
    return labelledButton(engine, name, parent, {0.5f, 0.5f}, offset, size, color, label, 48);
}

// Over the running match: the match is not paused while it is open.
SceneObject& buildMenuPlane(Engine& engine) {
    SceneObject& plane = widgetObject(engine, kMenuPlaneTemplate, nullptr, {0.5f, 0.5f}, {}, {760, 520});
    auto& back = plane.add<platform::Image>();
    back.color = {0.06f, 0.1f, 0.18f, 0.92f};
    back.cornerRadius = 32;
    SceneObject& title = widgetObject(engine, "Title", &plane, {0.5f, 1}, {0, -30}, {700, 90});
    addText(title, "MENU", 60);
    button(engine, "ButtonExit", plane, {0, 0}, {520, 120}, {0.85f, 0.25f, 0.2f, 1}, "LEAVE MATCH");
    button(engine, "ButtonClose", plane, {0, -160}, {520, 120}, {0.25f, 0.55f, 0.85f, 1}, "CONTINUE");
    return plane;
}

}  // namespace

void registerMatchExitTemplates(Engine& engine) { engine.templates().add(kMenuPlaneTemplate, buildMenuPlane); }

void buildMatchExitButtons(Engine& engine, SceneObject& canvas) {
    SceneObject& holder = engine.createObject("PrefabCanvas", &canvas);
    // The holder spans the canvas, so the home button's corner anchor means the canvas corner.
    holder.add<platform::UiRect>().stretch = true;
    auto& menu = holder.add<PrefabCanvas>();

    SceneObject& home = button(engine, "ButtonHome", holder, {}, {120, 120}, {0, 0, 0, 0.45f}, "II");
    auto& rect = *home.get<platform::UiRect>();
    // Overrides the centred placement from the helper. With anchor and pivot both at the top
    // right, the offset leaves 40 units to each edge.
    rect.anchor = rect.pivot = {1, 1};
    rect.offset = {-40, -40};
    home.get<platform::Button>()->addHandler(menu, "ButtonHome");

    // The authored panel: kept inactive, a fresh copy of it shows each time.
    menu.menuPlaneTemplate = engine.templates().get(kMenuPlaneTemplate);
    SceneObject& plane = engine.instantiate(menu.menuPlaneTemplate);
    plane.setParent(&holder, false);
    // The component ends up with both the template and this instance of it.
    menu.MenuPlane = &plane;
}

}  // namespace game
