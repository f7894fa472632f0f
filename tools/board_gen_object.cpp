// Ring geometry and the line order of the board model.
#include "tools/board_gen_object.h"

#include "platform/core/ease.h"
#include "platform/core/log.h"
#include "platform/core/rotation.h"
#include "tools/model_file.h"

namespace zorvane {
namespace {

constexpr int FLOOR_CENTRE = 73;
constexpr glm::vec3 UP{0, 1, 0};

// Turns (0, v) by `degrees` so that +v turns toward +u: the same turn as a
// vertex about the vertical axis, read in the ground plane.
glm::vec2 TurnUv(float degrees, float v) {
  const glm::vec3 turned = AngleAxis(degrees, UP) * glm::vec3(0, 0, v);
  return {turned.x, turned.z};
}

}  // namespace

BoardGenObject::Ring::Ring(int id_, float r, float height, float chip, float uvPercent, float BaseScale, float UvScale)
    : id(id_) {
  const float R = BaseScale * r;
  const float H = BaseScale * height;
  const float Rm = BaseScale * (r / 1.7320508f);
  const float U = uvPercent * UvScale;

  std::array<glm::vec3, 6> corner;
  std::array<glm::vec2, 6> cornerUv;
  for (int i = 0; i < 6; ++i) {
    const float theta = 60.0f * static_cast<float>(i);
    corner[i] = AngleAxis(theta, UP) * glm::vec3(0, H, R);
    m[i] = AngleAxis(theta + 30, UP) * glm::vec3(0, H, Rm);
    cornerUv[i] = TurnUv(theta, 0.5f * U);
    muv[i] = TurnUv(theta + 30, 0.28867513f * U);
    LogInfo("board ring ", std::to_string(id), " corner ", std::to_string(i), " uv (", FormatGeneral(cornerUv[i].x),
            ", ", FormatGeneral(cornerUv[i].y), ")");
  }

  // A chip outside [0, 1] acts as 0 or 1: Lerp clamps it.
  const float t = chip;
  for (int n = 0; n < 6; ++n) {
    c[2 * n] = Lerp(corner[n], corner[(n + 4) % 6], t);
    c[2 * n + 1] = Lerp(corner[n], corner[(n + 2) % 6], t);
    cuv[2 * n] = Lerp(cornerUv[n], cornerUv[(n + 4) % 6], t);
    cuv[2 * n + 1] = Lerp(cornerUv[n], cornerUv[(n + 2) % 6], t);
  }
}

std::string BoardGenObject::ObjText() const {
  // Each ring's fields, so a ring too large for a float is reported by the
  // field that made it so.
  struct RingFields {
    FieldValue radius, height, chip, uvPercent;
  };
  const RingFields fields[4] = {
      {{"BotInsideRadius", BotInsideRadius},
       {"BotInsideHeight", BotInsideHeight},
       {"BotInsideChip", BotInsideChip},
       {"BotInsideUvPercent", BotInsideUvPercent}},
      {{"TopInsideRadius", TopInsideRadius},
       {"TopInsideHeight", TopInsideHeight},
       {"TopInsideChip", TopInsideChip},
       {"TopInsideUvPercent", TopInsideUvPercent}},
      {{"TopOutsideRadius", TopOutsideRadius},
       {"TopOutsideHeight", TopOutsideHeight},
       {"TopOutsideChip", TopOutsideChip},
       {"TopOutsideUvPercent", TopOutsideUvPercent}},
      {{"BotOutsideRadius", BotOutsideRadius},
       {"BotOutsideHeight", BotOutsideHeight},
       {"BotOutsideChip", BotOutsideChip},
       {"BotOutsideUvPercent", BotOutsideUvPercent}},
  };
  const FieldValue baseScale{"BaseScale", BaseScale}, uvScale{"UvScale", UvScale};
  // The ring logs its texture coordinates as it is made.
  const auto makeRing = [&](int id) {
    const RingFields& f = fields[id];
    return FromFields({f.uvPercent, uvScale}, [&] {
      return Ring(id, f.radius.value, f.height.value, f.chip.value, f.uvPercent.value, BaseScale, UvScale);
    });
  };
  const Ring rings[4] = {makeRing(0), makeRing(1), makeRing(2), makeRing(3)};

  ObjWriter writer;
  writer.WriteLine(OBJ_HEADER);
  writer.WriteEmptyLine();
  writer.WriteLine("g board");
  writer.WriteEmptyLine();

  for (const Ring& ring : rings) {
    const RingFields& f = fields[ring.id];
    FromFields({f.radius, f.height, baseScale}, [&] { WriteRingVertices(writer, ring); });
    writer.WriteEmptyLine();
  }
  // The floor centre is in model units, not scaled with the rings: with a
  // BaseScale other than 1 the floor becomes a shallow cone.
  writer.WriteLine(Vertex({0, BotInsideHeight, 0}));
  writer.WriteEmptyLine();
  writer.WriteEmptyLine();

  for (const Ring& ring : rings) {
    FromFields({fields[ring.id].uvPercent, uvScale}, [&] { WriteRingUvs(writer, ring); });
    writer.WriteEmptyLine();
  }
  writer.WriteLine(Uv({0.5f, 0.5f}));
  writer.WriteEmptyLine();

  WriteFaces(writer, rings[0], rings[1]);
  WriteFaces(writer, rings[1], rings[2]);
  WriteFaces(writer, rings[2], rings[3]);
  WriteFaces(writer, rings[3], rings[0]);
  WriteFloor(writer, rings[0]);
  return writer.Text();
}

std::filesystem::path BoardGenObject::CreateObj(const std::filesystem::path& projectDir) const {
  // Before the rings log anything, so a refused run says one thing.
  CheckModelTarget(projectDir, OutputObj);
  return WriteModelFile(projectDir, OutputObj, ObjText());
}

void BoardGenObject::WriteRingVertices(ObjWriter& writer, const Ring& ring) {
  writer.WriteLine("# c-vertices");
  for (const glm::vec3& v : ring.c) writer.WriteLine(Vertex(v));
  writer.WriteLine("# m-vertices");
  for (const glm::vec3& v : ring.m) writer.WriteLine(Vertex(v));
}

void BoardGenObject::WriteRingUvs(ObjWriter& writer, const Ring& ring) {
  writer.WriteLine("# c-uvs");
  for (const glm::vec2& v : ring.cuv) writer.WriteLine(Uv(v));
  writer.WriteLine("# m-uvs");
  for (const glm::vec2& v : ring.muv) writer.WriteLine(Uv(v));
}

void BoardGenObject::WriteFaces(ObjWriter& writer, const Ring& ri, const Ring& ro) {
  const int I = 18 * ri.id;
  const int O = 18 * ro.id;
  for (int n = 0; n < 6; ++n) {
    const int before = 13 + (n + 5) % 6;  // the inner vertex before point n
    const int after = 13 + n;             // the inner vertex after it
    writer.WriteLine("# section-" + std::to_string(n));
    WriteQuad(writer, I + before, I + 2 * n + 1, O + 2 * n + 1, O + before);
    WriteQuad(writer, I + 2 * n + 1, I + 2 * n + 2, O + 2 * n + 2, O + 2 * n + 1);
    WriteQuad(writer, I + 2 * n + 2, I + after, O + after, O + 2 * n + 2);
  }
}

void BoardGenObject::WriteFloor(ObjWriter& writer, const Ring& ring) {
  writer.WriteLine("g floor");
  const int B = 18 * ring.id;
  for (int n = 0; n < 6; ++n) {
    writer.WriteLine(Face(B + 13 + (n + 5) % 6, B + 2 * n + 1, FLOOR_CENTRE));
    writer.WriteLine(Face(B + 2 * n + 1, B + 2 * n + 2, FLOOR_CENTRE));
    writer.WriteLine(Face(B + 2 * n + 2, B + 13 + n, FLOOR_CENTRE));
  }
}

void BoardGenObject::WriteQuad(ObjWriter& writer, int t1, int t2, int t3, int t4) {
  writer.WriteLine(Face(t2, t1, t3));
  writer.WriteLine(Face(t4, t3, t1));
}

}  // namespace zorvane
