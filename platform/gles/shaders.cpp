// Shader sources. The light rig lives in the mesh shader's uniforms, set by
// the renderer; the bloom chain is a dual-filter blur over a bright pass.
#include "platform/gles/shaders.h"

#include <cstddef>
#include <string_view>

namespace zorvane {
namespace {

// The sources as the driver gets them: without comments, indentation, runs
// of spaces or empty lines, since the browser downloads them with the
// program. GLSL has no string literals, so "//" always starts a comment;
// lines are kept for the preprocessor's sake.
constexpr size_t Squeeze(std::string_view source, char* out) {
  // Characters produced so far, counted whether or not they are stored, so the measuring pass and
  // the writing pass take the same path and agree on the length.
  size_t n = 0;
  const auto put = [&](char c) {
    if (out) out[n] = c;
    ++n;
  };
  size_t at = 0;
  while (at < source.size()) {
    // A last line without a newline runs to the end of the source; `at` then becomes size + 1 and
    // the loop ends.
    size_t end = source.find('\n', at);
    if (end == std::string_view::npos) end = source.size();
    std::string_view line = source.substr(at, end - at);
    // The comment goes before the spaces are looked at, so blanks in front of it count as trailing
    // ones. Without a "//", find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find("//"));
    bool written = false;
    bool space = false;
    for (char c : line) {
      // A carriage return counts as a blank, so a source saved with CRLF line ends squeezes to the
      // same text.
      if (c == ' ' || c == '\t' || c == '\r') {
        // A blank is only remembered here, and only once the line has a visible character, which
        // drops the indentation. A run of blanks leaves one pending space.
        space = written;
        continue;
      }
      // The pending space is written only when another visible character follows, so trailing
      // blanks vanish: "  a  =  b;  // x" becomes "a = b;".
      if (space) put(' ');
      space = false;
      put(c);
      written = true;
    }
    // A line of blanks or comment alone leaves nothing behind. Each kept line gets a newline, even
    // a last one that had none, so a directive such as #version stays on a line of its own.
    if (written) put('\n');
    at = end + 1;
  }
  return n;
}

// Runs Squeeze with no output, just to count. The result is used as a template argument, so it has
// to stay computable at compile time.
constexpr size_t SqueezedSize(std::string_view source) { return Squeeze(source, nullptr); }

// The zeroed extra element ends the string: Squeeze writes no terminator, and the text is handed
// on as a plain C string.
template <size_t N>
struct SqueezedText {
  char text[N + 1] = {};
};

// N has to be SqueezedSize of the same source. A smaller N would make Squeeze write past the
// array, which stops the build when the result initialises a constexpr variable.
template <size_t N>
constexpr SqueezedText<N> Squeezed(std::string_view source) {
  SqueezedText<N> squeezed;
  Squeeze(source, squeezed.text);
  return squeezed;
}

}  // namespace

// uModel[3] is the matrix's translation column, so an object standing at y = 2 with a vertex at
// world y = 2.5 passes on a height of 0.5. The normal is not normalised here, since interpolation
// across the triangle changes its length anyway; the fragment shader does it.
constexpr std::string_view MESH_VERTEX_SHADER_SOURCE = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out float vHeight;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vNormal = uNormalMatrix * aNormal;
  // Height above the object's own origin, for the shade toward the tray.
  vHeight = world.y - uModel[3].y;
  gl_Position = uViewProjection * world;
}
)";
// Built at compile time with static storage, so the pointer taken from it below stays good for the
// whole run and needs no initialisation order.
constexpr auto MESH_VERTEX_SHADER_TEXT = Squeezed<SqueezedSize(MESH_VERTEX_SHADER_SOURCE)>(MESH_VERTEX_SHADER_SOURCE);
// A const pointer at namespace scope is private to its source file by default; the extern
// declaration in shaders.h is what lets other files link to it.
const char* const MESH_VERTEX_SHADER = MESH_VERTEX_SHADER_TEXT.text;

