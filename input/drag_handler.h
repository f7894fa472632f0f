// Turns one finger's pointer events on the board into chain moves: picks the
// chain from the drag's direction and the landing row, feeds it the finger's
// canvas position, and tells the board when the touch ends.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include <glm/glm.hpp>

#include "input/canvas_space_converter.h"
#include "input/chain_map.h"
#include "input/ui_axis_script.h"
#include "input/vec_tri.h"
#include "platform/core/ui.h"

namespace zorvane {

class ChainScript;

// A drag direction that falls in none of the three bands: only a direction
// that is not a number, which finite pointer positions never produce.
class InvalidDirectionAngleError : public std::runtime_error {
 public:
  explicit InvalidDirectionAngleError(float value);
  float Angle() const { return angle; }

 private:
  float angle;
};

class DragHandler {
 public:
  // Folded drag angles (degrees) below LR_SCOPE pick the landing row's
  // LeftRight chain, those below TRBL_SCOPE its TopRightBotLeft chain, and
  // the rest up to 180 its TopLeftBotRight chain.
  static constexpr float LR_SCOPE = 45.0f;
  static constexpr float TRBL_SCOPE = 112.5f;

  // The handler keeps the chain map; the axis component and the converter
  // must outlive it.
  DragHandler(ChainMap chainMap, const UiAxisScript& axisScript, const CanvasSpaceConverter& converter,
              std::function<void(bool)> selectedCallback, std::function<void()> dragFinishedCallback);

  // ---- pointer events ------------------------------------------------------
  // An invalid direction angle abandons the event it arose in: it is logged
  // and the rest of that event is skipped; it never reaches the caller.
  void PointerDown(const PointerData& data);
  void BeginDrag(const PointerData& data);
  void Drag(const PointerData& data);
  void PointerUp(const PointerData& data);
  // The finger is still down but the board is being left: the touch ends
  // now as a release where the finger was last seen would end it, and the
  // rest of its events are ignored. Nothing when no touch is on.
  void EndTouch();

  // Take effect at the next pointer down.
  void EnableInput() { inputEnabled = true; }
  void DisableInput() { inputEnabled = false; }

  // ---- the steps of a touch ------------------------------------------------
  // One drag sample; true when the chain made a full step.
  // Throws InvalidDirectionAngleError.
  bool ProcessDrag(const PointerData& data, bool isRelease);
  // The landing row's chain for drag vector `dragVector` (canvas units);
  // nullptr when the layout gives that row none. Throws InvalidDirectionAngleError.
  ChainScript* GetChain(const glm::vec2& dragVector) const;
  // The chain for a folded angle, as GetChain picks it.
  ChainScript* GetChainForAngle(float angle) const;
  // The drag's direction folded into [0, 180): a drag and its opposite give
  // the same angle, and horizontal drags lie in [0, 45).
  static float GetAngle(const glm::vec2& dragVector);
  // False, with the error logged, for a sample whose drag has no direction.
  bool HasDirection(const PointerData& data) const;
  static bool Between(float angle, float left, float right) { return left <= angle && angle < right; }
  void HapticVibrate();

  // ---- read-outs -------------------------------------------------------------
  ChainScript* SelectedChain() const { return selectedChain; }
  ChainScript* PreviousChain() const { return previousChain; }
  bool InputEnabled() const { return inputEnabled; }
  bool InputValid() const { return inputValid; }
  const glm::vec2& DragStartPosition() const { return dragStartPosition; }
  const VecTri& InputVecTri() const { return inputVecTri; }
  const ChainMap& GetChainMap() const { return chainMap; }

 private:
  ChainMap chainMap;
  const UiAxisScript& axisScript;
  const CanvasSpaceConverter& converter;
  // Locked once the drag has made a step.
  ChainScript* selectedChain = nullptr;
  // The chain the current drag has taken up.
  ChainScript* previousChain = nullptr;
  std::function<void(bool)> SelectedCallback;
  std::function<void()> DragFinishedCallback;
  bool inputEnabled = true;
  bool inputValid = false;
  glm::vec2 dragStartPosition{0};
  VecTri inputVecTri;
  // The current touch has not ended, by its release or by EndTouch; and
  // the last event it brought, where EndTouch lets it go.
  bool touchOpen = false;
  PointerData lastPointer;
};

}  // namespace zorvane
