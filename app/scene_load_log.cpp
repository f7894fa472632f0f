// Recording scene activations as the scene manager announces them.
#include "app/scene_load_log.h"

#include "platform/core/runtime.h"
#include "platform/core/scene.h"

namespace zorvane {

SceneLoadLog::SceneLoadLog(Runtime& runtime) : runtime_(runtime) {
  activated_ = runtime_.Scenes().OnSceneActivated.Subscribe([this](const std::string& scene) {
    activations_.push_back({runtime_.Now(), scene});
  });
}

SceneLoadLog::~SceneLoadLog() { runtime_.Scenes().OnSceneActivated.Unsubscribe(activated_); }

}  // namespace zorvane
