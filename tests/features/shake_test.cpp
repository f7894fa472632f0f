// The shake detector on a scripted acceleration sensor: a device lying still
// never shakes; a jolt that stands out by more than 2 g starts a shake once,
// and it stops a tenth of a second after the last such frame.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "features/shake_script.h"
#include "platform/headless/headless_platform.h"
#include "tests/board/board_fixture.h"

namespace zorvane::testing {
namespace {

const glm::vec3 GRAVITY{0, 0, -1};  // face up on a table

// A scene holding only the detector, and what it raised at which frame.
class ShakeRig {
 public:
  ShakeRig() {
    platform_.GetRuntime().Scenes().Register("Shake", [this](Scene& s) {
      shake_ = &s.CreateObject("Shake").AddComponent<ShakeScript>();
      shake_->OnShakeStart.Subscribe([this] { starts.push_back(frame_); });
      shake_->OnShakeStop.Subscribe([this] { stops.push_back(frame_); });
    });
    platform_.GetRuntime().Scenes().LoadScene(0);
    platform_.GetRuntime().RunFrame();
  }
  // One frame with the sensor reading `a`; returns the frame's number.
  int Frame(const glm::vec3& a) {
    platform_.Accelerometer().Set(a);
    ++frame_;
    platform_.GetRuntime().RunFrame();
    return frame_;
  }
  void Frames(int n, const glm::vec3& a) {
    for (int i = 0; i < n; ++i) Frame(a);
  }
  ShakeScript& shake() { return *shake_; }

  std::vector<int> starts, stops;

 private:
  HeadlessPlatform platform_;  // 60 frames a second
  ShakeScript* shake_ = nullptr;
  int frame_ = 0;
};

TEST(ShakeDetector, ADeviceLyingStillNeverShakesFromTheFirstFrameOn) {
  ShakeRig rig;
  rig.Frames(600, GRAVITY);
  EXPECT_TRUE(rig.starts.empty());
  EXPECT_TRUE(rig.stops.empty());
  EXPECT_NEAR(rig.shake().LowPassAcceleration().z, -1, 1e-3);
}

TEST(ShakeDetector, OnlyAJoltStandingOutByMoreThanTwoGStartsAShake) {
  struct Case {
    float jolt;  // g, across the table, for one frame
    bool shakes;
  };
  // The filter takes a sixtieth of the jolt at once, so what stands out is 59/60 of it.
  for (const Case& c :
       {Case{2.0f, false}, Case{2.0f * 60 / 59 - 0.01f, false}, Case{2.0f * 60 / 59 + 0.01f, true}, Case{5.0f, true}}) {
    SCOPED_TRACE(c.jolt);
    ShakeRig rig;
    rig.Frames(600, GRAVITY);
    rig.Frame(GRAVITY + glm::vec3(c.jolt, 0, 0));
    rig.Frames(60, GRAVITY);
    EXPECT_EQ(rig.starts.size(), c.shakes ? 1u : 0u);
    EXPECT_EQ(rig.stops.size(), c.shakes ? 1u : 0u);
  }
}

TEST(ShakeDetector, AShakeStartsOnceAndStopsATenthOfASecondAfterItsLastJolt) {
  ShakeRig rig;
  rig.Frames(120, GRAVITY);
  // Jolts back and forth on every other frame for a while.
  int last = 0;
  for (int i = 0; i < 20; ++i) {
    const int frame = rig.Frame(GRAVITY + glm::vec3(i % 2 ? -4.0f : 4.0f, 0, 0));
    if (i == 0) {
      EXPECT_EQ(rig.starts, std::vector<int>{frame});
    }
    last = frame;
    rig.Frame(GRAVITY);
  }
  EXPECT_EQ(rig.starts.size(), 1u);
  EXPECT_TRUE(rig.shake().IsShaking());
  // Six frames of a sixtieth are the tenth of a second.
  rig.Frames(60, GRAVITY);
  EXPECT_EQ(rig.stops, std::vector<int>{last + 6});
  EXPECT_FALSE(rig.shake().IsShaking());
  // A later jolt is a new shake.
  const int again = rig.Frame(GRAVITY + glm::vec3(0, 5, 0));
  rig.Frames(10, GRAVITY);
  EXPECT_EQ(rig.starts, (std::vector<int>{rig.starts.front(), again}));
  EXPECT_EQ(rig.stops.size(), 2u);
}

// Both boards carry a detector that reads the device's own sensor.
TEST(ShakeDetector, EachBoardSceneWatchesTheDevicesSensor) {
  for (const char* scene : {"EasyScene", "HardScene"}) {
    SCOPED_TRACE(scene);
    BoardRun run(scene);
    SceneObject* object = run.rt().Scenes().ActiveScene()->Find("Shake");
    ASSERT_NE(object, nullptr);
    ShakeScript* shake = object->GetComponent<ShakeScript>();
    ASSERT_NE(shake, nullptr);
    run.platform().Accelerometer().Set(GRAVITY);
    run.Frames(60);
    EXPECT_FALSE(shake->IsShaking());
    run.platform().Accelerometer().Set(GRAVITY + glm::vec3(6, 0, 0));
    run.Frames(1);
    EXPECT_TRUE(shake->IsShaking());
    GameSettings::ResetForTests();
  }
}

}  // namespace
}  // namespace zorvane::testing
