// Screen to canvas conversion and row indices: row boundaries, clamping
// beyond the triangle, the row centre line, and a canvas or screen that changes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "input/canvas_space_converter.h"
#include "input/ui_axis_script.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "platform/headless/headless_platform.h"

namespace zorvane {
namespace {

// A canvas 1080 x 1920 units on a 540 x 960 screen, with a board triangle
// whose top corner is at (0, 900) and centre at (0, 300): rows are 300 units
// high on every axis (factor 0.5, two rows from corner to centre).
class Axes : public ::testing::Test {
 protected:
  Axes() {
    HeadlessOptions o;
    o.screenWidth = 540;
    o.screenHeight = 960;
    platform = std::make_unique<HeadlessPlatform>(o);
    scene = std::make_unique<Scene>(platform->GetRuntime(), "Axes");
    canvas = &scene->CreateObject("Canvas");
    rect = &canvas->AddComponent<UiRect>();
    rect->size = {1080, 1920};
    axis = &canvas->AddComponent<UiAxisScript>();
    const float side = 600 * std::sqrt(3.0f) / 2;  // centre to corner 600, 120° apart
    axis->TopOrigin = Marker({0, 900});
    axis->LeftOrigin = Marker({-side, 0});
    axis->RightOrigin = Marker({side, 0});
    axis->Origin = Marker({0, 300});
    axis->OriginDistanceFactor = 0.5f;
    axis->MinValue = 0;
    axis->MaxValue = 2;  // three rows from each corner to the opposite side
  }
  SceneObject* Marker(const glm::vec2& at) {
    SceneObject& m = scene->CreateObject("Marker", canvas);
    m.SetLocalPosition({at, 0});
    return &m;
  }
  glm::vec3 UnitLeft() const { return 0.5f * (axis->Origin->Position() - axis->LeftOrigin->Position()); }

  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<Scene> scene;
  SceneObject* canvas = nullptr;
  UiRect* rect = nullptr;
  UiAxisScript* axis = nullptr;
};

TEST_F(Axes, ComputeValueRoundsDownThenClamps) {
  const glm::vec3 unit{0, -300, 0};
  struct Case {
    float q;  // the vector is q units of `unit`
    int32_t minValue, maxValue, expected;
  };
  const Case cases[] = {
      {2.0f, 0, 3, 2},       // on a boundary: the row after it
      {1.999f, 0, 3, 1},
      {0.0f, 0, 3, 0},
      {-0.2f, -5, 3, -1},    // towards minus infinity, not towards zero
      {-0.2f, 0, 3, 0},      // ... then raised to MinValue
      {3.7f, 0, 3, 3},
      {1e30f, 0, 3, 3},      // far beyond: MaxValue, no overflow
      {-1e30f, -5, 3, -5},
  };
  for (const Case& c : cases) {
    axis->MinValue = c.minValue;
    axis->MaxValue = c.maxValue;
    EXPECT_EQ(axis->ComputeValue(c.q * unit, unit), c.expected) << "q = " << c.q;
  }
}

TEST_F(Axes, ComputeValueWithoutAnyRowFallsToMinValue) {
  axis->MinValue = 1;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(axis->ComputeValue({5, 5, 0}, {0, 0, 0}), 1);  // markers on top of each other
  EXPECT_EQ(axis->ComputeValue({nan, 5, 0}, {0, -300, 0}), 1);
}

TEST_F(Axes, VecTriOfCanvasPoints) {
  const glm::vec3 left = axis->LeftOrigin->Position();
  struct Case {
    const char* what;
    glm::vec3 p;
    VecTri expected;
  };
  const Case cases[] = {
      {"inside the top row", {0, 800, 0}, {0, 2, 2}},
      {"inside the bottom-left corner's rows", {-300, 100, 0}, {2, 0, 2}},
      {"beyond the top corner", {0, 1000, 0}, {0, 2, 2}},             // T is -1, L and R 3: clamped
      {"far below the bottom side", {0, -5000, 0}, {2, 0, 0}},
      {"beyond the left corner", left - UnitLeft() * 0.3f, {2, 0, 2}},  // L is -1
      {"far beyond the right side", left + UnitLeft() * 100.0f, {0, 2, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(axis->GetVecTriFromCanvasPosition(c.p), c.expected) << c.what;
}

TEST_F(Axes, PointOnARowBoundaryBelongsToTheRowAfterIt) {
  // 600 below the top marker is exactly two rows (q = 2.0).
  EXPECT_EQ(axis->GetVecTriFromCanvasPosition({0, 300, 0}).T, 2);
  EXPECT_EQ(axis->GetVecTriFromCanvasPosition({0, 300.5f, 0}).T, 1);
  EXPECT_EQ(axis->GetVecTriFromCanvasPosition({0, 600, 0}).T, 1);
}

TEST_F(Axes, RowCentreLineFromTheTopMarker) {
  // Rows run down from the top corner, 300 units each.
  EXPECT_FLOAT_EQ(axis->GetYFromT(0), 750);
  EXPECT_FLOAT_EQ(axis->GetYFromT(2), 150);
  EXPECT_FLOAT_EQ(axis->GetYFromT(-1), 1050);
}

TEST_F(Axes, ScreenMapsOntoTheScaledCanvas) {
  const CanvasSpaceConverter converter(rect);
  canvas->SetLocalPosition({0, 0, 7});
  struct Case {
    glm::vec2 screen;
    glm::vec2 canvas;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0}},
      {{540, 960}, {1080, 1920}},
      {{135, 720}, {270, 1440}},
      {{-10, 1000}, {-20, 2000}},  // off the screen maps off the canvas, unclamped
  };
  for (const Case& c : cases) {
    const glm::vec3 p = converter.ScreenSpaceToCanvasSpace(c.screen);
    EXPECT_FLOAT_EQ(p.x, c.canvas.x);
    EXPECT_FLOAT_EQ(p.y, c.canvas.y);
    EXPECT_FLOAT_EQ(p.z, 7);  // the canvas object's z
  }
  canvas->SetLocalScale({0.5f, 2, 1});
  const glm::vec3 scaled = converter.ScreenSpaceToCanvasSpace({135, 720});
  EXPECT_FLOAT_EQ(scaled.x, 135);
  EXPECT_FLOAT_EQ(scaled.y, 2880);
}

TEST_F(Axes, ResizedCanvasOrScreenIsFollowed) {
  const CanvasSpaceConverter converter(rect);
  const glm::vec2 touch{270, 225};  // screen pixels
  ASSERT_EQ(converter.ScreenSpaceToCanvasSpace(touch), glm::vec3(540, 450, 0));
  ASSERT_EQ(axis->GetVecTriFromCanvasPosition(converter.ScreenSpaceToCanvasSpace(touch)).T, 1);

  // A taller canvas: the same pixel lies higher on it, and the markers, laid
  // out on the canvas, have moved up with the board's picture.
  rect->size = {1080, 2400};
  canvas->SetLocalPosition({0, 300, 0});
  const glm::vec3 p = converter.ScreenSpaceToCanvasSpace(touch);
  EXPECT_FLOAT_EQ(p.x, 540);
  EXPECT_FLOAT_EQ(p.y, 562.5f);
  EXPECT_FLOAT_EQ(p.z, 0);
  EXPECT_EQ(axis->GetVecTriFromCanvasPosition(p).T, 2);  // 637.5 below the top marker, now at 1200
  EXPECT_FLOAT_EQ(axis->GetYFromT(0), 1050);

  // A new screen changes the pixels-to-canvas ratio too.
  platform->GetDisplay().SetScreenSize(1080, 1920);
  const glm::vec3 q = converter.ScreenSpaceToCanvasSpace(touch);
  EXPECT_FLOAT_EQ(q.x, 270);
  EXPECT_FLOAT_EQ(q.y, 281.25f);

  // A lower rendering size does not: touches are measured on the screen,
  // however many pixels draw it.
  platform->GetDisplay().SetResolution(648, 1152, false);
  EXPECT_EQ(converter.ScreenSpaceToCanvasSpace(touch), q);
}

TEST(CanvasSpaceConverterTest, WithoutACanvasUnitsArePixels) {
  const CanvasSpaceConverter converter(nullptr);
  EXPECT_EQ(converter.ScreenSpaceToCanvasSpace({12, 34}), glm::vec3(12, 34, 0));
}

}  // namespace
}  // namespace zorvane
