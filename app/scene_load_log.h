// Every scene activation of a run, with the game time of the frame that made it.
#pragma once

#include <string>
#include <vector>

#include "platform/core/event.h"

namespace zorvane {

class Runtime;

struct SceneActivation {
  double time = 0;  // game seconds
  std::string scene;
};

class SceneLoadLog {
 public:
  // Listens from now until destroyed; the runtime must outlive the log.
  explicit SceneLoadLog(Runtime& runtime);
  ~SceneLoadLog();
  SceneLoadLog(const SceneLoadLog&) = delete;
  SceneLoadLog& operator=(const SceneLoadLog&) = delete;

  const std::vector<SceneActivation>& Activations() const { return activations_; }

 private:
  Runtime& runtime_;
  std::vector<SceneActivation> activations_;
  Subscription activated_;
};

}  // namespace zorvane
