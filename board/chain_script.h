// A chain: one ring of slots. It shifts its pieces by whole steps, leans them
// partway, turns a finger's drag into leans and steps, shows its hint
// graphic and honours the blocks the tutorial sets.
#pragma once

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "board/board_types.h"
#include "board/move.h"
#include "board/rotation_data.h"
#include "board/slot_script.h"
#include "platform/core/event.h"
#include "platform/core/renderers.h"
#include "platform/core/scene_object.h"

namespace zorvane {

class SoundPlayer;

class ChainScript final : public Component {
 public:
  // ---- drag constants ---------------------------------------------------
  static constexpr float MOVE_THRESHOLD = 1.2f;           // slot spacings for a step while dragging
  static constexpr float RELEASE_MOVE_THRESHOLD = 0.5f;   // ... and on release
  static constexpr float FULL_MOVE_PARTIAL_PAUSE = 0.5f;  // s without leans after a drag-made step
  static constexpr float PARTIAL_MOVE_FACTOR = 0.425f;    // deepest lean, as a fraction of a step
  static constexpr float MOVE_SPEED = 8.3f;               // roll rate of a drag-made step
  static constexpr float MOVE_COOLDOWN = 0.15f;           // s after take-up before a second step
  static constexpr float MULTI_MOVE_DISTANCE = 350.0f;    // canvas units that lift the cooldown
  static constexpr float MIN_MOVE_DISTANCE = 20.0f;       // shorter releases make no step
  static constexpr float HINT_RATE = 8.0f;                // per second, the hint graphic's fade

  // ---- set in the scene -------------------------------------------------
  int32_t Id = 0;
  zorvane::ChainType ChainType = zorvane::ChainType::LeftRight;
  std::vector<SlotScript*> Slots;     // the ring, in ring order
  std::vector<SlotScript*> AllSlots;  // every slot of the board
  const RotationDataObject* DefaultRotationData = nullptr;
  // Entry i belongs to ring index i; may be shorter than the ring or hold nulls.
  std::vector<const RotationDataObject*> RotationData;
  SpriteRenderer* ChainRenderer = nullptr;
  bool LoopInput = true;

  Event<> OnStepMade;
  Event<Move> OnMoveMade;

  // ---- set-up and per frame ---------------------------------------------
  void Init(SoundPlayer* audio);
  void ExplicitLateUpdate();

  // ---- ring look-ups ----------------------------------------------------
  SlotScript* GetSlotWithOffset(const SlotScript* slot, int offset) const;
  SlotScript* GetClockwiseSlot(const SlotScript* slot) const { return GetSlotWithOffset(slot, 1); }
  SlotScript* GetCounterClockwiseSlot(const SlotScript* slot) const { return GetSlotWithOffset(slot, -1); }
  const RotationDataObject& GetRotationData(int index) const;
  static ChainDirection FlipDirection(ChainDirection direction);

  // ---- moves --------------------------------------------------------------
  void FullMoveClockwise(float speed, bool tutorialAutoMove);
  void FullMoveCounterClockwise(float speed, bool tutorialAutoMove);
  void PartialMoveClockwise(float moveAmount);
  void PartialMoveCounterClockwise(float moveAmount);
  void PostFullMove(bool tutorialAutoMove);
  void PlayMoveEffects();

  // ---- drag -----------------------------------------------------------------
  void InitMove(const glm::vec3& originPosition);
  bool ProcessMove(const glm::vec3& dragPosition, float moveDistance, bool isRelease);
  void ResetMove();
  // One whole step from a key, +1 clockwise or -1 counter-clockwise, as a
  // drag's step: the same roll, sound and blocks. `finished` runs between
  // the step and the report of its move, where a drag's release tells the
  // board. False (and nothing happens) when the chain refuses the step or a
  // drag holds it.
  bool KeyStep(int direction, const std::function<void()>& finished);
  glm::vec3 GetAveragedUiSlotPosition(const SlotScript* slot) const;
  glm::vec3 GetFinalSlotPosition(const SlotScript* slot) const { return GetAveragedUiSlotPosition(slot); }
  float CalculateMoveAmount(const SlotScript* nextSlot, const glm::vec3& dragPosition) const;
  void SetCurrentSlot(SlotScript* slot, const glm::vec3& startPosition);

  // ---- blocks, focus and hint -------------------------------------------
  void SetInputBlock();
  void SetDirectionBlock(const Move& targetMove);
  void ClearBlocks();
  bool IsInputBlocked() const { return inputBlock; }
  void SetTutorialMode(bool mode) { tutorialMode = mode; }
  void Focus();
  void StopFocus();
  void ForceHint() { targetChainAlpha = 1; }
  void StopHint() { targetChainAlpha = 0; }
  void HintEnabled() { chainAlphaFactor = 1; }
  void HintDisabled() { chainAlphaFactor = 0; }
  void HapticVibrate();

  // Read-outs for the drag handler, tests and dumps.
  SlotScript* CurrentSlot() const { return currentSlot; }
  const Move& CurrentMove() const { return move; }
  const std::vector<SlotScript*>& GetOtherSlots() const { return OtherSlots; }
  std::optional<ChainDirection> DirectionBlock() const { return directionBlock; }
  float TargetChainAlpha() const { return targetChainAlpha; }
  int RingIndex(const SlotScript* slot) const;

 private:
  float Now() const;

  std::unordered_map<const SlotScript*, int> slotIndexDictionary;
  SoundPlayer* audioScript = nullptr;
  std::vector<SlotScript*> OtherSlots;
  SlotScript* currentSlot = nullptr;
  glm::vec3 uiStartPosition{0};
  Move move;
  float lastFullMoveTime = 0;
  bool inputBlock = false;
  std::optional<ChainDirection> directionBlock;
  bool tutorialMode = false;
  float targetChainAlpha = 0;
  float chainAlphaFactor = 1;
  bool anyMoveMade = false;
  float nextMoveTime = 0;
};

}  // namespace zorvane
