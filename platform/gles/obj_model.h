// Reading Wavefront OBJ models (the generated board and piece) into
// flat-shaded triangles the renderer can upload.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace zorvane {

// The model as the file has it: positions, texture coordinates and
// triangles whose corners index them (0-based; -1 for a corner without a
// texture coordinate). Polygons are split into fans.
struct ObjModel {
  struct Triangle {
    int position[3] = {0, 0, 0};
    int uv[3] = {-1, -1, -1};
    int group = 0;  // index into groups
  };
  std::vector<glm::vec3> positions;
  std::vector<glm::vec2> uvs;
  std::vector<Triangle> triangles;
  // "default" until the file names a group with `g`.
  std::vector<std::string> groups{"default"};
};

// Parses OBJ text: v, vt, f (v, v/vt, v/vt/vn, v//vn; negative indices count
// back from the last vertex), g, and comments. Normals, objects, smoothing and
// materials are read past. False with the line and the reason in `error` for
// a bad number, a face with fewer than three corners or an index out of range.
bool ParseObj(std::string_view text, ObjModel* model, std::string* error);
// Reads the file, then parses it; the error names the file.
bool LoadObj(const std::filesystem::path& path, ObjModel* model, std::string* error);

// One corner of a flat-shaded triangle.
struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
};

// Three vertices per triangle, each with its face's normal, so every facet
// reads as a flat plane under the light. The normal follows the right-hand
// rule on the corners' order (counter-clockwise seen from outside). Triangles
// with no area have no direction to light and are left out, as are corners
// that index nothing.
std::vector<MeshVertex> FlatShaded(const ObjModel& model);

}  // namespace zorvane
