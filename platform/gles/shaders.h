// The GLSL ES 3.00 sources of the renderer's programs (WebGL2 runs them too).
#pragma once

namespace zorvane {

// Lit meshes: the board tray and the pieces.
extern const char* const MESH_VERTEX_SHADER;
extern const char* const MESH_FRAGMENT_SHADER;
// Sprites lying in the scene (the chains' hint bars).
extern const char* const SPRITE_VERTEX_SHADER;
extern const char* const SPRITE_FRAGMENT_SHADER;
// UI quads: flat colours and glyphs from the font's distance field.
extern const char* const UI_VERTEX_SHADER;
extern const char* const UI_FRAGMENT_SHADER;
// One triangle over the whole target, for the post-processing passes.
extern const char* const FULLSCREEN_VERTEX_SHADER;
extern const char* const BRIGHT_PASS_FRAGMENT_SHADER;
extern const char* const DOWNSAMPLE_FRAGMENT_SHADER;
extern const char* const UPSAMPLE_FRAGMENT_SHADER;
extern const char* const COMPOSITE_FRAGMENT_SHADER;

}  // namespace zorvane
