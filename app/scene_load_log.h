// Every scene activation of a run, with the game time of the frame that made it.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/event.h"

namespace zorvane {

class Runtime;

struct SceneActivation {
  double time = 0;  // game seconds
  std::string scene;
};

// What the state dump calls the sounds of every scene a run has shown, by
// the id of the source that played them: a board's effects and its snaps,
// the intro's two snaps and its dong.
struct SoundNames {
  std::unordered_map<uint64_t, std::string> plays;     // a source whose Play is the named sound
  std::unordered_map<uint64_t, std::string> oneShots;  // a source whose one-shots are
};

class SceneLoadLog {
 public:
  // Listens from now until destroyed; the runtime must outlive the log.
  explicit SceneLoadLog(Runtime& runtime);
  ~SceneLoadLog();
  SceneLoadLog(const SceneLoadLog&) = delete;
  SceneLoadLog& operator=(const SceneLoadLog&) = delete;

  const std::vector<SceneActivation>& Activations() const { return activations_; }
  const SoundNames& Sounds() const { return sounds_; }

 private:
  Runtime& runtime_;
  void NameSounds();

  std::vector<SceneActivation> activations_;
  SoundNames sounds_;
  Subscription activated_;
};

}  // namespace zorvane
