// The OBJ reader: the generated models, the forms other exporters write, and
// the files it must refuse.
#include "platform/gles/obj_model.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <fstream>

#include "render/render_fixture.h"
#include "tests/support/test_folder.h"

namespace zorvane {
namespace {

// Takes OBJ text through ParseObj, or a file through LoadObj, into an ObjModel, and from there
// through FlatShaded into separate vertices with one normal per triangle. Indices count from one
// in the text and from zero in the model, where -1 stands for a corner without texture
// coordinates. A refused text gives false and an error naming the line, and leaves the model as it
// was. Generated loads a built model for the tests; a failed load is recorded but does not stop
// the caller.
ObjModel Generated(const char* name) {
  ObjModel m;
  std::string error;
  EXPECT_TRUE(LoadObj(testing::BuildAssets() / "models" / name, &m, &error)) << error;
  return m;
}

TEST(ObjModelTest, ReadsTheGeneratedModels) {
  const ObjModel piece = Generated("tetrahedron.obj");
  EXPECT_EQ(piece.positions.size(), 24u);
  EXPECT_EQ(piece.uvs.size(), 24u);
  EXPECT_EQ(piece.triangles.size(), 44u);
  ASSERT_EQ(piece.groups.size(), 2u);
  EXPECT_EQ(piece.groups[1], "tetrahedron");
  // The first face line: f 13/13 14/14 15/15.
  EXPECT_EQ(piece.triangles[0].position[0], 12);
  // The third corner, 15 in the file, is 14 once counted from zero.
  EXPECT_EQ(piece.triangles[0].uv[2], 14);

  const ObjModel board = Generated("board.obj");
  EXPECT_EQ(board.positions.size(), 73u);
  EXPECT_EQ(board.uvs.size(), 73u);
  // Asserted, not just expected, because front() and back() below need a triangle to be there.
  ASSERT_EQ(board.triangles.size(), 162u);
  // The band first, then the floor's fan.
  EXPECT_EQ(board.groups[static_cast<size_t>(board.triangles.front().group)], "board");
  // A triangle keeps its group as an index into the list of names.
  EXPECT_EQ(board.groups[static_cast<size_t>(board.triangles.back().group)], "floor");
}

// Culling keeps the faces wound counter-clockwise from outside; a piece
// wound the other way would vanish, so every facet must face away from the
// piece's centre, and its top cap straight up.
TEST(ObjModelTest, PieceFacetsFaceOutward) {
  const std::vector<MeshVertex> v = FlatShaded(Generated("tetrahedron.obj"));
  // Triangles share no vertices after flat shading: 44 facets of 3 corners make 132.
  ASSERT_EQ(v.size(), 44u * 3);
  for (size_t i = 0; i < v.size(); i += 3) {
    const glm::vec3 centre = (v[i].position + v[i + 1].position + v[i + 2].position) / 3.0f;
    EXPECT_NEAR(glm::length(v[i].normal), 1.0f, 1e-5f);
    // The piece is centred on the origin, so the vector to a facet's middle points outward, and a
    // normal on the same side gives a positive product.
    EXPECT_GT(glm::dot(v[i].normal, centre), 0) << "facet " << i / 3;
    EXPECT_EQ(v[i].normal, v[i + 2].normal);
  }
  EXPECT_NEAR(v[0].normal.y, 1.0f, 1e-5f);  // the first face is the top cap
}

// The first face is sound. The second has its corners at 0, 1 and 2 along the x axis, and the
// third uses one corner twice.
TEST(ObjModelTest, FlatShadingLeavesOutTrianglesWithNoArea) {
  ObjModel m;
  ASSERT_TRUE(ParseObj("v 0 0 0\nv 1 0 0\nv 0 0 -1\nv 2 0 0\nf 1 2 3\nf 1 2 4\nf 1 1 3\n", &m, nullptr));
  const std::vector<MeshVertex> v = FlatShaded(m);
  ASSERT_EQ(v.size(), 3u);  // the line 1-2-4 and the repeated corner are gone
  // The winding decides the side: edge (1, 0, 0) crossed with edge (0, 0, -1) gives (0, 1, 0).
  EXPECT_EQ(v[0].normal, glm::vec3(0, 1, 0));
  EXPECT_EQ(v[0].uv, glm::vec2(0));  // no texture coordinates given

  // A model put together by hand may point anywhere; those triangles go too.
  m.triangles.push_back({{0, 1, 9}, {-1, -1, -1}, 0});
  // The positions here are valid; texture index 5 alone, in a model with no coordinates, is enough
  // to drop the triangle.
  m.triangles.push_back({{0, 1, 2}, {0, 5, -1}, 0});
  m.triangles.push_back({{-2, 1, 2}, {-1, -1, -1}, 0});
  // The sound triangle from the text is still there, and none of the three added ones joins it.
  EXPECT_EQ(FlatShaded(m).size(), 3u);
}

// Plain float arithmetic fails in different places here. Sides of 1e30 multiply to 1e60, past the
// float limit of about 3.4e38. Sides of 41 and 9.2e17 give a product near 3.8e19 that fits, but
// its square, needed for the length, is about 1.4e39 and does not. The last triangle has a side of
// 2e38, close to the limit before anything is multiplied.
TEST(ObjModelTest, FlatShadingGivesUnitNormalsAtEveryScale) {
  // Sides from a millionth of a unit to most of the float range.
  for (const char* text : {"v 0 0 0\nv 1e-6 0 0\nv 0 0 -1e-6\nf 1 2 3\n",
                           "v 0 0 0\nv 41 0 0\nv 0 0 -9.2e17\nf 1 2 3\n",
                           "v 0 0 0\nv 1e30 0 0\nv 0 0 -1e30\nf 1 2 3\n",
                           "v -1e38 0 0\nv 1e38 0 0\nv -1e38 0 -3e38\nf 1 2 3\n"}) {
    ObjModel m;
    ASSERT_TRUE(ParseObj(text, &m, nullptr)) << text;
    const std::vector<MeshVertex> v = FlatShaded(m);
    ASSERT_EQ(v.size(), 3u) << text;
    EXPECT_EQ(v[0].normal, glm::vec3(0, 1, 0)) << text;
  }
}

// The expected lists hold one entry per triangle, not per face line, with indices already counted
// from zero.
struct FaceCase {
  const char* name;
  const char* faces;
  std::vector<std::array<int, 3>> positions;  // per triangle
  std::vector<std::array<int, 3>> uvs;
  friend void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.name; }
};

class ObjFaceFormTest : public ::testing::TestWithParam<FaceCase> {};

TEST_P(ObjFaceFormTest, ReadsTheCorners) {
  // Line ends of both kinds are mixed on purpose of the check, and the normal, object, smoothing
  // and material lines must be read past without an error.
  const std::string text = std::string("# four corners of a square\r\nv 0 0 0\r\nv 1 0 0\r\nv 1 0 -1\r\nv 0 0 -1\r\n") +
                           "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 1 0\no square\ns off\nusemtl none\n" + GetParam().faces;
  ObjModel m;
  std::string error;
  ASSERT_TRUE(ParseObj(text, &m, &error)) << error;
  // Stops here on a wrong count, since the loop indexes the expected lists by the model's
  // triangles.
  ASSERT_EQ(m.triangles.size(), GetParam().positions.size());
  for (size_t t = 0; t < m.triangles.size(); ++t)
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(m.triangles[t].position[k], GetParam().positions[t][static_cast<size_t>(k)]) << t << "/" << k;
      EXPECT_EQ(m.triangles[t].uv[k], GetParam().uvs[t][static_cast<size_t>(k)]) << t << "/" << k;
    }
}

