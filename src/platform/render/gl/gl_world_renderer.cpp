/*
 * Turns a gathered draw list into OpenGL calls. init builds three programs, the shared buffers and
 * the two caches, and has to succeed before the other methods are used. draw then sets each
 * program's uniforms and sends opaque meshes, water and transparent items in that order. Meshes
 * are staged in instances_ and quads in quadVertices_; both vectors are emptied as soon as they
 * are uploaded and drawn, so pending work must be flushed before the state it relies on changes.
 */
#include "platform/render/gl/gl_world_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

void* offset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }

void setVec3(GLint loc, Vec3 v) { glUniform3f(loc, v.x, v.y, v.z); }
void setColor3(GLint loc, Color c) { glUniform3f(loc, c.r, c.g, c.b); }

Instance instanceOf(const MeshDraw& d, bool water) {
    // Zeroed first, so the padding float of each normal column and any parameter not set below
    // stay 0.
    Instance i{};
    std::memcpy(i.model, d.model.m, sizeof i.model);
    // The inverse transpose of the linear part, up to scale: its cofactors.
    const Vec3 c0{d.model.at(0, 0), d.model.at(1, 0), d.model.at(2, 0)};
    const Vec3 c1{d.model.at(0, 1), d.model.at(1, 1), d.model.at(2, 1)};
    const Vec3 c2{d.model.at(0, 2), d.model.at(1, 2), d.model.at(2, 2)};
    // Working with cofactors avoids dividing by the determinant, which would be zero for a
    // flattened object. A scale of (2, 1, 1) gives the columns (1, 0, 0), (0, 2, 0) and (0, 0, 2),
    // so a normal (1, 1, 0) becomes (1, 2, 0), tilted correctly for the stretched surface.
    const Vec3 n[3] = {cross(c1, c2), cross(c2, c0), cross(c0, c1)};
    for (int k = 0; k < 3; ++k) {
        i.normal[k * 4] = n[k].x;
        i.normal[k * 4 + 1] = n[k].y;
        i.normal[k * 4 + 2] = n[k].z;
    }
    i.tint[0] = d.tint.r;
    i.tint[1] = d.tint.g;
    i.tint[2] = d.tint.b;
    i.tint[3] = d.tint.a;
    // Slot 0 means wave height to the water program and metallic to the world program, so the flag
    // must agree with the program in use.
    if (water) {
        i.params[0] = d.waves;
        i.params[1] = d.glossiness;
    } else {
        i.params[0] = std::clamp(d.metallic, 0.0f, 1.0f);
        i.params[1] = std::clamp(d.glossiness, 0.0f, 1.0f);
        i.params[2] = d.unlit ? 1.0f : 0.0f;
    }
    return i;
}

}  // namespace

// The OpenGL context must still be current here. Ids that are still 0 are skipped, so a renderer
// whose init stopped early can be destroyed too.
GlWorldRenderer::~GlWorldRenderer() {
    meshes_.reset();
    textures_.reset();
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (quadBuffer_) glDeleteBuffers(1, &quadBuffer_);
    if (quadVao_) glDeleteVertexArrays(1, &quadVao_);
}

// The caches are created last; until this has returned true, draw with a camera, sweep and
// textures() would dereference null pointers.
bool GlWorldRenderer::init(std::string& error) {
    if (!world_.build(shaders::kWorldVertex, shaders::kWorldFragment, error)) return false;
    if (!water_.build(shaders::kWaterVertex, shaders::kWaterFragment, error)) return false;
    if (!quad_.build(shaders::kQuadVertex, shaders::kQuadFragment, error)) return false;
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadBuffer_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glEnableVertexAttribArray(0);
    // The attribute pointers record the buffer bound at this moment, so quadBuffer_ has to be
    // bound first. A vertex is nine floats, 36 bytes, with the texture coordinates at byte 12 and
    // the colour at byte 20. Refilling the same buffer later leaves this setup valid.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), offset(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), offset(5 * sizeof(float)));
    glBindVertexArray(0);
    meshes_ = std::make_unique<GlMeshCache>(instanceBuffer_);
    textures_ = std::make_unique<GlTextureCache>();
    return true;
}

