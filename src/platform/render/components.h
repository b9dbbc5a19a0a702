#pragma once
// What the game sets on scene objects for them to be drawn. These carry data
// only; the window back-end draws them, and headless runs simply keep them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/render/color.h"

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
    std::map<std::string, float, std::less<>> floats;  // "_Metallic", "_Glossiness", ...
    float getFloat(std::string_view name, float fallback = 0) const;
    void setFloat(std::string_view name, float value) { floats[std::string(name)] = value; }
};

class MeshRenderer : public Behaviour {
public:
    MeshPtr mesh;
    Material material;
    int sortingOrder = 0;
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }  // kept by the visibility pass

private:
    bool visible_ = false;
};

// A camera-facing (or flat) coloured quad, optionally with a named picture.
class SpriteRenderer : public Behaviour {
public:
    std::string sprite;      // picture name; empty is a plain quad
    Color color{1, 1, 1, 1};
    Vec2 size{1, 1};         // tiled size in world units
    bool faceCamera = true;
    int sortingOrder = 0;
};

// Text drawn in the world (status bars, captions).
class TextMesh : public Behaviour {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    float characterSize = 1;  // world units per line
    int sortingOrder = 0;
};

class Camera : public Behaviour {
public:
    float fieldOfView = 60;  // vertical, degrees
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

// Bool parameters that drive authored animations ("death" heels and sinks a hull).
class Animator : public Behaviour {
public:
    void setBool(const std::string& name, bool value) { bools_[name] = value; }
    bool getBool(const std::string& name) const;
    // Seconds since each bool last turned on; the renderer animates from it.
    void onFrame() override;
    float secondsOn(const std::string& name) const;

private:
    std::map<std::string, bool> bools_;
    std::map<std::string, float> since_;
};

// A burst of particles (splash, muzzle flash, impact, pickup, sinking).
class ParticleBurst : public Behaviour {
public:
    Color color{1, 1, 1, 1};
    int count = 12;
    float speed = 4, lifetime = 1, size = 0.4f, gravity = 6;
    float age() const { return age_; }
    void onFrame() override;

private:
    float age_ = 0;
};

}  // namespace platform
