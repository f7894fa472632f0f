// The board model: its layout for any parameters, the floor centre, scaling, the star geometry.
#include "tools/board_gen_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tests/tools/tool_test_support.h"
#include "tools/tool_error.h"

namespace zorvane {
namespace {

using testing::LinesOf;
using testing::Numbers;

// The whole layout: header, group, four rings of vertices, the floor centre,
// four rings of texture coordinates, its own, then 24 sections of six faces
// and the floor's 18.
std::vector<std::string> BoardLayout() {
  // Each entry stands for one line of text or, with a count, a run of alike lines: "v*12" is
  // twelve vertex lines in a row. An empty string is a blank line, and blanks are compared too.
  std::vector<std::string> out = {"# Created from Zorvane Script", "", "g board", ""};
  // A ring is 12 + 6 = 18 vertices, so the four rings fill 1 to 72 and the lone "v*1" below
  // becomes vertex 73.
  for (int ring = 0; ring < 4; ++ring) out.insert(out.end(), {"# c-vertices", "v*12", "# m-vertices", "v*6", ""});
  out.insert(out.end(), {"v*1", "", ""});
  for (int ring = 0; ring < 4; ++ring) out.insert(out.end(), {"# c-uvs", "vt*12", "# m-uvs", "vt*6", ""});
  out.insert(out.end(), {"vt*1", ""});
  // Section numbers start again at 0 in each of the four passes. That makes 4 * 6 * 6 = 144 faces
  // before the floor group.
  for (int pair = 0; pair < 4; ++pair) {
    for (int n = 0; n < 6; ++n) out.insert(out.end(), {"# section-" + std::to_string(n), "f*6"});
  }
  out.insert(out.end(), {"g floor", "f*18"});
  return out;
}

struct LayoutCase {
  const char* name;
  BoardGenObject asset;
};
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of LayoutCase; a
// failing case then prints its name, not its raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// Starts from the defaults and changes only what a case is about. A lambda passed here must
// capture nothing, or it would not convert to the plain function pointer.
BoardGenObject With(void (*change)(BoardGenObject&)) {
  BoardGenObject asset;
  change(asset);
  return asset;
}

class BoardLayoutTest : public ::testing::TestWithParam<LayoutCase> {
  testing::QuietLog quiet_;
};

TEST_P(BoardLayoutTest, LinesAndEndingHoldForAnyParameters) {
  const std::string text = GetParam().asset.ObjText();
  EXPECT_EQ(testing::Layout(text), BoardLayout());
  // The board ends with its last face line: one terminator, no empty line.
  ASSERT_GE(text.size(), 2u);
  // A newline at the end and none just before it means exactly one terminator. The size assertion
  // above keeps size() - 2 from wrapping round.
  EXPECT_EQ(text.back(), '\n');
  EXPECT_NE(text[text.size() - 2], '\n');
  // OBJ indices count from 1: 1 and 18 are the first and last vertices of ring 0, and 19 is the
  // first of ring 1, so the first face joins these two rings.
  EXPECT_EQ(LinesOf(text, "f ").front(), "f 1/1 18/18 19/19");
}

// The case name becomes part of the test's name, so it must be unique here and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Board, BoardLayoutTest,
                         ::testing::Values(LayoutCase{"Defaults", {}}, LayoutCase{"Scaled", With([](BoardGenObject& a) {
                                                                                    a.BaseScale = 2;
                                                                                    a.UvScale = 3;
                                                                                  })},
                                           LayoutCase{"ChipsOutOfRange", With([](BoardGenObject& a) {
                                                        a.BotInsideChip = -2;
                                                        a.TopOutsideChip = 9;
                                                      })},
                                           LayoutCase{"ZeroRadiiAndScale", With([](BoardGenObject& a) {
                                                        // With these at zero, the divisor BaseScale * radius
                                                        // of the texture coordinates is zero as well; the
                                                        // lines and their order must hold all the same.
                                                        a.BotInsideRadius = 0;
                                                        a.TopInsideRadius = 0;
                                                        a.BaseScale = 0;
                                                      })},
                                           LayoutCase{"Negative", With([](BoardGenObject& a) {
                                                        a.BaseScale = -1;
                                                        a.BotOutsideHeight = -0.5f;
                                                      })}),
                         [](const auto& p) { return std::string(p.param.name); });

class BoardModelTest : public ::testing::Test {
  testing::QuietLog quiet_;
};

TEST_F(BoardModelTest, FloorCentreIsVertexAndTextureCoordinate73) {
  const std::string text = BoardGenObject{}.ObjText();
  const std::vector<std::string> v = LinesOf(text, "v ");
  const std::vector<std::string> vt = LinesOf(text, "vt ");
  ASSERT_EQ(v.size(), 73u);
  ASSERT_EQ(vt.size(), 73u);
  // Index 72 is the 73rd line, right after the 4 * 18 ring vertices.
  EXPECT_EQ(v[72], "v 0 0.15 0");
  EXPECT_EQ(vt[72], "vt 0.5 0.5");
  // Every floor face closes on the centre.
  const std::vector<std::string> f = LinesOf(text, "f ");
  // The first 144 faces belong to the sections, so the floor's begin at index 144.
  for (size_t i = 144; i < f.size(); ++i) EXPECT_NE(f[i].find(" 73/73"), std::string::npos) << f[i];
}

TEST_F(BoardModelTest, BaseScaleScalesEveryRingVertexButNotTheFloorCentre) {
  BoardGenObject scaled;
  scaled.BaseScale = 2;
  const std::vector<std::string> base = LinesOf(BoardGenObject{}.ObjText(), "v ");
  const std::vector<std::string> big = LinesOf(scaled.ObjText(), "v ");
  ASSERT_EQ(big.size(), 73u);
  for (size_t i = 0; i < 72; ++i) {
    const std::vector<float> a = Numbers(base[i]);
    const std::vector<float> b = Numbers(big[i]);
    ASSERT_EQ(b.size(), 3u);
    // The fixed part of the tolerance covers coordinates near zero, where the relative part
    // vanishes; the relative part covers the rounding of larger ones in the text.
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(b[k], 2 * a[k], 2e-7f + 1e-6f * std::abs(b[k])) << "vertex " << i + 1;
  }
  // Scaled like the rings, the height would read 0.3 here.
  EXPECT_EQ(big[72], "v 0 0.15 0");
  // The texture is not stretched by BaseScale.
  EXPECT_EQ(LinesOf(scaled.ObjText(), "vt "), LinesOf(BoardGenObject{}.ObjText(), "vt "));
}

// Distinct parameters per ring show each ring's fields reach that ring's
// vertices 18k + 1 ... 18k + 18: heights by their y, radii by the distance of
// the inner vertices, and texture coordinates as the vertices' (x, z) scaled
// by 0.5 * uvPercent * UvScale / (BaseScale * radius).
TEST_F(BoardModelTest, EachRingTakesItsOwnFields) {
  using B = BoardGenObject;
  // Ring k gets height and uvPercent (k + 1) / 10, radius k + 1 and chip (k + 1) / 20.
  float B::*heights[] = {&B::BotInsideHeight, &B::TopInsideHeight, &B::TopOutsideHeight, &B::BotOutsideHeight};
  // All four tables list the rings in the order the model writes them: bottom inside, top inside,
  // top outside, bottom outside. An entry out of order would check one ring against another's
  // fields.
  float B::*radii[] = {&B::BotInsideRadius, &B::TopInsideRadius, &B::TopOutsideRadius, &B::BotOutsideRadius};
  float B::*uvPercents[] = {&B::BotInsideUvPercent, &B::TopInsideUvPercent, &B::TopOutsideUvPercent,
                            &B::BotOutsideUvPercent};
  float B::*chips[] = {&B::BotInsideChip, &B::TopInsideChip, &B::TopOutsideChip, &B::BotOutsideChip};
  BoardGenObject asset;
  // Neither scale is 1, so a factor left out of the model changes the numbers and is noticed.
  asset.BaseScale = 1.5f;
  asset.UvScale = 2;
  for (int ring = 0; ring < 4; ++ring) {
    const float k = static_cast<float>(ring + 1);
    asset.*heights[ring] = 0.1f * k;
    asset.*radii[ring] = k;
    asset.*uvPercents[ring] = 0.1f * k;
    // These run from 0.05 to 0.2, inside the range 0 to 1, so no chip is clamped.
    asset.*chips[ring] = 0.05f * k;
  }
  const std::string text = asset.ObjText();
  const std::vector<std::string> v = LinesOf(text, "v ");
  const std::vector<std::string> vt = LinesOf(text, "vt ");
  for (int ring = 0; ring < 4; ++ring) {
    const float R = asset.BaseScale * asset.*radii[ring];
    // For ring 1, k is 2: R = 1.5 * 2 = 3, and uvPerUnit = 0.5 * 0.2 * 2 / 3, about 0.067.
    const float uvPerUnit = 0.5f * asset.*uvPercents[ring] * asset.UvScale / R;
    for (int i = 0; i < 18; ++i) {
      const size_t index = static_cast<size_t>(18 * ring + i);
      const std::vector<float> p = Numbers(v[index]);
      const std::vector<float> t = Numbers(vt[index]);
      EXPECT_NEAR(p[1], asset.BaseScale * asset.*heights[ring], 1e-6f) << "vertex " << index + 1;
      EXPECT_NEAR(t[0], p[0] * uvPerUnit, 1e-5f) << "texture coordinate " << index + 1;
      EXPECT_NEAR(t[1], p[2] * uvPerUnit, 1e-5f) << "texture coordinate " << index + 1;
      // The first 12 vertices of a ring are the chipped points and move with the chip. The last
      // six are the inner ones, where the star's edges cross, at R / sqrt(3) whatever the chip:
      // about 0.866 for ring 0, where R is 1.5.
      if (i >= 12) {
        EXPECT_NEAR(std::hypot(p[0], p[2]), R / std::sqrt(3.0f), 1e-5f) << "vertex " << index + 1;
      }
    }
  }
}

// A chip of 1/3 cuts each point back to where the star's edges cross, so a
// point's second chip vertex meets the next point's first one on an inner vertex.
TEST_F(BoardModelTest, AChipOfOneThirdReachesTheInnerVertices) {
  BoardGenObject asset;
  // A side of either triangle of the star is crossed at one third and two thirds of its length, so
  // this chip lands on the first crossing.
  asset.BotInsideChip = 1.0f / 3.0f;
  asset.BotInsideRadius = 1;
  const std::vector<std::string> v = LinesOf(asset.ObjText(), "v ");
  for (int n = 0; n < 6; ++n) {
    const std::vector<float> inner = Numbers(v[static_cast<size_t>(12 + n)]);      // m[n]
    const std::vector<float> before = Numbers(v[static_cast<size_t>(2 * n + 1)]);  // c[2n + 1]
    // The remainder closes the circle: for n = 5 the next point's first chip vertex is c[12 % 12],
    // which is c[0].
    const std::vector<float> after = Numbers(v[static_cast<size_t>((2 * n + 2) % 12)]);
    for (size_t k = 0; k < 3; ++k) {
      EXPECT_NEAR(before[k], inner[k], 1e-6f) << "point " << n;
      EXPECT_NEAR(after[k], inner[k], 1e-6f) << "point " << n;
    }
  }
}

struct ClampCase {
  const char* name;
  float BoardGenObject::*chip;
  float outside;
  float edge;
};
void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }

