// The drag handler: chain choice, take-up, samples and the end of a touch.
#include "input/drag_handler.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

#include "board/chain_script.h"
#include "platform/core/float_chars.h"
#include "platform/core/haptics.h"
#include "platform/core/log.h"

namespace zorvane {
namespace {

// Shortest text that reads back as the same float ("22.5", "nan"), whatever
// the process's locale.
std::string FloatText(float value) {
  char buffer[32];
  const auto result = ShortestChars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

InvalidDirectionAngleError::InvalidDirectionAngleError(float value)
    : std::runtime_error("Invalid direction angle " + FloatText(value)), angle(value) {}

DragHandler::DragHandler(ChainMap map, const UiAxisScript& axis, const CanvasSpaceConverter& canvasConverter,
                         std::function<void(bool)> selectedCallback, std::function<void()> dragFinishedCallback)
    : chainMap(std::move(map)),
      axisScript(axis),
      converter(canvasConverter),
      SelectedCallback(std::move(selectedCallback)),
      DragFinishedCallback(std::move(dragFinishedCallback)) {}

// ---- pointer events ----------------------------------------------------------

void DragHandler::PointerDown(const PointerData& data) {
  if (!inputEnabled) {
    inputValid = false;
    return;
  }
  inputValid = true;
  touchOpen = true;
  lastPointer = data;
  selectedChain = nullptr;
  previousChain = nullptr;
  dragStartPosition = data.pressPosition;
  inputVecTri = axisScript.GetVecTriFromCanvasPosition(converter.ScreenSpaceToCanvasSpace(data.position));
  if (SelectedCallback) SelectedCallback(true);
  HapticVibrate();
}

void DragHandler::BeginDrag(const PointerData&) {}

void DragHandler::Drag(const PointerData& data) {
  if (!inputValid || !touchOpen) return;
  try {
    // Once a step is made the drag belongs to that chain, whatever way the
    // finger turns afterwards.
    if (!selectedChain && !HasDirection(data)) return;
    lastPointer = data;
    if (ProcessDrag(data, false)) selectedChain = previousChain;
  } catch (const InvalidDirectionAngleError& e) {
    LogError(e.what());
  }
}

void DragHandler::PointerUp(const PointerData& data) {
  // A touch ended early by EndTouch hears its real release too; it is over.
  if (!inputValid || !touchOpen) return;
  try {
    // A drag that already stepped gets no release sample: the release could
    // otherwise add a step the finger never asked for.
    if (!selectedChain) {
      if (!HasDirection(data)) return;
      ProcessDrag(data, true);
    }
    touchOpen = false;
    // The board hears that the drag finished before the chain reports its move.
    if (DragFinishedCallback) DragFinishedCallback();
    if (previousChain) previousChain->ResetMove();
    if (SelectedCallback) SelectedCallback(false);
  } catch (const InvalidDirectionAngleError& e) {
    LogError(e.what());
  }
}

void DragHandler::EndTouch() {
  // The steps the finger made are on the board already; the release is what
  // records the move and saves them, so a board left without one would come
  // back without them.
  if (!inputValid || !touchOpen) return;
  PointerUp(lastPointer);
}

// ---- the steps of a touch ----------------------------------------------------

bool DragHandler::HasDirection(const PointerData& data) const {
  // Checked before the throw could happen: the browser build cannot catch,
  // and a throw there would stop the page.
  const glm::vec3 start = converter.ScreenSpaceToCanvasSpace(dragStartPosition);
  const glm::vec3 current = converter.ScreenSpaceToCanvasSpace(data.position);
  const float angle = GetAngle(glm::vec2(current - start));
  if (Between(angle, 0, 180)) return true;
  LogError(InvalidDirectionAngleError(angle).what());
  return false;
}

bool DragHandler::ProcessDrag(const PointerData& data, bool isRelease) {
  const glm::vec3 start = converter.ScreenSpaceToCanvasSpace(dragStartPosition);
  const glm::vec3 current = converter.ScreenSpaceToCanvasSpace(data.position);
  const glm::vec2 v = glm::vec2(current - start);

  ChainScript* chain = selectedChain;
  if (!chain) {
    chain = GetChain(v);
    // A row without a chain is a layout fault; the drag is ignored like a
    // blocked one rather than taking nothing up.
    if (!chain || chain->IsInputBlocked()) return false;
    if (chain != previousChain) {
      // Until a step is made the drag may change its mind; the chain it
      // leaves lets its lean go.
      if (previousChain) previousChain->ResetMove();
      chain->InitMove(current);
    }
  }
  previousChain = chain;
  return chain->ProcessMove(current, glm::length(v), isRelease);
}

ChainScript* DragHandler::GetChain(const glm::vec2& dragVector) const { return GetChainForAngle(GetAngle(dragVector)); }

ChainScript* DragHandler::GetChainForAngle(float angle) const {
  // The row always comes from where the finger landed, not where it is now.
  if (Between(angle, 0, LR_SCOPE)) return chainMap.GetChainFromT(inputVecTri.T);
  if (Between(angle, LR_SCOPE, TRBL_SCOPE)) return chainMap.GetChainFromR(inputVecTri.R);
  if (Between(angle, TRBL_SCOPE, 180)) return chainMap.GetChainFromL(inputVecTri.L);
  throw InvalidDirectionAngleError(angle);
}

float DragHandler::GetAngle(const glm::vec2& dragVector) {
  // The direction of the vector is that of its normalised form; atan2 of the
  // components in double gives it without normalising, so no float vector
  // overflows, and float rounding does not nudge a drag along a band edge
  // (±22.5°, 157.5°) into the band below. A non-finite vector has no direction.
  float theta = 0;
  if (!std::isfinite(dragVector.x) || !std::isfinite(dragVector.y))
    theta = std::numeric_limits<float>::quiet_NaN();
  else if (dragVector.x != 0 || dragVector.y != 0)
    theta = static_cast<float>(std::atan2(static_cast<double>(dragVector.y), static_cast<double>(dragVector.x)) *
                               (180.0 / std::numbers::pi));
  // atan2 gives -180 rather than 180 for a -0 y; the fold below maps both to 22.5.
  // Folding modulo 180 makes a drag and its opposite pick the same chain; the
  // 22.5 shift puts the horizontal band at ±22.5° about the horizontal.
  return std::fmod(theta + 360.0f + 22.5f, 180.0f);
}

void DragHandler::HapticVibrate() { Haptics::Instance().Request(HapticKind::Vibrate); }

}  // namespace zorvane
