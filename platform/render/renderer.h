// Drawing a scene: the board's meshes and sprites through the main camera,
// then the UI canvases on top. Back ends own the GPU context; a renderer only
// needs one to be current when it is made and when it draws.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/frame_picture.h"
#include "platform/core/whole_file.h"

namespace zorvane {

class Scene;
class Camera;

struct RenderSettings {
  // Where the models (board.obj, tetrahedron.obj) and the font are.
  std::filesystem::path assetsFolder;
  // The post-processing stage (bloom) and its glow for scenes that carry no
  // PostProcessLayer or PostProcessVolume of their own; off draws the scene
  // straight, and a scene's layer cannot switch it back on.
  bool postProcessing = true;
  float bloomIntensity = 0.3f;
  // Multisampling of the scene's edges: samples per pixel, 0 or 1 for none;
  // capped at what the driver offers.
  int antialiasing = 4;
};

// RGBA8 pixels, rows from the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Draws a picture into the current framebuffer of its screen size,
  // rendering the scene at its rendering size (the adaptive resolution) and
  // scaling up to the screen. The picture's scene must still be alive.
  virtual void Render(const FramePicture& picture) = 0;
  // Gathers the scene's picture and draws it.
  void Render(const Scene& scene, const Camera* camera, int renderWidth, int renderHeight, int windowWidth,
              int windowHeight);
  PictureDefaults Defaults() const { return {settings.postProcessing, settings.bloomIntensity}; }
  // The last frame drawn, as shown in the window. Read it before the back
  // end swaps buffers: a window's back buffer is undefined after a swap.
  // Empty when nothing was drawn.
  virtual Image ReadFrame() = 0;
  RenderSettings settings;

 private:
  FramePicture scratch_;
};

// The OpenGL ES 3 (or WebGL2) renderer; nullptr with a logged reason when the
// context lacks what it needs or the assets cannot be loaded. The assets
// folder holds models/board.obj, models/tetrahedron.obj (and any other mesh
// a scene names, as models/<name>.obj) and fonts/DejaVuSans.ttf. The context
// must also be current when the renderer is destroyed.
std::unique_ptr<Renderer> MakeGlesRenderer(const RenderSettings& settings);

// Writes a PNG as WriteWholeFile writes any file (whole, through links, into
// devices and pipes as they stand, never into one of `kept`); false with a
// logged reason on failure.
bool WritePng(const Image& image, const std::filesystem::path& path, std::span<const KeptFile> kept = {});
// Reads a PNG (or any image stb_image knows) as RGBA8; false with a logged
// reason when the file is missing or not an image.
bool ReadPng(const std::filesystem::path& path, Image* image);

}  // namespace zorvane