// Ambient light goes from ground to sky with the normal: n.y = -1 takes the ground colour, 0 an
// even mix, 1 the sky. The highlight uses the vector halfway between light and viewer, and step()
// removes it from faces turned away from the light. uToLight and uToViewer must arrive with unit
// length, as they are not normalised here. The height shade runs from uLowShade at -uHeightScale
// to 1 at +uHeightScale. Highlight and rim are added after it, so it does not darken them.
constexpr std::string_view MESH_FRAGMENT_SHADER_SOURCE = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in float vHeight;
uniform vec4 uColor;
uniform vec3 uToLight;    // the key light, from above and in front
uniform vec3 uToViewer;   // the camera's view, reversed
uniform vec3 uKeyLight;
uniform vec3 uSkyLight;   // ambient from above
uniform vec3 uGroundLight;  // ambient from below
uniform float uSpecular;
uniform float uShininess;
uniform float uRim;
uniform float uHeightScale;  // the object's half height; 0 turns the shade off
uniform float uLowShade;     // brightness at the object's lowest point
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  float key = max(dot(n, uToLight), 0.0);
  vec3 ambient = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5);
  vec3 h = normalize(uToLight + uToViewer);
  float specular = uSpecular * pow(max(dot(n, h), 0.0), uShininess) * step(0.0, dot(n, uToLight));
  float facing = max(dot(n, uToViewer), 0.0);
  float rim = uRim * pow(1.0 - facing, 3.0);
  float shade = 1.0;
  if (uHeightScale > 0.0) shade = mix(uLowShade, 1.0, clamp(vHeight / uHeightScale * 0.5 + 0.5, 0.0, 1.0));
  vec3 lit = uColor.rgb * (ambient + uKeyLight * key) * shade;
  lit += vec3(specular) + mix(uColor.rgb, vec3(1.0), 0.5) * rim;
  fragColor = vec4(lit, uColor.a);
}
)";
// The source is named twice, first to size the array and then to fill it; both must name the same
// one.
constexpr auto MESH_FRAGMENT_SHADER_TEXT =
    Squeezed<SqueezedSize(MESH_FRAGMENT_SHADER_SOURCE)>(MESH_FRAGMENT_SHADER_SOURCE);
const char* const MESH_FRAGMENT_SHADER = MESH_FRAGMENT_SHADER_TEXT.text;

// The corner is scaled before it is passed on, so the fragment shader measures in the sprite's own
// units: with uSize (2, 1) the corner (0.5, 0.5) becomes (1, 0.5). The local y lands on the
// object's z axis.
constexpr std::string_view SPRITE_VERTEX_SHADER_SOURCE = R"(#version 300 es
layout(location = 0) in vec2 aCorner;  // -0.5 .. 0.5
uniform mat4 uModelViewProjection;
uniform vec2 uSize;
out vec2 vLocal;
void main() {
  // Sprites lie in their object's x-z plane, facing its +y.
  vLocal = aCorner * uSize;
  gl_Position = uModelViewProjection * vec4(vLocal.x, 0.0, vLocal.y, 1.0);
}
)";
constexpr auto SPRITE_VERTEX_SHADER_TEXT =
    Squeezed<SqueezedSize(SPRITE_VERTEX_SHADER_SOURCE)>(SPRITE_VERTEX_SHADER_SOURCE);
const char* const SPRITE_VERTEX_SHADER = SPRITE_VERTEX_SHADER_TEXT.text;