class BoardChipClampTest : public ::testing::TestWithParam<ClampCase> {
  testing::QuietLog quiet_;
};

TEST_P(BoardChipClampTest, ChipOutsideZeroToOneActsAsTheNearerEnd) {
  const ClampCase& c = GetParam();
  BoardGenObject outside, edge;
  outside.*c.chip = c.outside;
  edge.*c.chip = c.edge;
  // The texts must match exactly, with no tolerance, since a clamped chip enters the same
  // arithmetic as the end value itself.
  EXPECT_EQ(outside.ObjText(), edge.ObjText());
}

// Each ring's chip has one case, two below 0 and two above 1; 1.01 lies only just outside.
INSTANTIATE_TEST_SUITE_P(Board, BoardChipClampTest,
                         ::testing::Values(ClampCase{"BotInsideBelow", &BoardGenObject::BotInsideChip, -0.5f, 0},
                                           ClampCase{"TopInsideAbove", &BoardGenObject::TopInsideChip, 4, 1},
                                           ClampCase{"TopOutsideAbove", &BoardGenObject::TopOutsideChip, 1.01f, 1},
                                           ClampCase{"BotOutsideBelow", &BoardGenObject::BotOutsideChip, -9, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(BoardModelTest, ParametersTooLargeForAFloatAreRefused) {
  BoardGenObject asset;
  // Both values fit a float on their own, but their product, 3e39, is beyond its largest value of
  // about 3.4e38.
  asset.BaseScale = 3e38f;
  asset.BotInsideRadius = 10;
  try {
    asset.ObjText();
    ADD_FAILURE() << "a model beyond a float's range was made";
  } catch (const ToolError& e) {
    // The message must name both fields and their values, so that the user can tell which pair to
    // change; text around this part is left free.
    EXPECT_NE(std::string(e.what()).find("BaseScale = 3E+38 is too large: with BotInsideRadius = 10"),
              std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace zorvane