// Uniform values belong to a program and are written to the one in use, so use() comes first and
// every program needs its own call per frame.
void GlWorldRenderer::setCommonUniforms(GlProgram& p, const DrawList& l) {
    p.use();
    glUniformMatrix4fv(p.uniform("uViewProjection"), 1, GL_FALSE, l.view.viewProjection.m);
    setVec3(p.uniform("uEye"), l.view.eye);
    setVec3(p.uniform("uViewForward"), l.view.forward);
    glUniform1i(p.uniform("uOrtho"), l.view.orthographic ? 1 : 0);
    // The shaders use this as a unit vector in their dot products.
    setVec3(p.uniform("uLightDir"), l.lightDirection.normalized());
    setColor3(p.uniform("uLightColor"), l.lightColor);
    setColor3(p.uniform("uAmbient"), l.ambient);
    setColor3(p.uniform("uFogColor"), l.fog);
    glUniform2f(p.uniform("uFog"), l.fogStart, l.fogEnd);
    glUniform1f(p.uniform("uTime"), l.time);
    glUniform1i(p.uniform("uTexture"), 0);
}

// Draws whatever instances_ holds with one mesh and empties it; callers fill it just before.
void GlWorldRenderer::drawInstances(const MeshPtr& mesh, std::uint64_t frame) {
    const GlMeshCache::Entry& e = meshes_->get(mesh, frame);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Respecifying the whole store lets the driver hand out fresh memory instead of waiting for
    // earlier draws that still read the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
                 GL_STREAM_DRAW);
    glBindVertexArray(e.vao);
    const auto n = static_cast<GLsizei>(instances_.size());
    glDrawElementsInstanced(GL_TRIANGLES, e.indexCount, GL_UNSIGNED_INT, nullptr, n);
    ++stats_.drawCalls;
    stats_.instances += n;
    // Widened before the multiplication: 36 indices and 100 instances count as 1200 triangles.
    stats_.triangles += static_cast<long long>(e.indexCount / 3) * n;
    instances_.clear();
}

void GlWorldRenderer::drawMeshes(GlProgram&, const std::vector<MeshDraw>& draws, bool water, std::uint64_t frame) {
    // The lists come sorted by mesh: one instanced call per run.
    for (std::size_t i = 0; i < draws.size();) {
        // The run starting at i contains at least draws[i] itself, so the loop always advances.
        // Meshes A A B take two calls, whereas A B A would take three.
        std::size_t j = i;
        while (j < draws.size() && draws[j].mesh == draws[i].mesh) instances_.push_back(instanceOf(draws[j++], water));
        drawInstances(draws[i].mesh, frame);
        i = j;
    }
}

void GlWorldRenderer::appendQuad(const QuadDraw& q, float width, float height, Vec2 uvMax) {
    // Only the directions of the axes are used; the size comes from the caller, because a text's
    // size depends on its texture.
    const Vec3 ax = q.axisX.normalized() * width, ay = q.axisY.normalized() * height;
    auto corner = [&](float u, float v) {
        // The pivot is the fraction of the quad that sits on q.center: with pivot (0.5, 0) and
        // width 2 the quad reaches 1 to either side and stands on that point.
        const Vec3 p = q.center + ax * (u - q.pivot.x) + ay * (v - q.pivot.y);
        // Pictures hold their top row first: v = 1 (the top) reads row 0.
        return QuadVertex{p.x, p.y, p.z, u * uvMax.x, (1 - v) * uvMax.y, q.color.r, q.color.g, q.color.b, q.color.a};
    };
    const QuadVertex a = corner(0, 0), b = corner(1, 0), c = corner(1, 1), d = corner(0, 1);
    quadVertices_.insert(quadVertices_.end(), {a, b, c, a, c, d});
    ++stats_.quads;
}

// Does nothing when no quads wait, so callers may flush before any state change. It doesn't select
// a program: the quad program must still be current if anything is pending.
void GlWorldRenderer::flushQuads(GLuint texture) {
    if (quadVertices_.empty()) return;
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadVertices_.size() * sizeof(QuadVertex)),
                 quadVertices_.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quadVertices_.size()));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<long long>(quadVertices_.size() / 3);
    quadVertices_.clear();
}

