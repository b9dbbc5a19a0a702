#pragma once
// GPU copies of meshes, pictures and rendered texts, made on first use and
// dropped when their source is gone or they have not been drawn for a while.
#include "platform/render/gl/gl_api.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/components.h"
#include "platform/render/picture.h"
#include "platform/render/text_rasterizer.h"

namespace platform {

// Per-instance data of the world programs: model matrix, tint, parameters,
// and the normal matrix (three columns, padded), worked out once per object
// rather than once per vertex.
struct Instance {
    float model[16];
    float tint[4];
    float params[4];
    float normal[12];
};

class GlMeshCache {
public:
    struct Entry {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        std::weak_ptr<const Mesh> source;
        std::uint64_t lastUsed = 0;
    };
    explicit GlMeshCache(GLuint instanceBuffer) : instances_(instanceBuffer) {}
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    const Entry& get(const MeshPtr& mesh, std::uint64_t frame);
    void sweep(std::uint64_t frame);
    std::size_t size() const { return entries_.size(); }

private:
    void upload(Entry& e, const Mesh& mesh);
    GLuint instances_;
    std::unordered_map<const Mesh*, Entry> entries_;
};

struct GlTexture {
    GLuint id = 0;
    int width = 0, height = 0;
    int lineHeight = 0, lines = 0;  // rendered texts only
};

GLuint uploadTexture(const Picture& picture, bool repeat, GLuint reuse = 0);

class GlTextureCache {
public:
    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    GLuint white() const { return white_; }
    // A named picture; null library or unknown name gives the white texture.
    GlTexture picture(const PictureLibrary* library, const std::string& name, std::uint64_t frame);
    // A rendered text; an empty texture when there is no font.
    GlTexture text(TextRasterizer* fonts, const std::string& text, const TextStyle& style, std::uint64_t frame);
    void sweep(std::uint64_t frame);
    std::size_t textCount() const { return texts_.size(); }

private:
    struct Named {
        GlTexture texture;
        std::uint64_t revision = 0;
        std::uint64_t lastUsed = 0;
    };
    GLuint white_ = 0;
    std::map<std::string, Named, std::less<>> pictures_;
    std::unordered_map<std::string, Named> texts_;
};

}  // namespace platform
