// Fuzzes the OBJ reader and the flat shading the renderer uploads: a model
// is refused with the line and the reason, or every triangle it gives indexes
// what is there and every facet drawn has a unit normal.
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "platform/gles/obj_model.h"

using namespace zorvane;

namespace {

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool Indexes(int i, size_t count) { return i >= 0 && static_cast<size_t>(i) < count; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto text = fuzz::AsText(data, size);
  ObjModel model;
  model.positions.push_back({1, 2, 3});
  std::string error;
  if (!ParseObj(text, &model, &error)) {
    FUZZ_CHECK(error.starts_with("line ") && fuzz::SafeForTerminal(error));
    // A refused model leaves the caller's as it was.
    FUZZ_CHECK(model.positions.size() == 1 && model.triangles.empty());
    return 0;
  }
  FUZZ_CHECK(!model.groups.empty());
  for (const glm::vec3& p : model.positions) FUZZ_CHECK(Finite(p));
  for (const glm::vec2& uv : model.uvs) FUZZ_CHECK(std::isfinite(uv.x) && std::isfinite(uv.y));
  for (const ObjModel::Triangle& t : model.triangles) {
    FUZZ_CHECK(Indexes(t.group, model.groups.size()));
    for (int k = 0; k < 3; ++k) {
      FUZZ_CHECK(Indexes(t.position[k], model.positions.size()));
      FUZZ_CHECK(t.uv[k] == -1 || Indexes(t.uv[k], model.uvs.size()));
    }
  }

  const std::vector<MeshVertex> mesh = FlatShaded(model);
  FUZZ_CHECK(mesh.size() % 3 == 0 && mesh.size() <= 3 * model.triangles.size());
  for (const MeshVertex& v : mesh) {
    FUZZ_CHECK(Finite(v.position) && Finite(v.normal));
    FUZZ_CHECK(std::fabs(glm::length(v.normal) - 1.0f) < 1e-3f);
  }
  return 0;
}