// Most shapes are signed distances, negative inside, turned into coverage over about a pixel by
// fwidth. For the dot, shape 4, the distance is the length less 0.4: at the centre the shade is
// 0.08, at 0.5 from it the distance 0.1 lies in the light rim, and at 0.6 the distance 0.2 is past
// the rim's 0.16 and transparent. The hint bar has alpha 0.5 on its middle line and about 0.05 on
// its edge. A uShape without a branch, such as 0, fills the quad. The small floors keep divisors
// above zero and smoothstep's edges apart.
constexpr std::string_view SPRITE_FRAGMENT_SHADER_SOURCE = R"(#version 300 es
precision highp float;
in vec2 vLocal;
uniform vec2 uSize;
uniform vec4 uColor;
uniform int uShape;
out vec4 fragColor;
float capsule(vec2 p, vec2 a, vec2 b, float r) {
  vec2 pa = p - a, ba = b - a;
  float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
  return length(pa - ba * h) - r;
}
float roundBox(vec2 p, vec2 c, vec2 halfSize, float r) {
  vec2 q = abs(p - c) - (halfSize - vec2(r));
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float box(vec2 p, vec2 halfSize) {
  vec2 q = abs(p) - halfSize;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0);
}
float triangle(vec2 p, float r) {
  // Equilateral, pointing to +y, its inscribed circle of radius r / sqrt(3) at the origin.
  const float k = sqrt(3.0);
  p.x = abs(p.x) - r;
  p.y = p.y + r / k;
  if (p.x + k * p.y > 0.0) p = vec2(p.x - k * p.y, -k * p.x - p.y) / 2.0;
  p.x -= clamp(p.x, -2.0 * r, 0.0);
  return -length(p) * sign(p.y);
}
float star(vec2 p, float r, float inner) {
  // Five points, one to +y; `inner` is the notches' share of r.
  const vec2 k1 = vec2(0.809016994, -0.587785252);
  const vec2 k2 = vec2(-k1.x, k1.y);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= r;
  vec2 ba = inner * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
// A glyph in shares of the quad's inscribed circle (radius 1); < 0 inside:
// a dot, a square, a triangle, a crescent, a star, a cross and a ring.
// A piece turns by sixths of a turn as it rolls, so every glyph stays itself
// and unlike the others turned any such way.
float symbol(int shape, vec2 p) {
  if (shape == 4) return length(p) - 0.4;
  if (shape == 5) return box(p, vec2(0.56));
  if (shape == 6) return triangle(p + vec2(0.0, 0.12), 0.92);
  if (shape == 7) return max(length(p) - 0.72, 0.5 - length(p - vec2(0.34, 0.26)));
  if (shape == 8) return star(p + vec2(0.0, 0.04), 0.82, 0.42);
  if (shape == 9) return min(box(p, vec2(0.7, 0.2)), box(p, vec2(0.2, 0.7)));
  return abs(length(p) - 0.56) - 0.17;
}
void main() {
  float alpha = 1.0;
  float shade = 1.0;
  if (uShape >= 4 && uShape <= 10) {
    // A dark glyph in a light rim: the rim parts it from dark pieces, the
    // body from bright ones.
    vec2 p = vLocal / max(0.5 * min(abs(uSize.x), abs(uSize.y)), 1e-5);
    float d = symbol(uShape, p);
    float w = fwidth(d) + 1e-4;
    float body = 1.0 - smoothstep(-w, w, d);
    float rim = 1.0 - smoothstep(0.16 - w, 0.16 + w, d);
    shade = mix(0.94, 0.08, body);
    alpha = rim;
  } else if (uShape == 1) {
    // The hint bar: a capsule of soft light, brightest along its middle and
    // fading out past its edge, so where it shows between and beyond the
    // pieces it reads as a glow under the row rather than as a slab.
    vec2 halfSize = abs(uSize) * 0.5;
    float radius = max(min(halfSize.x, halfSize.y), 1e-5);
    vec2 q = abs(vLocal) - (halfSize - vec2(radius));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;  // < 0 inside
    alpha = 0.5 * smoothstep(-0.2 * radius, 0.8 * radius, -d);
  } else if (uShape == 2) {
    // The solve pulse: a bright band near the rim of the inscribed circle,
    // soft on both sides, over a faint haze toward the centre, so it reads as
    // a wave of light leaving the board rather than as a disc.
    float r = length(vLocal) / max(0.5 * min(abs(uSize.x), abs(uSize.y)), 1e-5);
    float band = exp(-pow((r - 0.82) / 0.06, 2.0));
    float haze = 0.18 * smoothstep(0.2, 0.8, r);
    alpha = (band + haze) * (1.0 - smoothstep(0.92, 1.0, r));
  } else if (uShape == 3) {
    // The hand, in shares of the quad: the index finger up from a fist with
    // its thumb out to the left, a dark rim so it reads over bright pieces
    // and dark tray alike, and a faint ring where the fingertip touches.
    vec2 p = vLocal / max(abs(uSize), vec2(1e-5));
    float finger = capsule(p, vec2(0.0, -0.02), vec2(0.0, 0.30), 0.075);
    float fist = roundBox(p, vec2(0.07, -0.2), vec2(0.17, 0.16), 0.08);
    float thumb = capsule(p, vec2(-0.1, -0.16), vec2(-0.24, -0.02), 0.058);
    float d = min(min(finger, fist), thumb);
    float w = fwidth(d) + 1e-4;
    float body = 1.0 - smoothstep(-w, w, d);
    float rim = 1.0 - smoothstep(0.025 - w, 0.025 + w, d);
    float ring = 1.0 - smoothstep(0.012 - w, 0.012 + w, abs(length(p - vec2(0.0, 0.30)) - 0.15));
    ring *= step(0.0, d - 0.02) * 0.6;
    float inner = 1.0 - smoothstep(-0.025 - w, -0.025 + w, d);
    shade = mix(0.2, 1.0, inner);
    alpha = max(max(body, rim), ring);
    shade = mix(shade, 1.0, ring * (1.0 - rim));
  }
  fragColor = vec4(uColor.rgb * shade, uColor.a * alpha);
}
)";
constexpr auto SPRITE_FRAGMENT_SHADER_TEXT =
    Squeezed<SqueezedSize(SPRITE_FRAGMENT_SHADER_SOURCE)>(SPRITE_FRAGMENT_SHADER_SOURCE);
