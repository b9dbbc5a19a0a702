#pragma once
// The one place that says where the OpenGL functions come from: libepoxy
// loads the desktop's OpenGL 3.3 core, the browser offers WebGL 2 through
// OpenGL ES 3.0. The renderer keeps to what both have, so the same drawing
// code serves the window and the page; only the shader header differs.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace platform::gl {

// Put before every shader source: the language version, and for ES the
// precision that desktop GLSL takes for granted.
#if defined(__EMSCRIPTEN__)
inline constexpr const char* kShaderHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kShaderHeader = "#version 330 core\n";
#endif

}  // namespace platform::gl
