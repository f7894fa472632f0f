// Test scaffolding for the effects: a scene the test builds itself on the
// headless back end, and a sound player that records what it is asked to play.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/scene.h"
#include "platform/headless/headless_platform.h"
#include "presentation/sound_player.h"

namespace zorvane::testing {

class RecordingSoundPlayer final : public SoundPlayer {
 public:
  void PlaySfx(SfxType sfxType) override { played.push_back(sfxType); }
  void StopSfx(SfxType) override {}
  void PlaySnap() override {}
  void ToggleSfx(bool) override {}
  void ToggleBgm(bool) override {}
  void ExplicitLateUpdate() override {}

  std::vector<SfxType> played;
};

// A scene filled by `build`, loaded and started: its components are created
// and have run one frame once the constructor returns.
class Stage {
 public:
  explicit Stage(std::function<void(Scene&)> build, int fps = 60) {
    HeadlessOptions o;
    o.framesPerSecond = fps;
    platform_ = std::make_unique<HeadlessPlatform>(o);
    rt().Scenes().Register("Stage", std::move(build));
    rt().Scenes().LoadScene(0);
    rt().RunFrame();  // loads and creates
    rt().RunFrame();  // starts
  }
  Runtime& rt() { return platform_->GetRuntime(); }
  Scene& scene() { return *rt().Scenes().ActiveScene(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt().RunFrame();
  }

 private:
  std::unique_ptr<HeadlessPlatform> platform_;
};

}  // namespace zorvane::testing
