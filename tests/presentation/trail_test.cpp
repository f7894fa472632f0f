// The tutorial's hand: its path along each chain family, which way a move's
// sign sends it, its 2.5-second gesture and its wrap, a restart on a new
// move, and the stop that hides it at once.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "board/chain_script.h"
#include "board/slot_script.h"
#include "platform/core/renderers.h"
#include "platform/core/rotation.h"
#include "presentation/trail_script.h"
#include "tests/presentation/effects_fixture.h"

namespace zorvane::testing {
namespace {

constexpr int FPS = 20;
constexpr double FRAME = 1.0 / FPS;
constexpr float HALF_PATH = 2.0f;
constexpr float HEIGHT = 3.0f;
// The fade starts part-visible, so a hand shown again at cycle position 0 is told apart from a stopped one.
constexpr float FADE_AT_START = 0.2f, FADE_AT_END = 0.8f;

// A trail over a board whose chains, one per family, all have their middle at `middle`.
class Trail : public ::testing::Test {
 protected:
  Trail()
      : stage(
            [this](Scene& s) {
              SceneObject& root = s.CreateObject("Trail");
              root.SetPosition({0, HEIGHT, 0});
              trail = &root.AddComponent<TrailScript>();
              trail->RotationTransform = &s.CreateObject("Rotation", &root);
              trail->LeftPivotTransform = &s.CreateObject("Left", trail->RotationTransform);
              trail->LeftPivotTransform->SetLocalPosition({-HALF_PATH, 0, 0});
              trail->RightPivotTransform = &s.CreateObject("Right", trail->RotationTransform);
              trail->RightPivotTransform->SetLocalPosition({HALF_PATH, 0, 0});
              trail->HandTransform = &s.CreateObject("Hand", &root);
              trail->HandRotatorTransform = &s.CreateObject("Rotator", trail->HandTransform);
              hand = &trail->HandRotatorTransform->AddComponent<SpriteRenderer>("tutorial-hand");
              hand->color = {0.5f, 0.6f, 0.7f, 1};  // the scene's look until the first demonstration
              trail->HandRenderer = hand;
              trail->MoveCurve = AnimationCurve::Linear(0, 0, 1, 1);
              trail->FadeCurve = AnimationCurve::Linear(0, FADE_AT_START, 1, FADE_AT_END);
              const ChainType types[] = {ChainType::LeftRight, ChainType::TopLeftBotRight, ChainType::TopRightBotLeft};
              for (int i = 0; i < 3; ++i) {
                SceneObject& o = s.CreateObject("Chain");
                chains[i] = &o.AddComponent<ChainScript>();
                chains[i]->ChainType = types[i];
                for (const glm::vec3& at : {middle - glm::vec3(1, 0, 0), middle + glm::vec3(1, 0, 0)}) {
                  SceneObject& slot = s.CreateObject("Slot", &o);
                  slot.SetPosition(at);
                  chains[i]->Slots.push_back(&slot.AddComponent<SlotScript>());
                }
              }
            },
            FPS) {}

  glm::vec3 Hand() const { return trail->HandTransform->Position(); }
  glm::vec3 Left() const { return trail->LeftPivotTransform->Position(); }
  glm::vec3 Right() const { return trail->RightPivotTransform->Position(); }
  // The path's direction in the board's plane, as an angle from +x toward +z.
  static float Heading(const glm::vec3& from, const glm::vec3& to) {
    return glm::degrees(std::atan2(to.z - from.z, to.x - from.x));
  }

