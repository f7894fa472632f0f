// What one frame shows, gathered from the scene without touching the GPU:
// the meshes and sprites the camera sees, the UI elements in the order they
// stack, the camera, the post-processing and the sizes.
//
// A back end compares each frame's picture with the last one it drew and
// skips the drawing (and the swap) when they are equal, so a board at rest
// costs no GPU work and no battery, whatever component last moved or faded
// something. Everything that can change a pixel must therefore be in here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/color.h"
#include "platform/core/sprite_shapes.h"
#include "platform/core/ui.h"

namespace zorvane {

class Camera;
class Scene;
class SceneObject;

// A stable 64-bit key of a text, so a picture can be compared with one whose
// strings have since gone.
uint64_t TextKey(std::string_view text);

struct MeshDraw {
  const std::string* mesh = nullptr;  // alive for the frame only
  uint64_t meshKey = 0;
  glm::mat4 model{1};
  Color color{1};
  float distance = 0;  // along the camera's view, for sorting
  uint32_t order = 0;  // scene order, which breaks ties
};

struct SpriteDraw {
  const std::string* sprite = nullptr;  // alive for the frame only
  uint64_t spriteKey = 0;
  SpriteShape shape = SpriteShape::Rectangle;
  glm::mat4 model{1};
  glm::vec2 size{1};
  Color color{1};
  int sortingOrder = 0;
  float distance = 0;
  uint32_t order = 0;
};

struct WorldDrawList {
  std::vector<MeshDraw> opaque;       // in scene order
  std::vector<MeshDraw> transparent;  // alpha below one, far to near
  std::vector<SpriteDraw> sprites;    // by sorting order, then far to near
  void Clear();
  bool Empty() const { return opaque.empty() && transparent.empty() && sprites.empty(); }
};

// Every visible mesh and sprite renderer on a live, active object. Hidden
// renderers, disabled ones and fully transparent colours draw nothing.
// The second form refills `out`, keeping its storage.
WorldDrawList CollectWorld(const Scene& scene, const Camera& camera);
void CollectWorld(const Scene& scene, const Camera& camera, WorldDrawList* out);

// One UI element as it shows: an image's filled rectangle, or a text laid
// out in its rectangle (the renderer turns it into glyphs).
struct UiDraw {
  enum class Kind { Image, Text };
  Kind kind = Kind::Image;
  // Image: the canvas-space corners of the filled part (lower-left,
  // upper-left, upper-right, lower-right).
  glm::vec2 corner[4];
  // Text: the element's canvas transform and its rectangle in local space.
  glm::mat4 model{1};
  glm::vec2 lo{0}, hi{0};
  const std::string* text = nullptr;  // alive for the frame only
  uint64_t textKey = 0;
  float fontSize = 0;
  bool icons = false;  // drawn in the icon font
  UiText::Align align = UiText::Align::Center;
  Color color{1};  // group alpha and button tint included
};

// The UI of every canvas, lowest sorting order first, each canvas's tree
// depth first (an element before its children, siblings in order), so later
// elements lie over earlier ones: the same walk as the event system's hit
// test. Images are filled from the left by their fill amount; a button
// tints its image while pressed and greys it while not interactable.
void CollectUiDraws(const Scene& scene, std::vector<UiDraw>* out, std::vector<const SceneObject*>* scratch);

// How a scene without a post-processing layer or volume is drawn.
struct PictureDefaults {
  bool postProcessing = true;
  float bloomIntensity = 0.3f;
};

struct FramePicture {
  int renderWidth = 0, renderHeight = 0;  // the scene's drawing size
  int screenWidth = 0, screenHeight = 0;  // the window's drawable
  bool hasScene = false;
  bool hasCamera = false;
  glm::mat4 view{1}, projection{1};
  glm::quat cameraRotation{1, 0, 0, 0};
  glm::vec3 cameraForward{0, 0, 1};
  Color background{0, 0, 0, 1};
  bool postProcessing = true;
  float bloom = 0.3f;
  WorldDrawList world;
  std::vector<UiDraw> ui;
  std::vector<const SceneObject*> scratch;  // reused by the UI walk

  // Whether the two would put the same pixels on the screen.
  bool SameAs(const FramePicture& other) const;
};

// Refills `out` with the scene's picture through `camera` (nullptr: the
// background and the UI only).
void CollectPicture(const Scene& scene, const Camera* camera, const PictureDefaults& defaults, int renderWidth,
                    int renderHeight, int screenWidth, int screenHeight, FramePicture* out);

// The camera a scene is drawn through: the one on "Main Camera", else the
// first there is; nullptr when the scene has none.
const Camera* MainCameraOf(const Scene& scene);

}  // namespace zorvane
