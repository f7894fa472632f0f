// The touch surface: slot coordinates and input positions at Init, their
// recomputation on a rescaled view, layout faults, and the event routing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/input/touch_board.h"

namespace zorvane::testing {
namespace {

using Log = std::vector<std::string>;

// Where slot `id`'s input position belongs as the view is laid out now:
// horizontally where it is drawn, vertically on the centre line of its
// horizontal row, counted down from the drawn top corner.
glm::vec3 ExpectedUiPosition(TouchBoard& b, int id, float z) {
  const SlotGeometry& g = b.geometry.slots.at(static_cast<size_t>(id));
  // One small triangle's height as drawn, negative: rows run down the canvas.
  const float rowStep = b.CanvasOf({0, 0, 0}).y - b.CanvasOf({0, 0, std::sqrt(3.0f) / 2}).y;
  const float y = b.CanvasOf(b.geometry.topCorner).y + (static_cast<float>(g.t) + 0.5f) * rowStep;
  return {b.SlotCanvas(id).x, y, z};
}

void ExpectNear(const glm::vec3& got, const glm::vec3& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-2) << what;
  EXPECT_NEAR(got.y, want.y, 1e-2) << what;
  EXPECT_EQ(got.z, want.z) << what;
}

TEST(UiBoardScriptTest, BeforeInitNothingHappens) {
  TouchBoard b;
  b.surface->UiResize();
  b.surface->EnableInput();
  b.surface->DisableInput();
  EXPECT_FALSE(b.surface->Initialised());
  EXPECT_EQ(b.surface->GetDragHandler(), nullptr);
  for (SlotScript* s : b.board->Slots) {
    EXPECT_EQ(s->GetUiPosition(), glm::vec3(0)) << s->Id;
    EXPECT_FALSE(b.surface->TriOf(s).has_value());
  }
}

TEST(UiBoardScriptTest, InitGivesEverySlotItsRowsAndInputPosition) {
  TouchBoard b;
  b.boardRect->Owner().SetLocalPosition({0, 0, -2});
  b.Init();
  ASSERT_TRUE(b.surface->Initialised());
  EXPECT_EQ(b.surface->SlotDictionary().size(), b.board->Slots.size());
  for (const SlotGeometry& g : b.geometry.slots) {
    SlotScript* slot = &b.slot(g.id);
    const VecTri tri(g.t, g.l, g.r);
    EXPECT_EQ(b.surface->TriOf(slot), tri) << g.id;
    EXPECT_EQ(b.surface->SlotDictionary().at(tri), slot) << g.id;
    ExpectNear(slot->GetUiPosition(), ExpectedUiPosition(b, g.id, -2), "slot " + std::to_string(g.id));
    // The markers agree with the rows: a touch on a slot's triangle lands in its rows.
    EXPECT_EQ(b.axis->GetVecTriFromCanvasPosition(glm::vec3(b.SlotCanvas(g.id), 0)), tri) << g.id;
  }
}

TEST(UiBoardScriptTest, UiResizeFollowsARescaledView) {
  TouchBoard b;
  b.Init();
  const glm::vec3 before = b.slot(4).GetUiPosition();

  // A tablet-shaped screen: the canvas, the camera and the markers change.
  b.display().SetScreenSize(720, 960);
  b.LayOut();
  EXPECT_EQ(b.slot(4).GetUiPosition(), before);  // nothing moves until told
  b.surface->UiResize();
  EXPECT_NE(b.slot(4).GetUiPosition(), before);
  for (const SlotGeometry& g : b.geometry.slots)
    ExpectNear(b.slot(g.id).GetUiPosition(), ExpectedUiPosition(b, g.id, 0), "slot " + std::to_string(g.id));
}

TEST(UiBoardScriptTest, LayoutFaultsLeaveSlotsOutOrShareACoordinate) {
  TouchBoard b;
  // Slot 0 is missing from the top rows; slot 1 is listed again in left row
  // 2, so it takes slot 2's coordinate (1, 2, 2), and slot 2, later on the
  // board, keeps the map entry.
  b.layout.TopRows[0].SlotIds.clear();
  b.layout.LeftRows[2].SlotIds.push_back(1);
  b.Init();
  EXPECT_FALSE(b.surface->TriOf(&b.slot(0)).has_value());
  EXPECT_EQ(b.slot(0).GetUiPosition(), glm::vec3(0));
  EXPECT_EQ(b.surface->TriOf(&b.slot(1)), VecTri(1, 2, 2));
  EXPECT_EQ(b.surface->SlotDictionary().at(VecTri(1, 2, 2)), &b.slot(2));
  EXPECT_EQ(b.surface->SlotDictionary().size(), b.board->Slots.size() - 2);

  // Only the slot in the map is repositioned by a resize.
  const glm::vec3 one = b.slot(1).GetUiPosition();
  b.display().SetScreenSize(720, 960);
  b.LayOut();
  b.surface->UiResize();
  EXPECT_EQ(b.slot(1).GetUiPosition(), one);
  ExpectNear(b.slot(2).GetUiPosition(), ExpectedUiPosition(b, 2, 0), "slot 2");
}

TEST(UiBoardScriptTest, EventTriggerFeedsTheDragHandlerOnce) {
  TouchBoard b;
  b.Init();
  b.Init();  // a second Init adds nothing
  EXPECT_EQ(b.surface->GetDragHandler(), &b.handler());
  for (UiEventType type : {UiEventType::BeginDrag, UiEventType::Drag, UiEventType::PointerDown, UiEventType::PointerUp})
    EXPECT_TRUE(b.trigger->Handles(type));

  b.pressed = b.ScreenOf(b.SlotCanvas(5));
  b.trigger->Fire(UiEventType::PointerDown, b.At(b.SlotCanvas(5)));
  b.trigger->Fire(UiEventType::BeginDrag, b.At(b.SlotCanvas(5)));
  b.trigger->Fire(UiEventType::Drag, b.At(b.SlotCanvas(5) + glm::vec2(40, 0)));
  EXPECT_EQ(b.handler().PreviousChain(), &b.chain(2));
  b.trigger->Fire(UiEventType::PointerUp, b.At(b.SlotCanvas(5) + glm::vec2(40, 0)));
  EXPECT_EQ(b.log, (Log{"select on", "finished", "select off"}));
}

}  // namespace
}  // namespace zorvane::testing
