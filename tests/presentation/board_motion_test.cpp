// The board's shake and grow, on their own and as the board's frame tick drives them.
#include <gtest/gtest.h>

#include <cmath>

#include "presentation/board_grow_script.h"
#include "presentation/board_shake_script.h"
#include "tests/board/board_fixture.h"
#include "tests/presentation/effects_fixture.h"

namespace zorvane::testing {
namespace {

constexpr int FPS = 60;

class Motion : public ::testing::Test {
 protected:
  Motion()
      : stage([this](Scene& s) {
          target = &s.CreateObject("Board");
          shake = &target->AddComponent<BoardShakeScript>();
          shake->Transform = target;
          grown = &s.CreateObject("Grown");
          grow = &grown->AddComponent<BoardGrowScript>();
          grow->Transform = grown;
        }, FPS) {}

  // One frame and the board's tick of the two.
  void Tick() {
    stage.Frames(1);
    shake->ExplicitLateUpdate();
    grow->ExplicitLateUpdate();
  }
  glm::vec3 ShakeAt(float intensity) {
    const double t = stage.rt().Now();
    const double x = std::sin(7 * t * (10 + 0.25 * std::sin(t)));
    const double z = std::cos(6 * t * (10 + 0.25 * std::cos(t)));
    const float amount = BoardShakeScript::MAX_SHAKE_AMOUNT * intensity;
    return glm::vec3(static_cast<float>(x), 0, static_cast<float>(z)) * amount;
  }
  void ExpectPosition(const glm::vec3& want) {
    const glm::vec3 p = target->Position();
    EXPECT_NEAR(p.x, want.x, 1e-5f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_NEAR(p.z, want.z, 1e-5f);
  }

  SceneObject* target = nullptr;
  SceneObject* grown = nullptr;
  BoardShakeScript* shake = nullptr;
  BoardGrowScript* grow = nullptr;
  Stage stage;
};

// With less motion asked for, however hard the board is charged or popped,
// it stays at the origin and at its own size; the charge itself still eases.
TEST_F(Motion, WithLessMotionTheBoardStaysAtTheOriginAndItsSize) {
  bool reduced = true;
  shake->ReducedMotion = &reduced;
  grow->ReducedMotion = &reduced;
  target->SetPosition({0.3f, 0, 0.2f});
  shake->SetShakeIntensity(1, 4);
  grow->Grow(1.4f);
  for (int i = 0; i < 90; ++i) {
    Tick();
    ASSERT_EQ(target->Position(), glm::vec3(0)) << "frame " << i;
    ASSERT_EQ(grown->LocalScale(), glm::vec3(1)) << "frame " << i;
  }
  EXPECT_GT(shake->ShakeIntensity(), 0.9f);
  // Motion allowed again in play: the next tick shakes and the next pop grows.
  reduced = false;
  Tick();
  ExpectPosition(ShakeAt(shake->ShakeIntensity()));
  EXPECT_GT(glm::length(target->Position()), 0.0f);
  grow->Grow(1.4f);
  Tick();
  EXPECT_GT(grown->LocalScale().x, 1.2f);
}

TEST_F(Motion, AZeroRateShakesAtFullIntensityAtOnceAndStopsAtOnce) {
  shake->SetShakeIntensity(1, 0);
  Tick();
  EXPECT_EQ(shake->ShakeIntensity(), 1.0f);
  ExpectPosition(ShakeAt(1));
  EXPECT_GT(glm::length(target->Position()), 0.0f);
  for (int i = 0; i < 30; ++i) {
    Tick();
    EXPECT_LE(std::abs(target->Position().x), BoardShakeScript::MAX_SHAKE_AMOUNT + 1e-6f);
    EXPECT_LE(std::abs(target->Position().z), BoardShakeScript::MAX_SHAKE_AMOUNT + 1e-6f);
  }
  shake->SetShakeIntensity(0, 0);
  Tick();
  EXPECT_EQ(target->Position(), glm::vec3(0));
}

TEST_F(Motion, ARateRaisesTheIntensityGradually) {
  shake->SetShakeIntensity(1, 2);
  float expected = 0;
  for (int i = 0; i < 5; ++i) {
    Tick();
    expected += (1 - expected) * std::min(1.0f, 2 * stage.rt().DeltaTime());
    EXPECT_NEAR(shake->ShakeIntensity(), expected, 1e-6f);
    ExpectPosition(ShakeAt(expected));
  }
  EXPECT_LT(shake->ShakeIntensity(), 0.2f);
  EXPECT_EQ(shake->TargetShakeIntensity(), 1.0f);
  EXPECT_EQ(shake->LerpSpeed(), 2.0f);
}

TEST_F(Motion, AtRestTheShakeHoldsTheBoardAtTheOrigin) {
  target->SetPosition({5, 5, 5});
  Tick();
  EXPECT_EQ(target->Position(), glm::vec3(0));
}

TEST_F(Motion, TheGrowJumpsAndEasesBackToFullSize) {
  grow->Grow(1.1f);
  Tick();
  const float first = 1.1f - 0.1f * std::min(1.0f, 8 * stage.rt().DeltaTime());
  EXPECT_NEAR(grown->LocalScale().x, first, 1e-6f);
  EXPECT_EQ(grown->LocalScale().x, grown->LocalScale().y);
  EXPECT_EQ(grown->LocalScale().x, grown->LocalScale().z);
  float previous = grown->LocalScale().x;
  for (int i = 0; i < 120; ++i) {
    Tick();
    EXPECT_LE(grown->LocalScale().x, previous);
    previous = grown->LocalScale().x;
  }
  // It settles on its own size exactly, so the picture comes to rest.
  EXPECT_EQ(grown->LocalScale(), glm::vec3(1));
}

// The board's frame tick drives both, on both boards; the board is the object that moves.
class BoardMotion : public ::testing::TestWithParam<const char*> {};

TEST_P(BoardMotion, TheBoardsFrameTickShakesAndGrowsTheBoard) {
  BoardRun run(GetParam());
  BoardScript& board = run.board();
  ASSERT_NE(board.BoardShakeScript, nullptr);
  ASSERT_NE(board.BoardGrowScript, nullptr);
  board.BoardGrowScript->Grow(1.1f);
  board.BoardShakeScript->SetShakeIntensity(1, 0);
  run.Frames(1);
  const SceneObject& boardObject = board.Owner();
  EXPECT_NEAR(boardObject.LocalScale().x, 1.1f - 0.1f * std::min(1.0f, 8 * run.rt().DeltaTime()), 1e-6f);
  EXPECT_GT(glm::length(boardObject.Position()), 0.0f);
  EXPECT_LE(glm::length(boardObject.Position()), BoardShakeScript::MAX_SHAKE_AMOUNT * std::sqrt(2.0f) + 1e-6f);
  board.BoardShakeScript->SetShakeIntensity(0, 0);
  run.Frames(120);
  EXPECT_EQ(boardObject.Position(), glm::vec3(0));
  EXPECT_EQ(boardObject.LocalScale(), glm::vec3(1));
}

INSTANTIATE_TEST_SUITE_P(BothBoards, BoardMotion, ::testing::Values("EasyScene", "HardScene"));

}  // namespace
}  // namespace zorvane::testing
