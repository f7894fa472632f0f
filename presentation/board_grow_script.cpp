// The grow's ease back to full size.
#include "presentation/board_grow_script.h"

#include "platform/core/ease.h"
#include "platform/core/runtime.h"

namespace zorvane {

void BoardGrowScript::ExplicitLateUpdate() {
  // A pop under way when less motion is asked for ends at once.
  currentScale = Reduced() ? targetScale : Ease(currentScale, targetScale, GetRuntime().DeltaTime(), GROW_RATE);
  if (Transform) Transform->SetLocalScale(glm::vec3(currentScale));
}

}  // namespace zorvane