// Negative indices count back from the last vertex read: with four vertices, -4 is the first and
// becomes 0. A quad is split into a fan around its first corner, so 1 2 3 4 becomes (0, 1, 2) and
// (0, 2, 3). In 1/4/1 the middle number is the texture index, giving 3, and the normal is not
// kept.
INSTANTIATE_TEST_SUITE_P(
    Forms, ObjFaceFormTest,
    ::testing::Values(FaceCase{"PositionsOnly", "f 1 2 3\n", {{0, 1, 2}}, {{-1, -1, -1}}},
                      FaceCase{"WithUvs", "f 1/1 2/2 3/3\n", {{0, 1, 2}}, {{0, 1, 2}}},
                      FaceCase{"WithNormals", "f 1/4/1 2/3/1 3/2/1\n", {{0, 1, 2}}, {{3, 2, 1}}},
                      FaceCase{"NormalsNoUvs", "f 1//1 2//1 3//1\n", {{0, 1, 2}}, {{-1, -1, -1}}},
                      FaceCase{"Relative", "f -4/-4 -3/-3 -2/-2\n", {{0, 1, 2}}, {{0, 1, 2}}},
                      FaceCase{"QuadAsFan", "f 1/1 2/2 3/3 4/4\n", {{0, 1, 2}, {0, 2, 3}}, {{0, 1, 2}, {0, 2, 3}}},
                      FaceCase{"TabsAndSpaces", "f\t1  2\t 3   \n", {{0, 1, 2}}, {{-1, -1, -1}}}),
    [](const auto& c) { return std::string(c.param.name); });