  const glm::vec3 middle{0.5f, 0, -1.5f};
  TrailScript* trail = nullptr;
  SpriteRenderer* hand = nullptr;
  ChainScript* chains[3] = {};
  // Last: building the scene fills the pointers above.
  Stage stage;
};

TEST_F(Trail, EachFamilyTurnsThePathAlongItsChainThroughTheChainsMiddle) {
  // The path's heading per family, and the hand's tilt; left and right rows turn the path half round.
  struct Case {
    int chain;
    float path, tilt;
  } const cases[] = {{0, 180, 0}, {1, 240, 30}, {2, -60, -15}};
  for (const Case& c : cases) {
    trail->PlayMove({chains[c.chain], -1});
    const glm::quat expected = EulerRotation(0, c.path, 0);
    EXPECT_NEAR(std::abs(glm::dot(trail->RotationTransform->LocalRotation(), expected)), 1, 1e-5) << c.chain;
    EXPECT_NEAR(std::abs(glm::dot(trail->HandRotatorTransform->Rotation(), EulerRotation(0, c.tilt, 0))), 1, 1e-5)
        << c.chain;
    const glm::vec3 centre = 0.5f * (trail->FromPosition() + trail->ToPosition());
    EXPECT_NEAR(glm::distance(centre, middle + glm::vec3(0, HEIGHT, 0)), 0, 1e-4) << c.chain;
    EXPECT_NEAR(glm::distance(trail->FromPosition(), trail->ToPosition()), 2 * HALF_PATH, 1e-4) << c.chain;
    // A turn about the vertical by the path's angle carries +x to (cos, 0, -sin).
    const float a = glm::radians(c.path);
    const glm::vec3 along = glm::normalize(Right() - Left());
    EXPECT_NEAR(along.x, std::cos(a), 1e-4) << c.chain;
    EXPECT_NEAR(along.z, -std::sin(a), 1e-4) << c.chain;
  }
}

TEST_F(Trail, ANegativeCountRunsFromTheLeftPivotAndZeroOrAPositiveCountFromTheRight) {
  const struct {
    int count;
    bool fromLeft;
  } cases[] = {{-1, true}, {-3, true}, {0, false}, {1, false}, {2, false}};
  for (const auto& c : cases) {
    trail->PlayMove({chains[0], c.count});
    EXPECT_EQ(trail->FromPosition(), c.fromLeft ? Left() : Right()) << c.count;
    EXPECT_EQ(trail->ToPosition(), c.fromLeft ? Right() : Left()) << c.count;
  }
}

TEST_F(Trail, TheGestureTakesTwoAndAHalfSecondsAndWrapsBackToItsStart) {
  trail->PlayMove({chains[0], 0});
  const glm::vec3 from = trail->FromPosition(), to = trail->ToPosition();
  stage.Frames(1);  // 0.05 s in: 2 % of the way
  EXPECT_NEAR(glm::distance(Hand(), from + (to - from) * 0.02f), 0, 1e-3);
  stage.Frames(24);  // 1.25 s: half way, half faded in
  EXPECT_NEAR(glm::distance(Hand(), 0.5f * (from + to)), 0, 1e-3);
  EXPECT_NEAR(hand->color.a, 0.5f * (FADE_AT_START + FADE_AT_END), 1e-3);
  stage.Frames(24);  // 2.45 s: nearly there
  EXPECT_NEAR(glm::distance(Hand(), from + (to - from) * 0.98f), 0, 1e-3);
  EXPECT_NEAR(hand->color.a, FADE_AT_START + 0.98f * (FADE_AT_END - FADE_AT_START), 1e-3);
  stage.Frames(1);  // 2.5 s: back at the start
  EXPECT_NEAR(glm::distance(Hand(), from), 0, 1e-3);
  EXPECT_NEAR(hand->color.a, FADE_AT_START, 1e-3);
  // The hand keeps the colour the scene gave it; only its alpha follows the fade.
  EXPECT_FLOAT_EQ(hand->color.r, 0.5f);
  EXPECT_FLOAT_EQ(hand->color.b, 0.7f);
}

TEST_F(Trail, ANewMoveRestartsTheGestureAtItsStartOnTheNewPath) {
  trail->PlayMove({chains[0], -1});
  stage.Frames(30);  // well into the first gesture
  trail->PlayMove({chains[1], 1});
  EXPECT_EQ(trail->FromPosition(), Right());
  stage.Frames(1);
  const glm::vec3 from = trail->FromPosition(), to = trail->ToPosition();
  EXPECT_NEAR(glm::distance(Hand(), from + (to - from) * static_cast<float>(FRAME * 0.4)), 0, 1e-3);
  // Moving the pivots later leaves the path of this gesture alone.
  trail->RotationTransform->SetLocalRotation(EulerRotation(0, 90, 0));
  stage.Frames(25);
  EXPECT_NEAR(glm::distance(Hand(), from + (to - from) * static_cast<float>(26 * FRAME * 0.4)), 0, 1e-3);
}

TEST_F(Trail, AStopHidesTheHandAtOnceAndTheNextMoveShowsItFromTheFirstFrame) {
  trail->PlayMove({chains[2], -1});
  stage.Frames(10);
  const glm::vec3 where = Hand();
  trail->StopMove();
  EXPECT_FALSE(trail->CurrentMove().has_value());
  EXPECT_EQ(hand->color, Color(1, 1, 1, 0));
  stage.Frames(10);
  EXPECT_EQ(hand->color.a, 0) << "a stopped hand stays hidden";
  EXPECT_EQ(Hand(), where) << "and still";
  trail->PlayMove({chains[2], -1});
  stage.Frames(1);
  EXPECT_NEAR(hand->color.a, FADE_AT_START + static_cast<float>(FRAME * 0.4) * (FADE_AT_END - FADE_AT_START), 1e-4);
  // Stopping an idle trail does nothing more.
  trail->StopMove();
  trail->StopMove();
  EXPECT_EQ(hand->color, Color(1, 1, 1, 0));
}

TEST_F(Trail, CurvesOutsideZeroToOneAreClamped) {
  trail->MoveCurve = AnimationCurve::Linear(0, -1, 1, 3);
  trail->FadeCurve = AnimationCurve::Linear(0, -2, 1, 4);
  trail->PlayMove({chains[0], -1});
  stage.Frames(1);
  EXPECT_NEAR(glm::distance(Hand(), trail->FromPosition()), 0, 1e-4);
  EXPECT_EQ(hand->color.a, 0);
  stage.Frames(40);
  EXPECT_NEAR(glm::distance(Hand(), trail->ToPosition()), 0, 1e-4);
  EXPECT_EQ(hand->color.a, 1);
}

}  // namespace
}  // namespace zorvane::testing
