// The renderer's GLSL programs. The look: flat faces in vertex colours under
// one sun, a soft sky-and-water ambient, a specular term driven by the
// material's "_Metallic" and "_Glossiness", and distance fog that melts the
// far water into the sky. Written in the GLSL that desktop 3.30 core and
// ES 3.00 share; GlProgram puts the version line in front.
#include "platform/render/gl/gl_program.h"

namespace platform::shaders {

// Pasted in front of the lit and fogged fragment sources by string literal joining, so each of
// them declares the same uniforms. An orthographic view has parallel sight lines: toEye is then
// one constant direction, and fog depth is measured along the view axis instead of from the eye
// point. The 0.001 floor avoids dividing by zero when fog start and end coincide. With uFog (100,
// 300), a point 150 away gives f = 0.25 and a fog share of 0.0625 * 2.5, about 0.16.
#define SHADER_LIGHTING                                                                  \
    "uniform vec3 uEye;\n"                                                               \
    "uniform vec3 uViewForward;\n"                                                       \
    "uniform int uOrtho;\n"                                                              \
    "uniform vec3 uLightDir;\n"                                                          \
    "uniform vec3 uLightColor;\n"                                                        \
    "uniform vec3 uAmbient;\n"                                                           \
    "uniform vec3 uFogColor;\n"                                                          \
    "uniform vec2 uFog;\n"                                                               \
    "vec3 toEye(vec3 p) { return uOrtho == 1 ? -uViewForward : normalize(uEye - p); }\n" \
    "vec3 applyFog(vec3 c, vec3 p) {\n"                                                  \
    "  float d = uOrtho == 1 ? dot(p - uEye, uViewForward) : length(uEye - p);\n"        \
    "  float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);\n"         \
    "  return mix(c, uFogColor, f * f * (3.0 - 2.0 * f));\n"                             \
    "}\n"                                                                                \
    "vec3 ambientFor(vec3 n) {\n"                                                        \
    "  vec3 sky = uAmbient * vec3(1.0, 1.04, 1.12);\n"                                   \
    "  vec3 ground = uAmbient * vec3(0.72, 0.66, 0.6);\n"                                \
    "  return mix(ground, sky, n.y * 0.5 + 0.5);\n"                                      \
    "}\n"

// Locations 3 to 11 follow the field order of Instance: four model columns, tint, params, three
// normal columns, so a change to one needs the same change to the other. vNormal leaves here
// unnormalised because the normal matrix is only right up to scale. vParams is flat since its
// values hold for a whole object.
const char* const kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iTint;
layout(location = 8) in vec4 iParams;  // metallic, glossiness, unlit, unused
layout(location = 9) in vec4 iNormal0;
layout(location = 10) in vec4 iNormal1;
layout(location = 11) in vec4 iNormal2;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
flat out vec4 vParams;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(iNormal0.xyz, iNormal1.xyz, iNormal2.xyz) * aNormal;
  vColor = aColor * iTint;
  vParams = iParams;
  gl_Position = uViewProjection * world;
}
)";

// Unlit objects skip the lighting but still get fog. A near-zero normal is replaced by straight
// up, as normalising a zero vector is undefined. The wrapped term lets light reach past the
// terminator: a dot product of -0.25 gives 0, 0 gives 0.2 and 1 gives 1. The step factor removes
// highlights from faces turned away from the sun. A gloss of 0.5 means exponent 48 and strength
// 0.28; full metal cuts the diffuse part to 0.55 and doubles a highlight tinted by the base
// colour.
const char* const kWorldFragment = SHADER_LIGHTING R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
flat in vec4 vParams;
out vec4 fragColor;
void main() {
  vec3 base = vColor.rgb;
  vec3 color = base;
  if (vParams.z < 0.5) {
    vec3 v = toEye(vWorld);
    vec3 n = length(vNormal) > 0.0001 ? normalize(vNormal) : vec3(0.0, 1.0, 0.0);
    if (dot(n, v) < 0.0) n = -n;  // both sides of thin parts (cloth) are lit
    vec3 l = -uLightDir;
    float wrapped = clamp((dot(n, l) + 0.25) / 1.25, 0.0, 1.0);
    float metallic = vParams.x, gloss = vParams.y;
    vec3 h = normalize(l + v);
    float shininess = mix(6.0, 90.0, gloss);
    float specular = pow(max(dot(n, h), 0.0), shininess) * (0.03 + 0.5 * gloss) * step(0.0, dot(n, l));
    vec3 specularColor = mix(vec3(1.0), base * 1.4, metallic);
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.12;
    color = base * (ambientFor(n) + uLightColor * wrapped * 0.8) * (1.0 - 0.45 * metallic)
          + specularColor * uLightColor * specular * (1.0 + metallic) + rim * uAmbient;
  }
  fragColor = vec4(applyFog(color, vWorld), vColor.a);
}
)";

