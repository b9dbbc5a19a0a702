/*
 * Keeps meshes, pictures and rendered texts on the GPU, so that they are uploaded on first use or
 * change rather than every frame. Lookups stamp an entry with the caller's frame number, and the
 * sweeps compare that stamp with the current frame to drop meshes and texts long unseen; pictures
 * stay until the cache is destroyed. Returned handles belong to the caches and must not be kept
 * across a sweep. Lookups, sweeps and destructors can call GL, so they need the context to be
 * current.
 */
#include "platform/render/gl/gl_resources.h"

#include <cstddef>
#include <cstring>

namespace platform {

namespace {

constexpr std::uint64_t kKeepFrames = 180;  // about three seconds unseen

// With a buffer bound, glVertexAttribPointer takes a byte offset in its pointer parameter.
void* offset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }

// The style's fields come first, each closed by a separator, and the text last, so a separator
// within the text cannot be confused with a field. Colours that print alike to three decimals
// share a texture.
std::string textKey(const std::string& text, const TextStyle& s) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%d|%d|%d|%d|%d|%.3f,%.3f,%.3f,%.3f|%.3f,%.3f,%.3f,%.3f|%d|", s.pixelSize,
                  s.maxWidth, s.maxHeight, s.bold ? 1 : 0, s.outline, static_cast<double>(s.color.r),
                  static_cast<double>(s.color.g), static_cast<double>(s.color.b), static_cast<double>(s.color.a),
                  static_cast<double>(s.outlineColor.r), static_cast<double>(s.outlineColor.g),
                  static_cast<double>(s.outlineColor.b), static_cast<double>(s.outlineColor.a),
                  static_cast<int>(s.align));
    return buf + text;
}

}  // namespace

// ---- meshes ------------------------------------------------------------------

GlMeshCache::~GlMeshCache() {
    for (auto& [key, e] : entries_) {
        glDeleteVertexArrays(1, &e.vao);
        glDeleteBuffers(1, &e.vbo);
        glDeleteBuffers(1, &e.ibo);
    }
}

// Records the mesh's layout in its vertex array: attributes 0 to 2 from its own vertices, 3 to 11
// from the shared instance buffer. Each attribute keeps the GL_ARRAY_BUFFER bound at the time of
// its pointer call, so the order of binds matters.
void GlMeshCache::upload(Entry& e, const Mesh& mesh) {
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ibo);
    }
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, color)));
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // Nine groups of four floats per instance: i = 2 feeds attribute 5 from byte 32. The divisor
    // of 1 advances them once per instance instead of once per vertex.
    for (GLuint i = 0; i < 9; ++i) {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), offset(i * 4 * sizeof(float)));
        glVertexAttribDivisor(3 + i, 1);
    }
    // The vertex array stores this binding, so it has to be made before the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(unsigned)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    e.indexCount = static_cast<GLsizei>(mesh.indices.size());
}

const GlMeshCache::Entry& GlMeshCache::get(const MeshPtr& mesh, std::uint64_t frame) {
    Entry& e = entries_[mesh.get()];
    // A mesh at the address of one that died is a new mesh.
    if (e.source.lock() != mesh) {
        // A fresh entry has an empty source and also lands here. The same mesh object is not
        // uploaded again, so changes made to it in place do not reach the GPU.
        upload(e, *mesh);
        e.source = mesh;
    }
    e.lastUsed = frame;
    return e;
}

void GlMeshCache::sweep(std::uint64_t frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = it->second;
        // A dead mesh goes at the next sweep, a living one after more than 180 frames without a
        // lookup. Frame numbers must not run backwards: the unsigned difference would wrap to a
        // huge age.
        if (e.source.expired() || frame - e.lastUsed > kKeepFrames) {
            glDeleteVertexArrays(1, &e.vao);
            glDeleteBuffers(1, &e.vbo);
            glDeleteBuffers(1, &e.ibo);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- textures ------------------------------------------------------------------

GLuint uploadTexture(const Picture& p, bool repeat, GLuint reuse) {
    // A non-zero reuse keeps its texture name and gets new contents, possibly of another size.
    GLuint id = reuse;
    if (!id) glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Has to follow the upload, as the smaller levels are made from the base image; the minifying
    // filter set above needs them.
    glGenerateMipmap(GL_TEXTURE_2D);
    return id;
}

GlTextureCache::GlTextureCache() {
    // A single white pixel leaves any colour multiplied with it unchanged, so it can serve where
    // there is no picture.
    Picture w(1, 1);
    w.set(0, 0, {1, 1, 1, 1});
    white_ = uploadTexture(w, true);
}

GlTextureCache::~GlTextureCache() {
    glDeleteTextures(1, &white_);
    for (auto& [k, n] : pictures_) glDeleteTextures(1, &n.texture.id);
    for (auto& [k, n] : texts_) glDeleteTextures(1, &n.texture.id);
}

GlTexture GlTextureCache::picture(const PictureLibrary* library, const std::string& name, std::uint64_t frame) {
    const Picture* pic = library && !name.empty() ? library->find(name) : nullptr;
    // A missing library, an empty or unknown name and an empty picture all end up with the shared
    // white texture.
    if (!pic || pic->empty()) return {white_, 1, 1, 0, 0};
    Named& n = pictures_[name];
    const std::uint64_t rev = library->revision(name);
    // A new revision replaces the contents under the same texture name.
    if (!n.texture.id || n.revision != rev) {
        n.texture.id = uploadTexture(*pic, true, n.texture.id);
        n.texture.width = pic->width;
        n.texture.height = pic->height;
        n.revision = rev;
    }
    n.lastUsed = frame;
    return n.texture;
}

GlTexture GlTextureCache::text(TextRasterizer* fonts, const std::string& text, const TextStyle& style,
                               std::uint64_t frame) {
    if (!fonts || !fonts->isOpen() || text.empty()) return {};
    const std::string key = textKey(text, style);
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        const RenderedText r = fonts->render(text, style);
        // Nothing is cached for an empty result, so the next call renders again.
        if (r.picture.empty()) return {};
        Named n;
        // Clamped rather than repeated, so filtering at one edge does not pick up texels from the
        // opposite one.
        n.texture = {uploadTexture(r.picture, false), r.picture.width, r.picture.height, r.lineHeight, r.lines};
        it = texts_.emplace(key, n).first;
    }
    it->second.lastUsed = frame;
    return it->second.texture;
}

// Each change of wording or style makes a new entry, so a running counter would otherwise pile up
// textures.
void GlTextureCache::sweep(std::uint64_t frame) {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame - it->second.lastUsed > kKeepFrames) {
            glDeleteTextures(1, &it->second.texture.id);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
