// The OBJ reader and the flat shading of its triangles.
#include "platform/gles/obj_model.h"

#include <charconv>
#include <cmath>

#include "platform/core/float_chars.h"
#include "platform/core/quoted.h"
#include "platform/core/whole_file.h"

namespace zorvane {

namespace {

class LineReader {
 public:
  explicit LineReader(std::string_view line) : rest_(line) {}

  // The next run of characters up to a space or tab; empty at the end.
  std::string_view Word() {
    size_t start = rest_.find_first_not_of(" \t\r");
    if (start == std::string_view::npos) {
      rest_ = {};
      return {};
    }
    rest_.remove_prefix(start);
    size_t end = rest_.find_first_of(" \t\r");
    std::string_view word = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end);
    return word;
  }
  std::string_view Rest() const {
    std::string_view r = rest_;
    while (!r.empty() && (r.front() == ' ' || r.front() == '\t')) r.remove_prefix(1);
    while (!r.empty() && (r.back() == ' ' || r.back() == '\t' || r.back() == '\r')) r.remove_suffix(1);
    return r;
  }

 private:
  std::string_view rest_;
};

bool ToFloat(std::string_view word, float* out) {
  if (word.empty()) return false;
  // from_chars does not take a leading '+', which some exporters write.
  if (word.front() == '+') word.remove_prefix(1);
  const auto [end, ec] = ReadFloatChars(word.data(), word.data() + word.size(), *out);
  return ec == std::errc() && end == word.data() + word.size() && std::isfinite(*out);
}

bool ToInt(std::string_view word, long* out) {
  if (word.empty()) return false;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), *out);
  return ec == std::errc() && end == word.data() + word.size();
}

// A 1-based index, or a negative one counting back from the end, to a
// 0-based one; -1 when it points at nothing.
int Resolve(long index, size_t count) {
  const long n = static_cast<long>(count);
  if (index > 0 && index <= n) return static_cast<int>(index - 1);
  // Compared as it stands: the most negative index has no negation.
  if (index < 0 && index >= -n) return static_cast<int>(n + index);
  return -1;
}

struct Corner {
  int position = -1;
  int uv = -1;
};

}  // namespace

bool ParseObj(std::string_view text, ObjModel* model, std::string* error) {
  ObjModel m;
  int group = 0;
  int lineNumber = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
    return false;
  };
  std::vector<Corner> corners;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNumber;

    LineReader reader(line);
    const std::string_view keyword = reader.Word();
    if (keyword.empty() || keyword.front() == '#') continue;
    if (keyword == "v" || keyword == "vt") {
      const int need = keyword == "v" ? 3 : 2;
      float values[3] = {0, 0, 0};
      for (int i = 0; i < need; ++i) {
        const std::string_view word = reader.Word();
        if (!ToFloat(word, &values[i]))
          return fail(std::string(keyword) + " needs " + std::to_string(need) + " numbers, got " + Quoted(word));
      }
      // A fourth value (w, or a 3D texture coordinate) changes nothing here.
      if (keyword == "v")
        m.positions.emplace_back(values[0], values[1], values[2]);
      else
        m.uvs.emplace_back(values[0], values[1]);
    } else if (keyword == "f") {
      corners.clear();
      for (std::string_view word = reader.Word(); !word.empty(); word = reader.Word()) {
        const size_t slash = word.find('/');
        long vi = 0;
        if (!ToInt(word.substr(0, slash), &vi)) return fail("bad face corner " + Quoted(word));
        Corner c;
        c.position = Resolve(vi, m.positions.size());
        if (c.position < 0) return fail("face corner " + Quoted(word) + " names a vertex that is not there");
        if (slash != std::string_view::npos) {
          std::string_view tail = word.substr(slash + 1);
          const std::string_view uvWord = tail.substr(0, tail.find('/'));
          if (!uvWord.empty()) {
            long ti = 0;
            if (!ToInt(uvWord, &ti)) return fail("bad face corner " + Quoted(word));
            c.uv = Resolve(ti, m.uvs.size());
            if (c.uv < 0)
              return fail("face corner " + Quoted(word) + " names a texture coordinate that is not there");
          }
        }
        corners.push_back(c);
      }
      if (corners.size() < 3) return fail("a face needs at least three corners");
      for (size_t i = 1; i + 1 < corners.size(); ++i) {
        ObjModel::Triangle t;
        const Corner* tri[3] = {&corners[0], &corners[i], &corners[i + 1]};
        for (int k = 0; k < 3; ++k) {
          t.position[k] = tri[k]->position;
          t.uv[k] = tri[k]->uv;
        }
        t.group = group;
        m.triangles.push_back(t);
      }
    } else if (keyword == "g") {
      const std::string name(reader.Rest().empty() ? "default" : reader.Rest());
      group = -1;
      for (size_t i = 0; i < m.groups.size(); ++i)
        if (m.groups[i] == name) group = static_cast<int>(i);
      if (group < 0) {
        group = static_cast<int>(m.groups.size());
        m.groups.push_back(name);
      }
    }
    // vn, o, s, usemtl, mtllib and the rest carry nothing the renderer uses.
  }
  *model = std::move(m);
  return true;
}

bool LoadObj(const std::filesystem::path& path, ObjModel* model, std::string* error) {
  std::string text;
  if (std::string why = ReadWholeFile(path, &text); !why.empty()) {
    if (error) *error = why;
    return false;
  }
  std::string why;
  if (!ParseObj(text, model, &why)) {
    if (error) *error = Quoted(path.string()) + ": " + why;
    return false;
  }
  return true;
}

std::vector<MeshVertex> FlatShaded(const ObjModel& model) {
  std::vector<MeshVertex> out;
  out.reserve(model.triangles.size() * 3);
  const auto inRange = [](int i, size_t n) { return i >= 0 && static_cast<size_t>(i) < n; };
  for (const ObjModel::Triangle& t : model.triangles) {
    // The reader only makes valid corners; a model built by hand may not.
    bool valid = true;
    for (int k = 0; k < 3; ++k)
      valid = valid && inRange(t.position[k], model.positions.size()) &&
              (t.uv[k] < 0 || inRange(t.uv[k], model.uvs.size()));
    if (!valid) continue;
    // In double: the squares inside a float cross product's length overflow
    // for a triangle a few 1e19 units across, and its normal would come out
    // as zero. Any float model's differences and products fit a double.
    const glm::dvec3 a = model.positions[static_cast<size_t>(t.position[0])];
    const glm::dvec3 b = model.positions[static_cast<size_t>(t.position[1])];
    const glm::dvec3 c = model.positions[static_cast<size_t>(t.position[2])];
    const glm::dvec3 n = glm::cross(b - a, c - a);
    const double length = glm::length(n);
    // Relative to the triangle's size, so small models keep their facets.
    const double scale = glm::length(b - a) * glm::length(c - a);
    if (!(length > 1e-6 * scale) || !(scale > 0)) continue;
    const glm::vec3 normal = glm::vec3(n / length);
    for (int k = 0; k < 3; ++k) {
      const int uv = t.uv[k];
      out.push_back({model.positions[static_cast<size_t>(t.position[k])], normal,
                     uv >= 0 ? model.uvs[static_cast<size_t>(uv)] : glm::vec2(0)});
    }
  }
  return out;
}

}  // namespace zorvane