const char* const SPRITE_FRAGMENT_SHADER = SPRITE_FRAGMENT_SHADER_TEXT.text;

constexpr std::string_view UI_VERTEX_SHADER_SOURCE = R"(#version 300 es
layout(location = 0) in vec2 aPosition;  // canvas units
layout(location = 1) in vec2 aCell;      // atlas pixels
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aKind;
uniform mat4 uProjection;
uniform vec2 uAtlasSize;
uniform vec2 uIconAtlasSize;
out vec2 vUv;
out vec4 vColor;
flat out int vKind;
void main() {
  vKind = int(aKind + 0.5);
  vUv = aCell / (vKind == 2 ? uIconAtlasSize : uAtlasSize);
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";
constexpr auto UI_VERTEX_SHADER_TEXT = Squeezed<SqueezedSize(UI_VERTEX_SHADER_SOURCE)>(UI_VERTEX_SHADER_SOURCE);
const char* const UI_VERTEX_SHADER = UI_VERTEX_SHADER_TEXT.text;

// Kind 0 is a plain coloured quad and reads no texture; kind 2 samples the icon atlas and other
// kinds the font's. A field value of 0.5 gives half coverage. The floor on w keeps smoothstep's
// two edges apart where the field is flat and fwidth is 0.
constexpr std::string_view UI_FRAGMENT_SHADER_SOURCE = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
flat in int vKind;
uniform sampler2D uAtlas;
uniform sampler2D uIconAtlas;
out vec4 fragColor;
void main() {
  float alpha = 1.0;
  if (vKind != 0) {
    // The distance field is 0.5 on the outline; the ramp is one screen
    // pixel wide whatever the text's size. Icons have an atlas of their own.
    float d = vKind == 2 ? texture(uIconAtlas, vUv).r : texture(uAtlas, vUv).r;
    float w = max(fwidth(d) * 0.7, 1e-4);
    alpha = smoothstep(0.5 - w, 0.5 + w, d);
  }
  fragColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";
constexpr auto UI_FRAGMENT_SHADER_TEXT = Squeezed<SqueezedSize(UI_FRAGMENT_SHADER_SOURCE)>(UI_FRAGMENT_SHADER_SOURCE);
const char* const UI_FRAGMENT_SHADER = UI_FRAGMENT_SHADER_TEXT.text;

// Needs no vertex buffer: vertices 0, 1 and 2 give p = (0,0), (2,0) and (0,2), hence the positions
// (-1,-1), (3,-1) and (-1,3). That one triangle covers the whole target, and vUv runs from 0 to 1
// over the visible part.
constexpr std::string_view FULLSCREEN_VERTEX_SHADER_SOURCE = R"(#version 300 es
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
constexpr auto FULLSCREEN_VERTEX_SHADER_TEXT =
    Squeezed<SqueezedSize(FULLSCREEN_VERTEX_SHADER_SOURCE)>(FULLSCREEN_VERTEX_SHADER_SOURCE);
const char* const FULLSCREEN_VERTEX_SHADER = FULLSCREEN_VERTEX_SHADER_TEXT.text;

// The knee eases colours in around the threshold. With threshold 0.8 and knee 0.2, a brightest
// channel of 0.6 gives nothing, 0.8 about 0.05, and 1.0 about 0.2, where the curve meets the
// straight line b - uThreshold. Scaling the whole colour by one factor keeps its hue. Each tap is
// thresholded before averaging, so a small bright spot is not first diluted by dark neighbours.
// The 4x4 average relies on linear filtering of the source; the 1e-4 terms cover a zero knee and
// black pixels.
constexpr std::string_view BRIGHT_PASS_FRAGMENT_SHADER_SOURCE = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;  // one source pixel
uniform float uThreshold;
uniform float uKnee;
out vec4 fragColor;
vec3 Bright(vec3 c) {
  float b = max(c.r, max(c.g, c.b));
  float soft = clamp(b - uThreshold + uKnee, 0.0, 2.0 * uKnee);
  soft = soft * soft / (4.0 * uKnee + 1e-4);
  return c * max(soft, b - uThreshold) / max(b, 1e-4);
}
void main() {
  // Four bilinear taps average a 4x4 block, so the half-size target does not
  // shimmer as pieces move by less than a pixel.
  vec3 c = Bright(texture(uSource, vUv + uTexel * vec2(-1.0, -1.0)).rgb);
  c += Bright(texture(uSource, vUv + uTexel * vec2(1.0, -1.0)).rgb);
  c += Bright(texture(uSource, vUv + uTexel * vec2(-1.0, 1.0)).rgb);
  c += Bright(texture(uSource, vUv + uTexel * vec2(1.0, 1.0)).rgb);
  fragColor = vec4(c * 0.25, 1.0);
}
)";
constexpr auto BRIGHT_PASS_FRAGMENT_SHADER_TEXT =
    Squeezed<SqueezedSize(BRIGHT_PASS_FRAGMENT_SHADER_SOURCE)>(BRIGHT_PASS_FRAGMENT_SHADER_SOURCE);
const char* const BRIGHT_PASS_FRAGMENT_SHADER = BRIGHT_PASS_FRAGMENT_SHADER_TEXT.text;

// The centre weighs 4 and the four diagonal taps 1 each, so dividing by 8 leaves an even area as
// bright as it was. uTexel must describe the texture being read, not the target.
constexpr std::string_view DOWNSAMPLE_FRAGMENT_SHADER_SOURCE = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;  // one source pixel
out vec4 fragColor;
void main() {
  vec2 h = uTexel;
  vec3 c = texture(uSource, vUv).rgb * 4.0;
  c += texture(uSource, vUv - h).rgb;
  c += texture(uSource, vUv + h).rgb;
  c += texture(uSource, vUv + vec2(h.x, -h.y)).rgb;
  c += texture(uSource, vUv - vec2(h.x, -h.y)).rgb;
  fragColor = vec4(c / 8.0, 1.0);
}
)";
constexpr auto DOWNSAMPLE_FRAGMENT_SHADER_TEXT =
    Squeezed<SqueezedSize(DOWNSAMPLE_FRAGMENT_SHADER_SOURCE)>(DOWNSAMPLE_FRAGMENT_SHADER_SOURCE);