// Covers exponents with either case of E, a leading plus and a fraction with no digit before the
// point.
TEST(ObjModelTest, NumbersInEveryFormTheToolsWrite) {
  ObjModel m;
  ASSERT_TRUE(ParseObj("v 5E-05 -7.450581E-09 +2\nv 1 0.15 -.5\nvt 0.5 1e2\n", &m, nullptr));
  EXPECT_FLOAT_EQ(m.positions[0].x, 5e-05f);
  EXPECT_FLOAT_EQ(m.positions[0].y, -7.450581e-09f);
  EXPECT_FLOAT_EQ(m.positions[0].z, 2.0f);
  EXPECT_FLOAT_EQ(m.positions[1].z, -0.5f);
  EXPECT_FLOAT_EQ(m.uvs[0].y, 100.0f);
}

TEST(ObjModelTest, GroupsAreNamedAndReused) {
  ObjModel m;
  ASSERT_TRUE(ParseObj("v 0 0 0\nv 1 0 0\nv 0 0 -1\nf 1 2 3\ng rim\nf 1 2 3\ng floor\nf 1 2 3\ng rim\nf 1 2 3\n", &m,
                       nullptr));
  // Faces ahead of the first g line fall into "default", and the second "g rim" adds no new name.
  ASSERT_EQ(m.groups, (std::vector<std::string>{"default", "rim", "floor"}));
  std::vector<int> groups;
  for (const auto& t : m.triangles) groups.push_back(t.group);
  // The last face goes back to index 1, the rim it named before.
  EXPECT_EQ(groups, (std::vector<int>{0, 1, 2, 1}));
}

