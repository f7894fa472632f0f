// The board model generator: four star-shaped rings joined into a band, with a floor.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include <glm/glm.hpp>

#include "tools/obj_writer.h"

namespace zorvane {

// Authored asset (created as "Data/BoardGen"); fields are grouped as the
// asset file groups them. Ring 0 is the bottom inside ring, 1 the top inside,
// 2 the top outside, 3 the bottom outside.
class BoardGenObject {
 public:
  // "Bot Inside Ring"
  float BotInsideChip = 0.15f;
  float BotInsideHeight = 0.15f;
  float BotInsideRadius = 0.15f;
  float BotInsideUvPercent = 0.15f;
  // "Top Inside Ring"
  float TopInsideChip = 0.15f;
  float TopInsideHeight = 0.15f;
  float TopInsideRadius = 0.15f;
  float TopInsideUvPercent = 0.15f;
  // "Top Outside Ring"
  float TopOutsideChip = 0.15f;
  float TopOutsideHeight = 0.15f;
  float TopOutsideRadius = 0.15f;
  float TopOutsideUvPercent = 0.15f;
  // "Bot Outside Ring"
  float BotOutsideChip = 0.15f;
  float BotOutsideHeight = 0.15f;
  float BotOutsideRadius = 0.15f;
  float BotOutsideUvPercent = 0.15f;
  // "Scale"
  float BaseScale = 1;
  float UvScale = 1;
  std::string OutputObj = "board.obj";

  // One ring: a six-pointed star (the triangles of corners 0, 2, 4 and
  // 1, 3, 5) whose points are cut off by `chip` along their two edges.
  // Its outline from angle 0 toward +x runs c[0], c[1], m[0], c[2], c[3],
  // m[1], ... m[5]; it is OBJ vertices 18 * id + 1 ... 18 * id + 18.
  class Ring {
   public:
    // Logs each corner's texture coordinate, so the generator's run can be
    // followed in the log.
    Ring(int id, float r, float height, float chip, float uvPercent, float BaseScale, float UvScale);

    std::array<glm::vec3, 12> c{};  // two chip vertices per star point
    std::array<glm::vec3, 6> m{};   // where the two triangles' edges cross
    std::array<glm::vec2, 12> cuv{};
    std::array<glm::vec2, 6> muv{};
    int id = 0;
  };

  // The model's whole text: 73 vertices (vertex 73 is the floor centre, at
  // BotInsideHeight, unscaled), 73 texture coordinates, 162 triangles in the
  // groups "board" and "floor". Throws ToolError naming the field behind a
  // coordinate too large for a float.
  std::string ObjText() const;

  // Writes ObjText() to "<projectDir>/Assets/Art/Models/" + OutputObj and
  // returns that path. Throws ToolError; on failure nothing is written.
  std::filesystem::path CreateObj(const std::filesystem::path& projectDir = ".") const;

 private:
  static void WriteRingVertices(ObjWriter& writer, const Ring& ring);
  static void WriteRingUvs(ObjWriter& writer, const Ring& ring);
  static void WriteFaces(ObjWriter& writer, const Ring& ri, const Ring& ro);
  static void WriteFloor(ObjWriter& writer, const Ring& ring);
  static void WriteQuad(ObjWriter& writer, int t1, int t2, int t3, int t4);
  static std::string Vertex(const glm::vec3& v) { return VertexLine(v); }
  static std::string Uv(const glm::vec2& v) { return UvLine(v); }
  static std::string Face(int t1, int t2, int t3) { return FaceLine(t1, t2, t3); }
};

}  // namespace zorvane
