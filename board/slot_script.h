// One triangular slot of the board: holds a piece, animates its roll when a
// chain moves it, and keeps where drags along each chain family meet it.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "board/board_color.h"
#include "board/board_types.h"
#include "board/rig_snapshot.h"
#include "board/rotation_data.h"
#include "board/tetra_script.h"
#include "platform/core/scene_object.h"

namespace zorvane {

class ChainScript;

class SlotScript final : public Component {
 public:
  static constexpr float TETRAEDRIC_ANGLE = 109.47122f;
  static constexpr float CHAIN_OFFSET = 30.0f;  // canvas units
  static constexpr float DEFAULT_SPEED = 6.3f;  // per second

  enum class MoveType { Full = 0, Partial = 1 };

  static const glm::quat defaultRotation;
  static const glm::quat flippedRotation;  // a half-turn about the vertical

  // ---- set in the scene -------------------------------------------------
  SceneObject* PivotHolder = nullptr;
  SceneObject* PivotTransform = nullptr;
  SceneObject* SpinTransform = nullptr;
  TetraScript* Tetra = nullptr;
  bool Flipped = false;
  ElementColor DefaultColor = ElementColor::Color1;
  int32_t Id = 0;

  SceneObject& Transform() const { return Owner(); }
  ChainScript* GetLeftRightChain() const { return LeftRightChain; }
  ChainScript* GetTopLeftBotRightChain() const { return TopLeftBotRightChain; }
  ChainScript* GetTopRightBotLeftChain() const { return TopRightBotLeftChain; }
  void SetChains(ChainScript* lrChain, ChainScript* tlbrChain, ChainScript* trblChain);

  // ---- operations -------------------------------------------------------
  void Init(ElementColor loadedColor, const BoardColorObject& boardColor);
  void ExplicitLateUpdate();
  void Reset();
  bool IsSolved() const;
  void FadeColor();
  void ResetColor();
  void HighlightColor();

  void ApplyFullMove(const glm::vec3& prevPosition, float speed, TetraScript* newTetra,
                     const RotationData& rotationData, const AnimationCurve& curve);
  void ApplyPartialMove(const glm::vec3& nextPosition, const RotationData& rotationData,
                        const AnimationCurve& curve, float moveAmount);
  // The same, given this slot's GetPosition: a chain moving every slot of its
  // ring works out each slot's position once.
  void ApplyFullMove(const glm::vec3& position, const glm::vec3& prevPosition, float speed, TetraScript* newTetra,
                     const RotationData& rotationData, const AnimationCurve& curve);
  void ApplyPartialMove(const glm::vec3& position, const glm::vec3& nextPosition, const RotationData& rotationData,
                        const AnimationCurve& curve, float moveAmount);
  void ResetMove();

  glm::vec3 GetPosition() const;
  void SetUiPosition(const glm::vec3& position) { uiPosition = position; }
  glm::vec3 GetUiPosition() const { return uiPosition; }
  glm::vec3 GetUiPosition(ChainType chainType) const;

  static glm::quat MakeRotation(float x, float y, float z, float t);
  // Linear from (0, 0) to (0.5, 0.5): the roll follows progress exactly.
  static const AnimationCurve& DefaultCurve();
  float SampleCurve() const;

  // Read-outs for tests and dumps.
  float AnimTime() const { return animTime; }
  float TargetAnimTime() const { return targetAnimTime; }
  MoveType LastMoveType() const { return lastMoveType; }
  float Speed() const { return speed; }

 private:
  // From the slot's world position `p` toward its neighbour at `p + toNeighbour`.
  void SetUpRig(const glm::vec3& p, const glm::vec3& toNeighbour);
  RigParts Rig() const;

  ChainScript* LeftRightChain = nullptr;
  ChainScript* TopLeftBotRightChain = nullptr;
  ChainScript* TopRightBotLeftChain = nullptr;

  const BoardColorObject* boardColor = nullptr;
  glm::vec3 uiPosition{0};
  glm::vec3 lrOffset{0}, tlbrOffset{0}, trblOffset{0};
  zorvane::RotationData rotationData{};
  // Points into the chain's rotation data, which lives as long as the scene.
  const AnimationCurve* curve = &DefaultCurve();
  float animTime = 0;
  // The roll progress the pivot and spin were last turned to; the rig's set-up
  // resets them, so it forgets it.
  float posedAnimTime = 0;
  bool rigPosed = false;
  RigSnapshot rigSnapshot;
  float targetAnimTime = 0;
  MoveType lastMoveType = MoveType::Full;
  float speed = DEFAULT_SPEED;
};

}  // namespace zorvane