const char* const DOWNSAMPLE_FRAGMENT_SHADER = DOWNSAMPLE_FRAGMENT_SHADER_TEXT.text;

// Four taps one source pixel away along the axes weigh 1, and four at half a pixel diagonally
// weigh 2, which makes the 12 divided by at the end. Taking uTexel from the larger target instead
// would pull the taps together and narrow the blur.
constexpr std::string_view UPSAMPLE_FRAGMENT_SHADER_SOURCE = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;  // one source pixel (the smaller level)
out vec4 fragColor;
void main() {
  vec2 h = uTexel * 0.5;
  vec3 c = texture(uSource, vUv + vec2(-h.x * 2.0, 0.0)).rgb;
  c += texture(uSource, vUv + vec2(-h.x, h.y)).rgb * 2.0;
  c += texture(uSource, vUv + vec2(0.0, h.y * 2.0)).rgb;
  c += texture(uSource, vUv + vec2(h.x, h.y)).rgb * 2.0;
  c += texture(uSource, vUv + vec2(h.x * 2.0, 0.0)).rgb;
  c += texture(uSource, vUv + vec2(h.x, -h.y)).rgb * 2.0;
  c += texture(uSource, vUv + vec2(0.0, -h.y * 2.0)).rgb;
  c += texture(uSource, vUv + vec2(-h.x, -h.y)).rgb * 2.0;
  fragColor = vec4(c / 12.0, 1.0);
}
)";
constexpr auto UPSAMPLE_FRAGMENT_SHADER_TEXT =
    Squeezed<SqueezedSize(UPSAMPLE_FRAGMENT_SHADER_SOURCE)>(UPSAMPLE_FRAGMENT_SHADER_SOURCE);
const char* const UPSAMPLE_FRAGMENT_SHADER = UPSAMPLE_FRAGMENT_SHADER_TEXT.text;

// Bloom is added to the scene, not mixed with it, so it can only brighten. At strength 0 the bloom
// texture has no effect on the result. The output is opaque whatever alpha the scene holds.
constexpr std::string_view COMPOSITE_FRAGMENT_SHADER_SOURCE = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uBloomStrength;  // 0 without post-processing
out vec4 fragColor;
void main() {
  vec3 c = texture(uScene, vUv).rgb;
  if (uBloomStrength > 0.0) c += texture(uBloom, vUv).rgb * uBloomStrength;
  fragColor = vec4(c, 1.0);
}
)";
constexpr auto COMPOSITE_FRAGMENT_SHADER_TEXT =
    Squeezed<SqueezedSize(COMPOSITE_FRAGMENT_SHADER_SOURCE)>(COMPOSITE_FRAGMENT_SHADER_SOURCE);
const char* const COMPOSITE_FRAGMENT_SHADER = COMPOSITE_FRAGMENT_SHADER_TEXT.text;

}  // namespace zorvane
