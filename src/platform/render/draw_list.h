#pragma once
// One frame of the 3D world as plain data: the view, the light and fog, and
// what to draw in which pass. Gathering is pure math over the scene, so it
// is tested headless; the GL back-end only walks the lists.
//
// Passes: opaque meshes (batched by mesh), the water, then the transparent
// pass back to front, ordered first by sorting order (higher later, so on
// top), then by distance, then by the order objects were met.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/components.h"
#include "platform/render/view.h"

namespace platform {

struct MeshDraw {
    MeshPtr mesh;
    Mat4 model;
    Color tint;
    float metallic = 0, glossiness = 0;
    float waves = 1;  // the water's wave height factor ("_WaveHeight")
    bool unlit = false;
    int sortingOrder = 0;
    float depth = 0;  // along the view axis
};

enum class QuadKind { Sprite, Text, Particle };

// A flat quad: the pivot sits at `center`; `axisX` and `axisY` span the full
// width and height. For text, axisY spans one line and axisX one line height
// along the baseline: the back-end widens it to the rendered text's shape.
struct QuadDraw {
    QuadKind kind = QuadKind::Sprite;
    Vec3 center, axisX, axisY;
    Vec2 pivot{0.5f, 0.5f};
    Color color;
    std::string picture;  // sprites and particles; empty is a plain quad
    Vec2 uvRepeat{1, 1};  // tiled sprites repeat per world unit
    std::string text;     // text only
    bool bold = false;
    float outline = 0;  // fraction of the line height
    Color outlineColor{0, 0, 0, 1};
    int sortingOrder = 0;
    float depth = 0;
};

struct TransparentItem {
    bool quad = false;
    std::size_t index = 0;  // into transparentMeshes or quads
};

struct DrawList {
    bool hasCamera = false;
    View view;
    Color background{0.35f, 0.6f, 0.8f, 1};
    Color fog{0.6f, 0.75f, 0.85f, 1};
    float fogStart = 60, fogEnd = 260;
    Vec3 lightDirection{0.3f, -0.85f, 0.42f};  // the way light travels
    Color lightColor{1, 0.96f, 0.88f, 1};
    Color ambient{0.45f, 0.5f, 0.6f, 1};
    float time = 0;  // seconds, for the waves

    std::vector<MeshDraw> opaque;  // sorted by mesh, so equal meshes sit together
    std::vector<MeshDraw> water;
    std::vector<MeshDraw> transparentMeshes;
    std::vector<QuadDraw> quads;
    std::vector<TransparentItem> transparent;  // drawing order of the transparent pass
};

// Gathers the scene as seen by the viewing camera in a width x height view.
DrawList gatherDrawList(const Engine& engine, int width, int height);

// The world matrix an object is drawn with: its own, bent by the poses of
// animators on it and above it.
Mat4 drawnWorldMatrix(const SceneObject& object);
// The pose matrix an animator blends in now (identity when no pose is on).
Mat4 animatorPose(const Animator& animator);

// Where particle `index` of a burst is and how it looks at the burst's age;
// false once that particle has faded out.
struct Particle {
    Vec3 position;
    float size = 0;
    float alpha = 0;
};
bool burstParticle(const ParticleBurst& burst, const Mat4& world, int index, Particle& out);

}  // namespace platform
