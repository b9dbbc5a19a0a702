#pragma once
// A linked GLSL program and its uniform locations, looked up once.
#include "platform/render/gl/gl_api.h"

#include <map>
#include <string>

namespace platform {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool build(const char* vertexSource, const char* fragmentSource, std::string& error);
    void use() const { glUseProgram(id_); }
    GLint uniform(const char* name);
    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
    std::map<std::string, GLint, std::less<>> uniforms_;
};

// The sources of the renderer's programs, without their version line
// (gl::kShaderHeader comes first).
namespace shaders {
extern const char* const kWorldVertex;
extern const char* const kWorldFragment;
extern const char* const kWaterVertex;
extern const char* const kWaterFragment;
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
}  // namespace shaders

}  // namespace platform
