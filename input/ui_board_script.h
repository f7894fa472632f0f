// The board's touch surface: gives every slot its triangular coordinate and
// its input position on the canvas, builds the chain map and the drag
// handler, and routes the surface's pointer events to it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "board/touch_surface.h"
#include "input/canvas_space_converter.h"
#include "input/drag_handler.h"
#include "input/input_layout_data.h"
#include "input/ui_axis_script.h"
#include "input/vec_tri.h"
#include "platform/core/camera.h"
#include "platform/core/scene_object.h"
#include "platform/core/ui.h"

namespace zorvane {

class BoardScript;
class SlotScript;

class UiBoardScript final : public Component, public TouchSurface {
 public:
  // ---- set in the scene -------------------------------------------------
  UiRect* CanvasRect = nullptr;  // the board canvas's rectangle
  UiRect* BoardRect = nullptr;   // the board's rectangle; its z is every slot input position's z
  UiAxisScript* AxisScript = nullptr;
  UiEventTrigger* EventTrigger = nullptr;  // Init adds its entries here
  const zorvane::InputLayoutData* InputLayoutData = nullptr;
  Camera* MainCamera = nullptr;  // projects slots to the screen

  // Once, at board start-up and before the chains' Init. Without an axis
  // script or a layout the surface stays as before Init.
  void Init(BoardScript& board, std::function<void(bool)> selectCallback,
            std::function<void()> dragFinishedCallback) override;
  // Recomputes every slot's input position after the view's scale changed;
  // nothing before Init.
  void UiResize();
  void EnableInput();
  void DisableInput();
  // Nothing before Init.
  void Leave() override;
  const Component* AsComponent() const override { return this; }

  // Slot Id -> the index of the row that lists it; an Id listed in two rows
  // gets the later one.
  static std::unordered_map<int32_t, int32_t> MakeSlotIdToRowValueDict(const std::vector<SlotRow>& slotRows);
  // Horizontally where the slot is drawn, vertically on its row's centre line.
  void ComputeSlotUiPosition(SlotScript& slot, const VecTri& vec);

  // ---- read-outs ------------------------------------------------------------
  bool Initialised() const { return dragHandler != nullptr; }
  // The coordinate Init gave the slot; none before Init or for a slot the
  // layout does not list on every axis.
  std::optional<VecTri> TriOf(const SlotScript* slot) const;
  const std::unordered_map<VecTri, SlotScript*>& SlotDictionary() const { return slotDictionary; }
  // Where the slot is drawn, in canvas units; none before Init or without a camera.
  std::optional<glm::vec2> DrawnCanvasPosition(const SlotScript& slot) const;
  const CanvasSpaceConverter* GetConverter() const { return converter.get(); }
  DragHandler* GetDragHandler() const { return dragHandler.get(); }

 private:
  std::unordered_map<VecTri, SlotScript*> slotDictionary;
  // Every slot with a coordinate, including any that lost its map entry to a
  // later slot with the same coordinate.
  std::unordered_map<const SlotScript*, VecTri> slotTris;
  std::unique_ptr<CanvasSpaceConverter> converter;
  std::unique_ptr<DragHandler> dragHandler;
};

}  // namespace zorvane