void GlWorldRenderer::drawTransparent(const DrawList& list, const PictureLibrary* pictures, TextRasterizer* fonts,
                                      std::uint64_t frame, float pixelsPerLine) {
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that the target's coverage is kept: 0.5 over an opaque 1
    // gives 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent items are still tested against the opaque depth, but don't hide one another.
    glDepthMask(GL_FALSE);
    GlProgram* current = nullptr;
    GLuint batchTexture = 0;
    bool overlay = false;
    for (const TransparentItem& item : list.transparent) {
        // The list is ordered by sorting order, so overlays come last.
        const int order =
            item.quad ? list.quads[item.index].sortingOrder : list.transparentMeshes[item.index].sortingOrder;
        if (!overlay && order >= kOverlaySortingOrder) {
            // Quads collected so far still need the depth test, so they go out before it is
            // switched off.
            flushQuads(batchTexture);
            glDisable(GL_DEPTH_TEST);
            overlay = true;
        }
        if (!item.quad) {
            // Pending quads precede this mesh in the list and need the quad program, so they are
            // drawn before the switch.
            flushQuads(batchTexture);
            if (current != &world_) setCommonUniforms(*(current = &world_), list);
            instances_.push_back(instanceOf(list.transparentMeshes[item.index], false));
            drawInstances(list.transparentMeshes[item.index].mesh, frame);
            continue;
        }
        const QuadDraw& q = list.quads[item.index];
        GlTexture tex;
        float width = q.axisX.length(), height = q.axisY.length();
        Vec2 uvMax = q.uvRepeat;
        if (q.kind == QuadKind::Text) {
            TextStyle style;
            style.pixelSize = static_cast<int>(pixelsPerLine);
            style.bold = q.bold;
            style.color = q.color;
            style.outline = static_cast<int>(std::lround(q.outline * pixelsPerLine));
            style.outlineColor = q.outlineColor;
            tex = textures_->text(fonts, q.text, style, frame);
            if (!tex.id || tex.lineHeight <= 0) continue;
            const float perPixel = height / static_cast<float>(tex.lineHeight);
            width = static_cast<float>(tex.width) * perPixel;
            height = static_cast<float>(tex.height) * perPixel;
            uvMax = {1, 1};
        } else {
            tex = textures_->picture(pictures, q.picture, frame);
        }
        if (tex.id != batchTexture) {
            // The waiting quads belong to the previous texture and must be drawn with it before
            // the new id is stored.
            flushQuads(batchTexture);
            batchTexture = tex.id;
        }
        if (current != &quad_) setCommonUniforms(*(current = &quad_), list);
        QuadDraw shown = q;
        if (q.kind == QuadKind::Text) shown.color = {1, 1, 1, 1};  // the colours are in the texture
        appendQuad(shown, width, height, uvMax);
    }
    flushQuads(batchTexture);
    glEnable(GL_DEPTH_TEST);
    // glClear obeys the depth mask as well, so leaving writes off would keep a later clear from
    // resetting the depth buffer.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlWorldRenderer::draw(const DrawList& list, const PictureLibrary* pictures, TextRasterizer* fonts,
                           std::uint64_t frame, float pixelsPerLine) {
    // Reset before the camera check, so a frame without a camera reports zeros.
    stats_ = {};
    if (!list.hasCamera) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Thin parts such as cloth must show from behind; the world shader turns their normals to the
    // viewer.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    setCommonUniforms(world_, list);
    drawMeshes(world_, list.opaque, false, frame);
    if (!list.water.empty()) {
        setCommonUniforms(water_, list);
        drawMeshes(water_, list.water, true, frame);
    }
    drawTransparent(list, pictures, fonts, frame, pixelsPerLine);
    glBindVertexArray(0);
}

void GlWorldRenderer::sweep(std::uint64_t frame) {
    meshes_->sweep(frame);
    textures_->sweep(frame);
}

}  // namespace platform