struct BadCase {
  const char* name;
  const char* text;
  const char* line;  // the error names the line
  friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

class ObjRefusesTest : public ::testing::TestWithParam<BadCase> {};

// The model starts with one vertex of its own. Several cases hold good vertices ahead of the bad
// line, so a count still at 1 shows that nothing was added or cleared before the failure.
TEST_P(ObjRefusesTest, SaysWhereAndLeavesTheModel) {
  ObjModel m;
  m.positions.push_back({7, 7, 7});
  std::string error;
  EXPECT_FALSE(ParseObj(GetParam().text, &m, &error));
  EXPECT_NE(error.find(GetParam().line), std::string::npos) << error;
  ASSERT_EQ(m.positions.size(), 1u);  // untouched
}

// Index limits are tried from both ends: with three vertices, 4 is one too many, 0 names nothing,
// and -4 would land at 3 - 4 = -1.
INSTANTIATE_TEST_SUITE_P(
    Malformed, ObjRefusesTest,
    ::testing::Values(BadCase{"VertexTooShort", "v 1 2\n", "line 1"},
                      BadCase{"VertexNotANumber", "# ok\nv 1 x 3\n", "line 2"},
                      BadCase{"VertexNotFinite", "v 1 inf 3\n", "line 1"},
                      BadCase{"UvTooShort", "vt 0.5\n", "line 1"},
                      BadCase{"TwoCorners", "v 0 0 0\nv 1 0 0\nf 1 2\n", "line 3"},
                      BadCase{"VertexOutOfRange", "v 0 0 0\nv 1 0 0\nv 0 0 1\nf 1 2 4\n", "line 4"},
                      BadCase{"IndexZero", "v 0 0 0\nv 1 0 0\nv 0 0 1\nf 0 1 2\n", "line 4"},
                      BadCase{"RelativeTooFar", "v 0 0 0\nv 1 0 0\nv 0 0 1\nf -4 1 2\n", "line 4"},
                      // The most negative index has no positive counterpart to compare with.
                      BadCase{"RelativeLongMin", "v 0 0 0\nv 1 0 0\nv 0 0 1\nf -9223372036854775808 1 2\n", "line 4"},
                      BadCase{"UvRelativeLongMin", "v 0 0 0\nv 1 0 0\nv 0 0 1\nvt 0 0\nf 1/-9223372036854775808 2 3\n",
                              "line 5"},
                      BadCase{"UvOutOfRange", "v 0 0 0\nv 1 0 0\nv 0 0 1\nvt 0 0\nf 1/2 2/1 3/1\n", "line 5"},
                      BadCase{"FaceBeforeVertices", "f 1 2 3\nv 0 0 0\n", "line 1"},
                      BadCase{"CornerNotANumber", "v 0 0 0\nv 1 0 0\nv 0 0 1\nf 1 b 3\n", "line 4"},
                      BadCase{"UvNotANumber", "v 0 0 0\nv 1 0 0\nv 0 0 1\nvt 0 0\nf 1/x 2/1 3/1\n", "line 5"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(ObjModelTest, LoadNamesTheFileItCannotUse) {
  ObjModel m;
  std::string error;
  EXPECT_FALSE(LoadObj("/nonexistent/board.obj", &m, &error));
  EXPECT_NE(error.find("/nonexistent/board.obj"), std::string::npos) << error;

  const testing::TestFolder folder;
  const std::filesystem::path bad = folder / "bad.obj";
  // The unnamed stream is destroyed at the end of this statement, which writes out and closes the
  // file before LoadObj opens it.
  std::ofstream(bad) << "v 0 0 0\nf 1 1\n";
  EXPECT_FALSE(LoadObj(bad, &m, &error));
  EXPECT_NE(error.find("'" + bad.string() + "': line 2"), std::string::npos) << error;
}

// A model file is outside text: what it holds reaches a log line only quoted and escaped.
TEST(ObjModelTest, ErrorsQuoteTheWordTheyRefuse) {
  ObjModel m;
  std::string error;
  // The refused word holds an escape byte and a bell around plain characters: the two control
  // bytes come back as \x1b and \x07, while [2J stays readable.
  EXPECT_FALSE(ParseObj("v 1 \x1b[2J\a 3\n", &m, &error));
  EXPECT_NE(error.find("line 1: v needs 3 numbers, got '\\x1b[2J\\x07'"), std::string::npos) << error;
  // A byte above the ASCII range is escaped as well, and only the bad corner is quoted, not the
  // whole line.
  EXPECT_FALSE(ParseObj("v 0 0 0\nv 1 0 0\nv 0 0 1\nf 1 2 \xff\n", &m, &error));
  EXPECT_NE(error.find("bad face corner '\\xff'"), std::string::npos) << error;
}

}  // namespace
}  // namespace zorvane
