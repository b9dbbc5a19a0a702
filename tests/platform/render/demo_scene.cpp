/*
 * Builds a fixed, still scene in an engine that the caller provides, and hands back pointers to
 * the hero ship and the camera. Small helpers create an object, add one component and return a
 * reference, so the caller can go on setting fields. Ships, islands and the palms on them are each
 * merged from simple solids into one mesh, while shells and barrels share a mesh among several
 * objects. The hero has to be built before the range marker and the camera, which are placed from
 * its position. The interface is added last and depends on nothing else in the scene.
 */
#include "platform/render/demo_scene.h"

#include "platform/input/input.h"
#include "platform/render/components.h"
#include "platform/render/mesh_builders.h"
#include "platform/ui/joystick_area.h"
#include "platform/ui/widgets.h"

namespace render_test {

using namespace platform;

namespace {

// Returns the new renderer so that a caller can set what the arguments don't cover, as the sea
// does with water and the range marker with unlit.
MeshRenderer& drawn(SceneObject& o, MeshPtr mesh, float gloss = 0, bool transparent = false,
                    Color tint = {1, 1, 1, 1}) {
    auto& r = o.add<MeshRenderer>();
    r.mesh = std::move(mesh);
    r.material.setFloat("_Glossiness", gloss);
    r.material.transparent = transparent;
    r.material.tint = tint;
    return r;
}

// The position is relative to the parent, so the parent's own place, turn and scale come on top of
// it.
SceneObject& child(Engine& e, SceneObject& parent, const char* name, Vec3 local) {
    SceneObject& o = e.createObject(name, &parent);
    o.setLocalPosition(local);
    return o;
}

// The bar is not a child of the ship: it copies the ship's position once, 7 up, and does not take
// on its heading. The ship must be in place before this call, and moving it later leaves the bar
// behind.
void statusBar(Engine& e, SceneObject& ship, const char* name, float hp) {
    SceneObject& bar = e.createObject(std::string("bar ") + name);
    bar.setPosition(ship.position() + Vec3{0, 7, 0});
    // With the pivot on the left edge, the back runs from -2.1 to 2.1 and a full bar from -2.0 to
    // 2.0, which leaves a rim of 0.1 at either end.
    SceneObject& back = child(e, bar, "back", {-2.1f, 0, 0});
    auto& bs = back.add<SpriteRenderer>();
    bs.size = {4.2f, 0.7f};
    bs.pivot = {0, 0.5f};
    bs.color = {0.1f, 0.12f, 0.16f, 0.85f};
    bs.sortingOrder = 10;
    SceneObject& fill = child(e, bar, "hp", {-2.0f, 0, 0});
    // Scaling about the left pivot shortens the bar from the right: at 0.45 it is 1.8 wide and
    // runs from -2.0 to -0.2. The value is not clamped, so hp should lie between 0 and 1.
    fill.setLocalScale({hp, 1, 1});
    auto& fs = fill.add<SpriteRenderer>();
    fs.size = {4.0f, 0.5f};
    fs.pivot = {0, 0.5f};
    // Exactly half already counts as low: the test is strictly above 0.5.
    fs.color = hp > 0.5f ? Color{0.3f, 0.9f, 0.35f, 1} : Color{1, 0.8f, 0, 1};
    // One above the back, so the fill is drawn over it although both lie at the same depth; the
    // label's 600 puts it over both.
    fs.sortingOrder = 11;
    SceneObject& label = child(e, bar, "name", {0, 1.3f, 0});
    auto& t = label.add<TextMesh>();
    t.text = name;
    t.characterSize = 1.3f;
    t.outline = 0.08f;
    t.sortingOrder = 600;
}

// Everything is merged into a single mesh in the ship's own space, with the colours built in. A
// ship is therefore one draw, but another pair of colours needs another mesh.
Mesh shipMesh(Color hullColour, Color sailColour) {
    // A long box half under water with a pointed bow, from the generic builders.
    Mesh m = boxMesh({3.2f, 1.8f, 7}, hullColour);
    appendMesh(m, coneMesh(1.6f, 2, 4, hullColour), Mat4::trs({0, 0, 3.5f}, Quat::euler(90, 45, 0), {1, 1, 0.56f}));
    const Color mast{0.38f, 0.26f, 0.16f, 1};
    // Each pass adds one mast with its sail and yard, both set slightly ahead of the mast so that
    // they don't run through its middle.
    for (float z : {-1.6f, 1.4f}) {
        appendMesh(m, cylinderMesh(0.14f, 6.5f, 6, mast), Mat4::trs({0, 0.8f, z}, Quat::identity(), {1, 1, 1}));
        appendMesh(m, clothMesh(4.2f, 3.6f, 0.7f, 4, sailColour),
                   Mat4::trs({0, 2.4f, z + 0.15f}, Quat::identity(), {1, 1, 1}));
        appendMesh(m, boxMesh({4.6f, 0.14f, 0.14f}, mast), Mat4::trs({0, 6.0f, z + 0.1f}, Quat::identity(), {1, 1, 1}));
    }
    // The height is the mast's foot plus its length, 0.8 + 6.5 = 7.3, and z is that of the forward
    // mast. Change the masts and this has to follow.
    appendMesh(m, coneMesh(0.5f, 0.9f, 6, {0.85f, 0.2f, 0.2f, 1}),
               Mat4::trs({0, 7.3f, 1.4f}, Quat::identity(), {1, 1, 1}));
    // Three barrels a side. A positive roll carries the top of a cylinder towards -x, so the side
    // at x = 1.5 needs -90 and the other 90 for both rows to point outward.
    for (float x : {-1.5f, 1.5f})
        for (float z : {-2.5f, -0.5f, 1.5f})
            appendMesh(m, cylinderMesh(0.22f, 0.9f, 6, {0.18f, 0.18f, 0.2f, 1}),
                       Mat4::trs({x, 1.0f, z}, Quat::euler(0, 0, x > 0 ? -90.0f : 90.0f), {1, 1, 1}));
    return m;
}

void userInterface(Engine& e) {
    SceneObject& canvas = e.createObject("Canvas");
    canvas.add<Canvas>();
    // Anchor is a point of the parent and pivot a point of the widget, both as fractions from the
    // lower left; offset is the step between them. The object is returned so that images, texts or
    // buttons can be added to it.
    auto rect = [&](SceneObject& parent, const char* name, Vec2 anchor, Vec2 pivot, Vec2 offset,
                    Vec2 size) -> SceneObject& {
        SceneObject& o = e.createObject(name, &parent);
        auto& r = o.add<UiRect>();
        r.anchor = anchor;
        r.pivot = pivot;
        r.offset = offset;
        r.size = size;
        return o;
    };
    SceneObject& top = rect(canvas, "topBar", {0.5f, 1}, {0.5f, 1}, {0, -20}, {760, 90});
    auto& topImage = top.add<Image>();
    topImage.color = {0.08f, 0.12f, 0.2f, 0.72f};
    topImage.cornerRadius = 26;
    // The two texts are centred on the quarter points of the 760 wide bar. Each is 360 wide, so
    // they cover 10 to 370 and 390 to 750 and do not meet.
    SceneObject& ships = rect(top, "numerPlayers", {0.25f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {360, 80});
    auto& st = ships.add<Text>();
    st.text = "Ships: 7";
    st.fontSize = 44;
    st.bold = true;
    SceneObject& gold = rect(top, "gold", {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {360, 80});
    auto& gt = gold.add<Text>();
    gt.text = "Kills: 2";
    gt.fontSize = 44;
    gt.bold = true;
    gt.color = {1, 0.85f, 0.3f, 1};

    // The top bar ends 20 + 90 = 110 below the edge, so -126 leaves a gap of 16 under it.
    SceneObject& expBack = rect(canvas, "expBack", {0.5f, 1}, {0.5f, 1}, {0, -126}, {600, 26});
    auto& eb = expBack.add<Image>();
    eb.color = {0, 0, 0, 0.45f};
    eb.cornerRadius = 13;
    // Four smaller on each side than its back, which leaves an even rim. Both corner radii are
    // half the height, 13 of 26 and 9 of 18, so the ends are round.
    SceneObject& exp = rect(expBack, "levelProgress", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {592, 18});
    auto& ei = exp.add<Image>();
    ei.color = {0.45f, 0.85f, 1, 1};
    ei.fill = FillMethod::Horizontal;
    ei.fillAmount = 0.62f;
    ei.cornerRadius = 9;

    SceneObject& fire = rect(canvas, "ButtonFire", {1, 0}, {1, 0}, {-70, 70}, {220, 220});
    auto& fi = fire.add<Image>();
    fi.sprite = "circle";
    fi.color = {0.92f, 0.3f, 0.22f, 0.95f};
    fire.add<Button>();
    // The ring is 236 across against the button's 220, so it stands out by 8 all round.
    SceneObject& reload = rect(fire, "reload", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {236, 236});
    auto& ri = reload.add<Image>();
    ri.sprite = "ring";
    ri.color = {1, 1, 1, 0.9f};
    ri.fill = FillMethod::Radial;
    ri.fillAmount = 0.7f;
    // The ring lies over the button; left as a target it would catch the press meant for the
    // button underneath.
    ri.raycastTarget = false;
    SceneObject& fireLabel = rect(fire, "label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {220, 80});
    auto& fl = fireLabel.add<Text>();
    fl.text = "FIRE";
    fl.fontSize = 48;
    fl.bold = true;
    fl.outline = 3;
    fl.outlineColor = {0.4f, 0.05f, 0.02f, 1};

    // The fire button covers 70 to 290 from the right edge, so a right edge at 320 leaves 30
    // between the two.
    SceneObject& autoButton = rect(canvas, "ButtonAuto", {1, 0}, {1, 0}, {-320, 80}, {180, 84});
    auto& ai = autoButton.add<Image>();
    ai.color = {0.2f, 0.6f, 0.35f, 0.95f};
    ai.cornerRadius = 24;
    // Switched off on purpose, so that the picture also shows the look of a disabled button.
    autoButton.add<Button>().interactable = false;
    SceneObject& autoLabel = rect(autoButton, "label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {180, 84});
    auto& al = autoLabel.add<Text>();
    al.text = "AUTO";
    al.fontSize = 38;
    al.bold = true;

    SceneObject& names = rect(canvas, "names", {0, 1}, {0, 1}, {30, -30}, {520, 190});
    auto& ni = names.add<Image>();
    ni.color = {1, 1, 1, 0.16f};
    ni.cornerRadius = 18;
    SceneObject& list = rect(names, "list", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 180});
    auto& lt = list.add<Text>();
    // One text mixes Latin, Cyrillic, Greek, Arabic and Chinese characters over two lines, so it
    // needs glyphs for several scripts and a run that reads right to left.
    lt.text = "Kraken  Жнец  Κόμπρα\nصقر  海賊王  해적";
    lt.fontSize = 40;
    lt.align = TextAlign::Left;
    lt.outline = 2;

    SceneObject& stick = rect(canvas, "Joystick", {0, 0}, {0, 0}, {0, 0}, {900, 640});
    auto& area = stick.add<JoystickArea>();
    area.showIdle = true;
}

}  // namespace

// The position is set before the status bar is made, because the bar reads it. The name must not
// be null, as its first letter is read below.
SceneObject& buildDemoShip(Engine& e, Vec3 at, float yaw, Color hull, Color sail, const char* name) {
    SceneObject& ship = e.createObject(name);
    ship.setPosition(at);
    ship.setEulerAngles({0, yaw, 0});
    drawn(ship, share(shipMesh(hull, sail)), 0.3f);
    // A name that starts with a capital P gets a full, green bar; others get 0.45, which falls
    // under the half and shows the low colour.
    statusBar(e, ship, name, name[0] == 'P' ? 1.0f : 0.45f);
    return ship;
}

DemoScene buildDemoScene(Engine& e) {
    DemoScene d;
    SceneObject& sun = e.createObject("Sun");
    sun.setEulerAngles({52, -35, 0});
    sun.add<DirectionalLight>();

    SceneObject& sea = e.createObject("Sea");
    auto& water = drawn(sea, share(gridMesh({700, 700}, 140, 140, {0.12f, 0.46f, 0.68f, 1})), 0.6f);
    water.material.water = true;

    const Vec3 islands[] = {{-30, 0, 28}, {34, 0, 40}, {40, 0, -20}};
    // A fixed start keeps the islands the same at each run. Seeds 3, 4 and 5 give radii 9, 12 and
    // 15 and heights 8, 5 and 8.
    std::uint32_t seed = 3;
    for (const Vec3& p : islands) {
        const float radius = 9 + static_cast<float>(seed % 3) * 3;
        const float height = 5 + static_cast<float>(seed % 2) * 3;
        ++seed;
        SceneObject& island = e.createObject("Island");
        island.setPosition(p);
        Mesh hill = coneMesh(radius, height, 12, {0.93f, 0.84f, 0.6f, 1});
        appendMesh(hill, icosphereMesh(radius * 0.45f, 1, {0.42f, 0.7f, 0.33f, 1}),
                   Mat4::trs({0, height * 0.45f, 0}, Quat::identity(), {1, 0.6f, 1}));
        drawn(island, share(std::move(hill)));
        SceneObject& tree = e.createObject("Palm", &island);
        // The palm is the island's child, so this is measured from the island's centre: on a hill
        // 8 high it stands at 4.4, slightly aside from the peak.
        tree.setLocalPosition({1.5f, height * 0.55f, -1});
        Mesh palm = cylinderMesh(0.3f, 3.5f, 5, {0.5f, 0.35f, 0.2f, 1});
        appendMesh(palm, coneMesh(2.2f, 1.6f, 7, {0.25f, 0.6f, 0.25f, 1}),
                   Mat4::trs({0, 3.3f, 0}, Quat::identity(), {1, 1, 1}));
        drawn(tree, share(std::move(palm)));
    }

    // The pointer refers to an object that lives in the engine, so the returned scene must not be
    // used after the engine is gone.
    d.hero = &buildDemoShip(e, {0, 0, 0}, 20, {0.5f, 0.3f, 0.17f, 1}, {0.97f, 0.95f, 0.88f, 1}, "Player");
    buildDemoShip(e, {-22, 0, 14}, 130, {0.3f, 0.3f, 0.36f, 1}, {0.9f, 0.35f, 0.3f, 1}, "Kraken");
    buildDemoShip(e, {20, 0, 12}, 250, {0.55f, 0.42f, 0.25f, 1}, {0.35f, 0.55f, 0.9f, 1}, "海賊王");

    // Made once, outside the loop, so the six shells point to the same mesh and can be drawn
    // together.
    const MeshPtr ball = share(icosphereMesh(0.35f, 1, {0.12f, 0.12f, 0.14f, 1}));
    for (int i = 0; i < 6; ++i) {
        SceneObject& shell = e.createObject("Shell");
        // The shells form a rising line away from the hero: the first is at {-6, 1.5, 3} and the
        // last at {-19, 2.5, 11.5}, close to the ship at {-22, 0, 14}.
        shell.setPosition({-6.0f - 2.6f * static_cast<float>(i), 1.5f + 0.2f * static_cast<float>(i),
                           3.0f + 1.7f * static_cast<float>(i)});
        drawn(shell, ball, 0.5f).material.setFloat("_Metallic", 0.8f);
    }
    const MeshPtr barrel = share(cylinderMesh(0.7f, 1.5f, 8, {0.7f, 0.45f, 0.2f, 1}));
    const Vec3 barrels[] = {{10, -0.2f, -8}, {-12, -0.2f, -6}, {4, -0.2f, 18}};
    for (const Vec3& p : barrels) {
        SceneObject& b = e.createObject("ExpBarrel");
        b.setPosition(p);
        b.setEulerAngles({0, 0, 90});
        drawn(b, barrel, 0.2f);
    }

    SceneObject& splash = e.createObject("Splash");
    splash.setPosition({-21, 0, 5});
    auto& burst = splash.add<ParticleBurst>();
    burst.color = {0.92f, 0.97f, 1, 0.9f};
    burst.count = 24;
    burst.speed = 7;
    burst.spreadDegrees = 35;
    burst.size = 0.7f;

    SceneObject& zone = e.createObject("Zone");
    drawn(zone, share(cylinderMesh(1, 1, 64, {1, 1, 1, 1}, false)), 0, true, {1, 0.25f, 0.2f, 0.35f});
    // The mesh has radius and height 1, so the scale gives the wall's real size: radius 60 and
    // height 14.
    zone.setLocalScale({60, 14, 60});
    SceneObject& range = e.createObject("attackRange");
    // Lifted by 0.3 so that the flat ring does not lie in the same plane as the sea at height 0.
    range.setPosition(d.hero->position() + Vec3{0, 0.3f, 0});
    drawn(range, share(ringMesh(0.93f, 1, 48, {1, 1, 1, 1})), 0, true, {1, 1, 1, 0.45f}).material.unlit = true;
    // The unit ring becomes a band from 27.9 to 30 around the hero.
    range.setLocalScale({30, 1, 30});

    SceneObject& cam = e.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.setPosition(d.hero->position() + Vec3{0, 78, -51.5f});
    // The pitch fits the offset: 78 up and 51.5 back make an angle of 56.6 degrees, so the hero is
    // in the middle of the view. Change one and the other has to change with it.
    cam.setEulerAngles({56.6f, 0, 0});
    auto& c = cam.add<Camera>();
    c.fieldOfView = 35;
    c.fogStart = 80;
    c.fogEnd = 220;
    c.background = {0.55f, 0.78f, 0.92f, 1};
    c.fog = {0.62f, 0.82f, 0.94f, 1};
    d.camera = &cam;

    userInterface(e);
    return d;
}

}  // namespace render_test
