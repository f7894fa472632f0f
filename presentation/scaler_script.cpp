// Camera fitting and zoom easing for the board scene.
#include "presentation/scaler_script.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ease.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace zorvane {

void ScalerScript::SetZoom(float zoomFactor) {
  // A zero or negative zoom has no view to show; keep the current target.
  if (!std::isfinite(zoomFactor) || zoomFactor <= 0) {
    LogWarn("ScalerScript: ignoring zoom factor ", zoomFactor);
    return;
  }
  targetResizeFactor = 1 / zoomFactor;
}

void ScalerScript::Update() {
  resizeFactor = Ease(resizeFactor, targetResizeFactor, GetRuntime().DeltaTime(), ZOOM_RATE);
  ResizeCamera();
}

void ScalerScript::ResizeCamera() {
  if (!MainCamera) return;
  const Display& display = GetRuntime().GetDisplay();
  // The camera follows the screen; the adaptive resolution only changes how
  // many pixels draw the same view.
  MainCamera->aspect = static_cast<float>(display.Width()) / static_cast<float>(display.Height());
  const float aspect = MainCamera->aspect;
  const int width = display.Width();
  if (previousAspect && *previousAspect == aspect && previousResizeFactor == resizeFactor && previousWidth == width)
    return;
  previousAspect = aspect;
  previousResizeFactor = resizeFactor;
  previousWidth = width;
  ResizeOrthographic(*MainCamera);
}

void ScalerScript::ResizeOrthographic(Camera& camera) {
  camera.orthographicSize = std::max(BASE_WIDTH / camera.aspect, BASE_HEIGHT) * resizeFactor;
  if (CameraTransform) CameraTransform->SetPosition({0, 50, 0});
  if (UpdateScale) UpdateScale(glm::vec3(1) / SCALE_FACTOR);
}

}  // namespace zorvane
