// Renderer components.
#include "platform/core/renderers.h"

namespace zorvane {

const Material MeshRenderer::kDefault{};

Material& MeshRenderer::MakeMaterialCopy() {
  // Copies only on the first call, so later calls keep changes already made.
  if (!own_) own_ = std::make_unique<Material>(shared_ ? *shared_ : kDefault);
  return *own_;
}

}  // namespace zorvane
