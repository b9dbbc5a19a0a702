#pragma once
// Draws a gathered DrawList with OpenGL 3.3: opaque meshes instanced (every
// object sharing a mesh is one draw call), the animated water, then the
// transparent pass in its order, with neighbouring quads that share a
// texture merged into one call. Sprites, particles and 3D text are quads.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_resources.h"

namespace platform {

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    int quads = 0;
    long long triangles = 0;
};

class GlWorldRenderer {
public:
    GlWorldRenderer() = default;
    ~GlWorldRenderer();
    GlWorldRenderer(const GlWorldRenderer&) = delete;
    GlWorldRenderer& operator=(const GlWorldRenderer&) = delete;

    bool init(std::string& error);
    // Draws into the bound frame buffer, already cleared to the background.
    void draw(const DrawList& list, const PictureLibrary* pictures, TextRasterizer* fonts, std::uint64_t frame,
              float pixelsPerLine);
    void sweep(std::uint64_t frame);
    const RenderStats& stats() const { return stats_; }
    GlTextureCache& textures() { return *textures_; }

private:
    struct QuadVertex {
        float x, y, z, u, v, r, g, b, a;
    };
    void setCommonUniforms(GlProgram& p, const DrawList& list);
    void drawMeshes(GlProgram& p, const std::vector<MeshDraw>& draws, bool water, std::uint64_t frame);
    void drawInstances(const MeshPtr& mesh, std::uint64_t frame);
    void appendQuad(const QuadDraw& q, float width, float height, Vec2 uvMax);
    void flushQuads(GLuint texture);
    void drawTransparent(const DrawList& list, const PictureLibrary* pictures, TextRasterizer* fonts,
                         std::uint64_t frame, float pixelsPerLine);

    GlProgram world_, water_, quad_;
    GLuint instanceBuffer_ = 0;
    GLuint quadVao_ = 0, quadBuffer_ = 0;
    std::unique_ptr<GlMeshCache> meshes_;
    std::unique_ptr<GlTextureCache> textures_;
    std::vector<Instance> instances_;
    std::vector<QuadVertex> quadVertices_;
    RenderStats stats_;
};

}  // namespace platform
