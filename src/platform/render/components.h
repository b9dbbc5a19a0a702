#pragma once
// What the game sets on scene objects for them to be drawn. These carry data
// only; the window back-end draws them, and headless runs simply keep them.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/color.h"
#include "platform/core/math.h"

namespace platform {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Color color;
};

// Triangles with per-vertex colour; flat-shaded meshes repeat vertices per face.
struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<unsigned> indices;
    Vec3 boundsCenter{};
    float boundsRadius = 0;  // for frustum tests
    void computeBounds();
};
using MeshPtr = std::shared_ptr<const Mesh>;

struct Material {
    Color tint{1, 1, 1, 1};
    bool transparent = false;
    bool unlit = false;
    bool water = false;  // the animated water surface; "_WaveHeight" scales its waves (1 by default)
    std::map<std::string, float, std::less<>> floats;  // "_Metallic", "_Glossiness", ...
    float getFloat(std::string_view name, float fallback = 0) const;
    void setFloat(std::string_view name, float value) { floats[std::string(name)] = value; }
};

// Transparent things at this sorting order or above are overlays (status
// bars, their texts): drawn last and never hidden by the world in front of
// them, so a tall model cannot cover the bar floating above it.
inline constexpr int kOverlaySortingOrder = 20;

class MeshRenderer : public Behaviour {
public:
    // Mutable so that a reader drawing the renderer can build a deferred mesh.
    mutable MeshPtr mesh;
    // A mesh that is costly to build and needed only to be seen (a large
    // landscape piece's) may be left to this instead: drawing and the visibility
    // pass build it the first time they need it, so a run with no window
    // never builds it.
    mutable std::function<MeshPtr()> buildMesh;
    Material material;
    int sortingOrder = 0;
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }  // kept by the visibility pass

    bool hasMesh() const { return mesh || buildMesh; }
    // The mesh, built now if it was left to buildMesh.
    const MeshPtr& drawnMesh() const {
        if (!mesh && buildMesh) mesh = std::exchange(buildMesh, nullptr)();
        return mesh;
    }

private:
    bool visible_ = false;
};

// A camera-facing (or flat) coloured quad, optionally with a named picture.
class SpriteRenderer : public Behaviour {
public:
    std::string sprite;  // picture name; empty is a plain quad
    Color color{1, 1, 1, 1};
    Vec2 size{1, 1};         // tiled size in world units
    Vec2 pivot{0.5f, 0.5f};  // 0..1 across the quad; (0, 0.5) grows a bar from its left end
    bool tiled = false;      // repeats the picture once per world unit instead of stretching it
    bool faceCamera = true;  // otherwise the quad lies in the object's own x/y plane
    int sortingOrder = 0;
};

// Text drawn in the world (status bars, captions). When the object also
// carries a MeshRenderer without a mesh, that renderer's switch and sorting
// order govern the text, as for any other renderer.
class TextMesh : public Behaviour {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    float characterSize = 1;  // world units per line
    int sortingOrder = 0;
    Vec2 pivot{0.5f, 0.5f};
    bool faceCamera = true;  // otherwise the text lies in the object's own x/y plane
    bool bold = false;
    float outline = 0;  // outline width as a fraction of the line height
    Color outlineColor{0, 0, 0, 1};
};

// The scene's sun: light travels along the object's forward axis. Without
// one the renderer lights the scene from high up, slightly from the side.
class DirectionalLight : public Behaviour {
public:
    Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1;
    Color ambient{0.45f, 0.5f, 0.6f, 1};
};

class Camera : public Behaviour {
public:
    float fieldOfView = 60;  // vertical, degrees
    // A window narrower than this (width / height) widens the field of view
    // so that it still sees as much across; 0 keeps the vertical one always.
    float minAspect = 0;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    float nearPlane = 0.3f;
    float farPlane = 1000;
    Color background{0.35f, 0.6f, 0.8f, 1};
    Color fog{0.6f, 0.75f, 0.85f, 1};
    float fogStart = 60, fogEnd = 260;
    // The first enabled camera on an object tagged "MainCamera".
    static Camera* main(const Engine& engine);
};

// A pose an animator bool blends in while it is on: the object (and what
// hangs below it) is drawn moved by `offset` and turned by `eulerDegrees`,
// reached linearly over `seconds` after `delay`. Drawing only: the object's
// own transform is untouched.
struct AnimatorPose {
    Vec3 offset{};
    Vec3 eulerDegrees{};
    float seconds = 1;
    float delay = 0;
};

// Bool parameters that drive authored animations (a "death" pose that tips a model over, say).
class Animator : public Behaviour {
public:
    std::map<std::string, AnimatorPose, std::less<>> poses;  // authored per bool name

    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    // Seconds since the bool last turned on (0 while off); the renderer
    // animates from it. Worked out from the clock when asked, so an animator
    // costs the frame loop nothing.
    float secondsOn(const std::string& name) const;

private:
    struct State {
        bool on = false;
        double since = 0;  // game time it turned on
    };
    std::map<std::string, State, std::less<>> bools_;
};

// A burst of particles (splashes, flashes, sparks, smoke).
class ParticleBurst : public Behaviour {
public:
    Color color{1, 1, 1, 1};
    int count = 12;
    float speed = 4, lifetime = 1, size = 0.4f, gravity = 6;
    Vec3 direction{0, 1, 0};   // main direction of the burst, in the object's space
    float spreadDegrees = 60;  // half-angle of the cone the particles leave in
    unsigned seed = 0;         // varies the pattern between bursts
    // Seconds of game time since the burst's first frame, that frame included.
    float age() const;
    void onStart() override;

private:
    // Read off the clock rather than counted up every frame: a splash needs
    // no frame call of its own just to grow older.
    double born_ = 0;
    bool started_ = false;
};

}  // namespace platform
