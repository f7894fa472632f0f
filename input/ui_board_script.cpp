// The touch surface's set-up and the slots' input positions.
#include "input/ui_board_script.h"

#include "board/board_script.h"
#include "board/slot_script.h"
#include "platform/core/runtime.h"

namespace zorvane {
namespace {

// An absent Id gives nullopt instead of 0, because 0 is itself a valid row index.
std::optional<int32_t> RowOf(const std::unordered_map<int32_t, int32_t>& rows, int32_t id) {
  auto it = rows.find(id);
  if (it == rows.end()) return std::nullopt;
  return it->second;
}

}  // namespace

// The handler is created last and doubles as the mark that set-up is done. An early return drops
// both callbacks and leaves the surface unchanged.
void UiBoardScript::Init(BoardScript& board, std::function<void(bool)> selectCallback,
                         std::function<void()> dragFinishedCallback) {
  // A second Init would add a second set of event entries and feed every
  // touch twice.
  if (dragHandler || !AxisScript || !InputLayoutData) return;
  slotDictionary.clear();
  slotTris.clear();
  // Must exist before the slot loop, since ComputeSlotUiPosition does nothing without it.
  converter = std::make_unique<CanvasSpaceConverter>(CanvasRect);

  const auto tRow = MakeSlotIdToRowValueDict(InputLayoutData->TopRows);
  const auto lRow = MakeSlotIdToRowValueDict(InputLayoutData->LeftRows);
  const auto rRow = MakeSlotIdToRowValueDict(InputLayoutData->RightRows);
  for (SlotScript* slot : board.Slots) {
    if (!slot) continue;
    const auto t = RowOf(tRow, slot->Id), l = RowOf(lRow, slot->Id), r = RowOf(rRow, slot->Id);
    // A slot missing from a row list is a layout fault; it gets no
    // coordinate and keeps the input position it had.
    if (!t || !l || !r) continue;
    // A slot listed in TopRows[2], LeftRows[0] and RightRows[1] gets (2, 0, 1).
    const VecTri vec(*t, *l, *r);
    slotDictionary[vec] = slot;
    slotTris[slot] = vec;
    ComputeSlotUiPosition(*slot, vec);
  }

  // The handler refers to the axis script and the converter without owning them. The converter
  // member is declared before the handler, so it is destroyed after it.
  dragHandler = std::make_unique<DragHandler>(ChainMap(board.Chains, *InputLayoutData), *AxisScript, *converter,
                                              std::move(selectCallback), std::move(dragFinishedCallback));
  if (EventTrigger) {
    // The entries hold this bare pointer, so the handler must stay in place while events can
    // arrive; the guard at the top keeps a later Init from replacing it.
    DragHandler* handler = dragHandler.get();
    EventTrigger->Add(UiEventType::BeginDrag, [handler](const PointerData& d) { handler->BeginDrag(d); });
    EventTrigger->Add(UiEventType::Drag, [handler](const PointerData& d) { handler->Drag(d); });
    EventTrigger->Add(UiEventType::PointerDown, [handler](const PointerData& d) { handler->PointerDown(d); });
    EventTrigger->Add(UiEventType::PointerUp, [handler](const PointerData& d) { handler->PointerUp(d); });
  }
}

void UiBoardScript::UiResize() {
  if (!dragHandler) return;
  for (auto& [vec, slot] : slotDictionary) ComputeSlotUiPosition(*slot, vec);
}

// A call before Init is not remembered: the handler Init creates starts with input enabled.
void UiBoardScript::EnableInput() {
  if (dragHandler) dragHandler->EnableInput();
}

void UiBoardScript::DisableInput() {
  if (dragHandler) dragHandler->DisableInput();
}

void UiBoardScript::Leave() {
  if (!dragHandler) return;
  dragHandler->EndTouch();
  // A finger put down while the screen fades out would make steps that no
  // release ever saves.
  dragHandler->DisableInput();
}

// Rows {4, 7} and {7, 9} give 4 -> 0, 7 -> 1, 9 -> 1.
std::unordered_map<int32_t, int32_t> UiBoardScript::MakeSlotIdToRowValueDict(const std::vector<SlotRow>& slotRows) {
  std::unordered_map<int32_t, int32_t> map;
  for (size_t i = 0; i < slotRows.size(); ++i)
    for (int32_t id : slotRows[i].SlotIds) map[id] = static_cast<int32_t>(i);
  return map;
}

void UiBoardScript::ComputeSlotUiPosition(SlotScript& slot, const VecTri& vec) {
  // Without a camera there is no telling where the slot is drawn.
  if (!MainCamera || !converter || !AxisScript) return;
  const Display& display = GetRuntime().GetDisplay();
  const glm::vec3 screen = MainCamera->WorldToScreenPoint(slot.GetPosition(), display.Width(), display.Height());
  const float x = converter->ScreenSpaceToCanvasSpace(glm::vec2(screen)).x;
  // With the top marker at y 300, the centre at 0 and a factor of 0.5, a row spans -150, so row 0
  // is centred at 225 and row 1 at 75.
  const float y = AxisScript->GetYFromT(vec.T);
  const float z = BoardRect ? BoardRect->Owner().Position().z : 0.0f;
  slot.SetUiPosition({x, y, z});
}

// Keeps the projected y, where ComputeSlotUiPosition puts the row's centre line, and projects
// afresh at each call, so a slot that has moved is followed.
std::optional<glm::vec2> UiBoardScript::DrawnCanvasPosition(const SlotScript& slot) const {
  if (!MainCamera || !converter) return std::nullopt;
  const Display& display = GetRuntime().GetDisplay();
  const glm::vec3 screen = MainCamera->WorldToScreenPoint(slot.GetPosition(), display.Width(), display.Height());
  return glm::vec2(converter->ScreenSpaceToCanvasSpace(glm::vec2(screen)));
}

// A null slot gives nullopt too, as Init never stores one.
std::optional<VecTri> UiBoardScript::TriOf(const SlotScript* slot) const {
  auto it = slotTris.find(slot);
  if (it == slotTris.end()) return std::nullopt;
  return it->second;
}

}  // namespace zorvane