// The wave phase comes from world x and z, so neighbouring water meshes move as one surface
// wherever they are placed. The three weights add up to 1, which keeps w within -1 and 1: a wave
// height of 2 moves a vertex by at most 0.9 up or down. vCrest carries w before that scaling, so
// the crest colours don't depend on the wave height.
const char* const kWaterVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iTint;
layout(location = 8) in vec4 iParams;  // wave height, glossiness, unused, unused
uniform mat4 uViewProjection;
uniform float uTime;
out vec3 vWorld;
out vec4 vColor;
out float vCrest;
flat out float vGloss;
void main() {
  vGloss = iParams.y;
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec2 p = world.xz;
  // Three travelling swells of different lengths; crests where they meet.
  float w = 0.55 * sin(dot(p, vec2(0.80, 0.60)) * 0.16 + uTime * 1.1)
          + 0.30 * sin(dot(p, vec2(-0.45, 0.89)) * 0.31 + uTime * 1.7)
          + 0.15 * sin(dot(p, vec2(0.97, -0.24)) * 0.63 + uTime * 2.6);
  world.y += w * 0.45 * iParams.x;
  vWorld = world.xyz;
  vColor = aColor * iTint;
  vCrest = w;
  gl_Position = uViewProjection * world;
}
)";

// The cross product's sign depends on how the triangle lies on screen, hence the flip to an upward
// normal. Crest maps w from -1..1 to 0..1; whitening starts at 0.86, where w is 0.72, and reaches
// 35 percent at w = 1. Grazing views lean up to 35 percent towards the fog colour.
const char* const kWaterFragment = SHADER_LIGHTING R"(
in vec3 vWorld;
in vec4 vColor;
in float vCrest;
flat in float vGloss;
out vec4 fragColor;
void main() {
  // Faceted water: the normal of each little triangle, from the screen derivatives.
  vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
  if (n.y < 0.0) n = -n;
  vec3 v = toEye(vWorld);
  vec3 l = -uLightDir;
  float crest = clamp(vCrest * 0.5 + 0.5, 0.0, 1.0);
  vec3 deep = vColor.rgb * 0.78;
  vec3 shallow = vColor.rgb * 1.18 + vec3(0.02, 0.06, 0.05);
  vec3 base = mix(deep, shallow, crest);
  float diffuse = clamp(dot(n, l) * 0.5 + 0.5, 0.0, 1.0);
  vec3 color = base * (ambientFor(n) * 0.9 + uLightColor * diffuse * 0.45);
  float fresnel = pow(1.0 - max(dot(n, v), 0.0), 4.0);
  color = mix(color, uFogColor, fresnel * 0.35);
  vec3 h = normalize(l + v);
  float sparkle = pow(max(dot(n, h), 0.0), mix(40.0, 160.0, vGloss)) * 0.9;
  color += uLightColor * sparkle;
  color = mix(color, vec3(0.95, 0.98, 1.0), smoothstep(0.86, 1.0, crest) * 0.35);
  fragColor = vec4(applyFog(color, vWorld), vColor.a);
}
)";

// Vertices arrive in world space, already placed by appendQuad, so there is no model matrix and
// vWorld is the position itself, passed on for the fog.
const char* const kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
  vWorld = aPosition;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Quads take fog but no sunlight. Fog changes only the colour, so the picture's alpha keeps its
// shape. The threshold drops an alpha of 1/255 (about 0.0039) and keeps 2/255.
const char* const kQuadFragment = SHADER_LIGHTING R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vUv) * vColor;
  if (c.a < 0.004) discard;
  fragColor = vec4(applyFog(c.rgb, vWorld), c.a);
}
)";

// Turns the unit square into a pixel rectangle and then into clip space, flipping y once for each.
// On an 800 by 600 screen with uRect (200, 150, 400, 300), the corner aUv (0, 1) lands on pixel
// (200, 150) and clip position (-0.5, 0.5).
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aUv;  // the unit square, y up
uniform vec2 uScreen;
uniform vec4 uRect;  // window pixels: left, top, width, height (y down)
out vec2 vUv;
void main() {
  vUv = aUv;
  vec2 p = vec2(uRect.x + aUv.x * uRect.z, uRect.y + (1.0 - aUv.y) * uRect.w);
  gl_Position = vec4(p.x / uScreen.x * 2.0 - 1.0, 1.0 - p.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The radial fill passes x before y to atan, which is what puts angle 0 at the top; an amount of
// 0.25 keeps the top right quarter. For round corners d is the signed distance to the outline,
// negative inside, and alpha fades over one pixel around it. With uSize (100, 40) and radius 10,
// the middle of the right edge has q = (10, -10), d = 0 and alpha 0.5, while the extreme corner
// has d of about 4.1 and vanishes.
const char* const kUiFragment = R"(
in vec2 vUv;
uniform vec4 uColor;
uniform vec2 uSize;       // rect size in pixels
uniform float uRadius;    // corner radius in pixels
uniform int uFill;        // 0 none, 1 horizontal, 2 radial
uniform float uAmount;
uniform int uTextured;
uniform sampler2D uTexture;
uniform vec4 uUvRect;     // texture coordinates: x0, y0, x1, y1
out vec4 fragColor;
void main() {
  if (uFill == 1 && vUv.x > uAmount) discard;
  vec2 p = (vUv - 0.5) * uSize;
  if (uFill == 2) {
    float a = atan(p.x, p.y);  // 0 at the top, growing clockwise
    if (a < 0.0) a += 6.2831853;
    if (a > uAmount * 6.2831853) discard;
  }
  float alpha = 1.0;
  if (uRadius > 0.0) {
    vec2 q = abs(p) - (uSize * 0.5 - vec2(uRadius));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
    alpha = clamp(0.5 - d, 0.0, 1.0);
  }
  vec4 c = uColor;
  if (uTextured == 1) c *= texture(uTexture, mix(uUvRect.xy, uUvRect.zw, vUv));
  c.a *= alpha;
  if (c.a < 0.002) discard;
  fragColor = c;
}
)";

#undef SHADER_LIGHTING

}  // namespace platform::shaders
