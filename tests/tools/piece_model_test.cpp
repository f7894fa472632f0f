// The piece model: its layout for any parameters, the mirrored rings, the collapsing edge cases.
#include "tools/tetra_gen_object.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/tools/tool_test_support.h"

namespace zorvane {
namespace {

using testing::LinesOf;
using testing::Numbers;

// Checks the text TetraGenObject::ObjText() gives for six sets of parameters, then three edge
// cases on their own. The text is cut into its "v", "vt" and "f" lines, which are compared as text
// or turned into floats by Numbers(). The checks rest on a fixed numbering: vertices 1-6 and 7-12
// are the middle ring and its mirror, 13-18 and 19-24 the cap ring and its mirror, and texture
// coordinate n belongs to vertex n.
std::vector<std::string> PieceLayout() {
  // "v*6" stands for six "v" lines in a row. That makes 4 rings of 6 vertices, as many texture
  // coordinates, and 44 faces: a six-cornered cap takes 6 - 2 = 4 triangles, a band between two
  // rings 6 * 2 = 12.
  return {"# Created from Zorvane Script",
          "",
          "g tetrahedron",
          "",
          "v*6",
          "",
          "v*6",
          "",
          "v*6",
          "",
          "v*6",
          "",
          "",
          "vt*6",
          "",
          "vt*6",
          "",
          "vt*6",
          "",
          "vt*6",
          "",
          "",
          "f*4",
          "",
          "f*4",
          "",
          "f*12",
          "",
          "f*12",
          "",
          "f*12",
          ""};
}

// Lines first..last (1-based, inclusive) of a list of "v" or "vt" lines.
std::vector<std::string> Range(const std::vector<std::string>& lines, size_t first, size_t last) {
  // The end iterator is exclusive, so only first drops by one: 13 to 18 gives the elements at 12
  // to 17. first must be at least 1 and last at most the number of lines.
  return {lines.begin() + static_cast<long>(first - 1), lines.begin() + static_cast<long>(last)};
}

struct PieceCase {
  const char* name;
  TetraGenObject asset;
};
void PrintTo(const PieceCase& c, std::ostream* os) { *os << c.name; }

// Starts from the defaults, so a row lists only the fields it changes. The parameter is a plain
// function pointer, which a lambda converts to only if it captures nothing.
TetraGenObject With(void (*change)(TetraGenObject&)) {
  TetraGenObject asset;
  change(asset);
  return asset;
}

class PieceModelTest : public ::testing::TestWithParam<PieceCase> {};

TEST_P(PieceModelTest, LinesAndEndingHoldForAnyParameters) {
  const std::string text = GetParam().asset.ObjText();
  EXPECT_EQ(testing::Layout(text), PieceLayout());
  // Unlike the board, the piece ends with an empty line.
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
  const std::vector<std::string> faces = LinesOf(text, "f ");
  EXPECT_EQ(faces.front(), "f 13/13 14/14 15/15");
  // From 24 to 19 is the step from the ring's last corner back to its first, so this face closes
  // the band.
  EXPECT_EQ(faces.back(), "f 24/24 19/19 7/7");
}

// The texture is a projection onto the middle plane: a ring and its mirror
// ring share their texture coordinates, and each equals the centre (0.5, 0.5)
// plus the vertex's (x, z) * UvScale / (3 * BaseScale).
TEST_P(PieceModelTest, TextureCoordinatesProjectOntoTheMiddlePlane) {
  const TetraGenObject& asset = GetParam().asset;
  const std::string text = asset.ObjText();
  const std::vector<std::string> v = LinesOf(text, "v ");
  const std::vector<std::string> vt = LinesOf(text, "vt ");
  EXPECT_EQ(Range(vt, 1, 6), Range(vt, 7, 12));
  EXPECT_EQ(Range(vt, 13, 18), Range(vt, 19, 24));
  // The projection divides by BaseScale, so the NoScale row checks only the shared coordinates
  // above.
  if (asset.BaseScale == 0) return;
  for (size_t i = 0; i < 24; ++i) {
    const std::vector<float> p = Numbers(v[i]);
    const std::vector<float> t = Numbers(vt[i]);
    // In the Scaled row this is 0.5 / (3 * 2.5) = 0.0667, so a vertex at z = 1.5 gets 0.5 + 0.1 =
    // 0.6.
    const float perUnit = asset.UvScale / (3 * asset.BaseScale);
    EXPECT_NEAR(t[0], 0.5f + p[0] * perUnit, 1e-6f) << "texture coordinate " << i + 1;
    EXPECT_NEAR(t[1], 0.5f + p[2] * perUnit, 1e-6f) << "texture coordinate " << i + 1;
  }
}

// A ring and its mirror have the same x and z and opposite y.
TEST_P(PieceModelTest, LowerRingsMirrorTheUpperOnes) {
  const std::vector<std::string> v = LinesOf(GetParam().asset.ObjText(), "v ");
  for (size_t upper : {0u, 12u}) {
    for (size_t i = upper; i < upper + 6; ++i) {
      const std::vector<float> a = Numbers(v[i]);
      const std::vector<float> b = Numbers(v[i + 6]);
      EXPECT_EQ(a[0], b[0]) << "vertex " << i + 1;
      // Holds for a flat ring too, since 0 and -0 compare equal as floats.
      EXPECT_EQ(a[1], -b[1]) << "vertex " << i + 1;
      EXPECT_EQ(a[2], b[2]) << "vertex " << i + 1;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Piece, PieceModelTest,
    ::testing::Values(PieceCase{"Defaults", {}}, PieceCase{"Scaled", With([](TetraGenObject& a) {
                                                             a.BaseScale = 2.5f;
                                                             a.UvScale = 0.5f;
                                                           })},
                      PieceCase{"FlatMiddle", With([](TetraGenObject& a) { a.BotHeightPercent = 0; })},
                      PieceCase{"CapsAtTheApexes", With([](TetraGenObject& a) { a.TopHeightPercent = 1; })},
                      PieceCase{"ChipsOutOfRange", With([](TetraGenObject& a) {
                                  a.BotChip = -1;
                                  a.TopChip = 3;
                                })},
                      PieceCase{"NoScale", With([](TetraGenObject& a) {
                                  a.BaseScale = 0;
                                  a.Height = 0;
                                })}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(PieceEdgeTest, WithoutMiddleHeightTheMiddleRingsLieOnTheBaseTriangle) {
  TetraGenObject asset;
  asset.BotHeightPercent = 0;
  const std::vector<std::string> v = LinesOf(asset.ObjText(), "v ");
  EXPECT_EQ(Range(v, 1, 6), Range(v, 7, 12));
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Numbers(v[i])[1], 0.0f) << v[i];
  // The points near the first base corner (0, 0, 1), cut by BotChip 0.15.
  EXPECT_EQ(v[0], "v -0.1299038 0 0.775");
  // The next base corner is at (0.8660254, 0, -0.5). Going 0.15 of the way there gives x = 0.15 *
  // 0.8660254 = 0.1299038 and z = 1 - 0.15 * 1.5 = 0.775.
  EXPECT_EQ(v[1], "v 0.1299038 0 0.775");
}

TEST(PieceEdgeTest, CapRingsAtFullHeightCollapseToTheirApexes) {
  TetraGenObject asset;
  asset.TopHeightPercent = 1;
  asset.Height = 0.5f;
  const std::vector<std::string> v = LinesOf(asset.ObjText(), "v ");
  // Compared as text, so x and z must come out as exactly "0", not as a tiny remainder.
  EXPECT_EQ(Range(v, 13, 18), std::vector<std::string>(6, "v 0 0.5 0"));
  EXPECT_EQ(Range(v, 19, 24), std::vector<std::string>(6, "v 0 -0.5 0"));
}

TEST(PieceEdgeTest, ChipsOutsideZeroToOneActAsTheNearerEnd) {
  TetraGenObject below, zero, above, one;
  // Only one chip differs from the defaults in each object, so equal texts show that -0.25 acts as
  // 0 and 1.5 as 1.
  below.BotChip = -0.25f, zero.BotChip = 0;
  above.TopChip = 1.5f, one.TopChip = 1;
  EXPECT_EQ(below.ObjText(), zero.ObjText());
  EXPECT_EQ(above.ObjText(), one.ObjText());
}

}  // namespace
}  // namespace zorvane
