#pragma once
// The text rasteriser of this build's back-end family: the browser's canvas
// in the web build, SDL2_ttf on a desktop. Both serve open, isOpen and render.
#if defined(__EMSCRIPTEN__)
#include "platform/render/web/text_rasterizer.h"
#else
#include "platform/render/sdl/text_rasterizer.h"
#endif
