// Fits the board scene's orthographic camera to the screen and eases its zoom.
#pragma once

#include <functional>
#include <optional>

#include <glm/glm.hpp>

#include "platform/core/camera.h"
#include "platform/core/scene_object.h"

namespace zorvane {

// The board is laid out for a 9:16 portrait screen. Whatever the screen, the
// camera shows at least the layout's full width and full height, whichever
// binds, so nothing of it is cut off on a tall phone or a wide tablet. A zoom
// factor on top eases toward its target (the settings menu zooms in on the
// board while it is open).
class ScalerScript final : public Component {
 public:
  // Half the width and half the height that are always visible at zoom 1.
  static constexpr float BASE_WIDTH = 3.5915499f;
  static constexpr float BASE_HEIGHT = 6.3849773f;
  static constexpr float BASE_ASPECT = 0.5625f;  // width / height of the layout
  // The UI layout is drawn 1 / SCALE_FACTOR larger.
  static constexpr float SCALE_FACTOR = 0.75f;
  // Share of the remaining way the zoom covers per second (clamped per frame).
  static constexpr float ZOOM_RATE = 9.0f;

  // ---- set in the scene -------------------------------------------------
  SceneObject* CameraTransform = nullptr;
  Camera* MainCamera = nullptr;
  // Told the UI layout's scale after every camera change, so the layout (and
  // the board's touch surface under it) re-measures itself against the new
  // view.
  std::function<void(const glm::vec3& scale)> UpdateScale;

  // The first fit, once the scene has set the fields: the camera is fitted
  // before the first frame is drawn.
  void Created() override { ResizeCamera(); }

  // 2.5 shows the board 2.5 times larger; 1 goes back to the plain fit.
  void SetZoom(float zoomFactor);
  // Refits the camera if the aspect, the screen width or the zoom changed
  // since the last fit.
  void ResizeCamera();
  void ResizeOrthographic(Camera& camera);

  void Update() override;

  // ---- read-outs ------------------------------------------------------------
  float ResizeFactor() const { return resizeFactor; }
  float TargetResizeFactor() const { return targetResizeFactor; }
  std::optional<float> PreviousAspect() const { return previousAspect; }
  int PreviousWidth() const { return previousWidth; }

 private:
  std::optional<float> previousAspect;
  float resizeFactor = 1;
  float targetResizeFactor = 1;
  float previousResizeFactor = 1;
  int previousWidth = 0;
};

}  // namespace zorvane
