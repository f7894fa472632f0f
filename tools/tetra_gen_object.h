// The piece model generator: a chipped triangular solid, mirrored about its middle plane.
#pragma once

#include <filesystem>
#include <string>

#include <glm/glm.hpp>

#include "tools/obj_writer.h"

namespace zorvane {

// Authored asset (created as "Data/TetraGen"). Four rings of six vertices lie
// between the base triangle (middle plane, circumradius BaseScale) and the
// apexes at +Height and -Height: vertices 1-6 the upper middle ring, 7-12 the
// lower middle ring, 13-18 the top cap ring, 19-24 the bottom cap ring.
class TetraGenObject {
 public:
  float BotChip = 0.15f;           // chip fraction of the two middle rings
  float TopChip = 0.15f;           // chip fraction of the two cap rings
  float BotHeightPercent = 0.25f;  // middle rings, from the base triangle toward the apexes
  float TopHeightPercent = 0.7f;   // cap rings, likewise
  float Height = 0.3f;             // apexes above and below the middle plane
  float BaseScale = 1;
  float UvScale = 1;
  std::string OutputObj = "tetrahedron.obj";

  // The model's whole text: 24 vertices, 24 texture coordinates and 44
  // triangles in the group "tetrahedron"; it ends with an empty line.
  // Throws ToolError naming the field behind a coordinate too large for a float.
  std::string ObjText() const;

  // Writes ObjText() to "<projectDir>/Assets/Art/Models/" + OutputObj and
  // returns that path. Throws ToolError; on failure nothing is written.
  std::filesystem::path CreateObj(const std::filesystem::path& projectDir = ".") const;

 private:
  // The base triangle (equilateral, circumradius 1, in y = 0) and the texture
  // triangle: the base corners' (x, z) divided by 3, around mhuv.
  static constexpr float huv = 0.5f;
  static constexpr float h3uv = 0.16666667f;
  static constexpr glm::vec3 b1{0, 0, 1};
  static constexpr glm::vec3 b2{0.8660253f, 0, -0.5f};
  static constexpr glm::vec3 b3{-0.8660253f, 0, -0.5f};
  static constexpr glm::vec2 mhuv{huv, huv};
  static constexpr glm::vec2 b1uv{0, 2 * h3uv};
  static constexpr glm::vec2 b2uv{0.28867513f, -h3uv};
  static constexpr glm::vec2 b3uv{-0.28867513f, -h3uv};

  void WriteVertices(ObjWriter& writer, float chipPercent, float height, float heightPercent) const;
  void WriteUvs(ObjWriter& writer, float chipPercent, float heightPercent) const;
  static void WriteTop(ObjWriter& writer);
  static void WriteBot(ObjWriter& writer);
  static void WriteSides(ObjWriter& writer);
  static void WriteSidesTop(ObjWriter& writer);
  static void WriteSidesBot(ObjWriter& writer);
  static std::string Vertex(const glm::vec3& v) { return VertexLine(v); }
  static std::string Uv(const glm::vec2& v) { return UvLine(v); }
  static std::string Face(int t1, int t2, int t3) { return FaceLine(t1, t2, t3); }
};

}  // namespace zorvane
