// What one frame draws, gathered from the scene: the meshes and sprites the
// camera sees, and the UI quads in the order they stack. Nothing here
// touches the GPU, so the gathering is tested without a context.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/camera.h"
#include "platform/core/color.h"
#include "platform/core/scene.h"
#include "platform/gles/font_atlas.h"
#include "platform/gles/sprite_shapes.h"

namespace zorvane {

struct MeshDraw {
  const std::string* mesh = nullptr;  // the renderer's mesh name, alive for the frame
  glm::mat4 model{1};
  Color color{1};
  float distance = 0;  // along the camera's view, for sorting
};

struct SpriteDraw {
  const std::string* sprite = nullptr;
  SpriteShape shape = SpriteShape::Rectangle;
  glm::mat4 model{1};
  glm::vec2 size{1};
  Color color{1};
  int sortingOrder = 0;
  float distance = 0;
};

struct WorldDrawList {
  std::vector<MeshDraw> opaque;       // in scene order
  std::vector<MeshDraw> transparent;  // alpha below one, far to near
  std::vector<SpriteDraw> sprites;    // by sorting order, then far to near
};

// Every visible mesh and sprite renderer on a live, active object. Hidden
// renderers, disabled ones and fully transparent colours draw nothing.
WorldDrawList CollectWorld(const Scene& scene, const Camera& camera);

enum class UiQuadKind {
  Solid = 0,  // a flat rectangle of the colour
  Text = 1,   // a glyph: `cell` is its rectangle in the font atlas, in pixels
};

struct UiQuad {
  // Canvas-space corners: lower-left, upper-left, upper-right, lower-right.
  glm::vec2 corner[4];
  glm::vec2 cell[4];  // atlas pixels at the same corners (Text only)
  Color color{1};     // group alpha and button tint included
  UiQuadKind kind = UiQuadKind::Solid;
};

// The UI of every canvas, lowest sorting order first, each canvas's tree
// depth first (an element before its children, siblings in order), so later
// quads lie over earlier ones. Images are filled from the left by their fill
// amount; a button tints its image while pressed and greys it while not
// interactable. `font` may be nullptr (texts are then left out).
std::vector<UiQuad> CollectUi(const Scene& scene, FontAtlas* font);

}  // namespace zorvane
