// Ring geometry and the line order of the piece model.
#include "tools/tetra_gen_object.h"

#include "platform/core/ease.h"
#include "tools/model_file.h"

namespace zorvane {
namespace {

// The six points of a triangle p1 -> p2 -> p3 with its corners cut by
// `chip`: near p1 (toward p3, then p2), near p2 (toward p1, then p3), near p3
// (toward p2, then p1).
template <typename V, typename Out>
void ChippedTriangle(const V& p1, const V& p2, const V& p3, float chip, Out write) {
  write(Lerp(p1, p3, chip));
  write(Lerp(p1, p2, chip));
  write(Lerp(p2, p1, chip));
  write(Lerp(p2, p3, chip));
  write(Lerp(p3, p2, chip));
  write(Lerp(p3, p1, chip));
}

}  // namespace

std::string TetraGenObject::ObjText() const {
  ObjWriter writer;
  writer.WriteLine(OBJ_HEADER);
  writer.WriteEmptyLine();
  writer.WriteLine("g tetrahedron");
  writer.WriteEmptyLine();

  // Chips and height fractions are clamped to 0..1: only the scales and the
  // height can make a coordinate too large for a float.
  FromFields({{"BaseScale", BaseScale}, {"Height", Height}}, [&] {
    WriteVertices(writer, BotChip, Height, BotHeightPercent);
    writer.WriteEmptyLine();
    WriteVertices(writer, BotChip, -Height, BotHeightPercent);
    writer.WriteEmptyLine();
    WriteVertices(writer, TopChip, Height, TopHeightPercent);
    writer.WriteEmptyLine();
    WriteVertices(writer, TopChip, -Height, TopHeightPercent);
  });
  writer.WriteEmptyLine();
  writer.WriteEmptyLine();

  // A ring and its mirror ring share texture coordinates: the texture is
  // projected onto the middle plane.
  FromFields({{"UvScale", UvScale}}, [&] {
    WriteUvs(writer, BotChip, BotHeightPercent);
    writer.WriteEmptyLine();
    WriteUvs(writer, BotChip, BotHeightPercent);
    writer.WriteEmptyLine();
    WriteUvs(writer, TopChip, TopHeightPercent);
    writer.WriteEmptyLine();
    WriteUvs(writer, TopChip, TopHeightPercent);
  });
  writer.WriteEmptyLine();
  writer.WriteEmptyLine();

  for (void (*write)(ObjWriter&) : {WriteTop, WriteBot, WriteSides, WriteSidesTop, WriteSidesBot}) {
    write(writer);
    writer.WriteEmptyLine();
  }
  return writer.Text();
}

std::filesystem::path TetraGenObject::CreateObj(const std::filesystem::path& projectDir) const {
  CheckModelTarget(projectDir, OutputObj);
  return WriteModelFile(projectDir, OutputObj, ObjText());
}

void TetraGenObject::WriteVertices(ObjWriter& writer, float chipPercent, float height, float heightPercent) const {
  // The apexes stay at Height whatever BaseScale: the scale widens the piece
  // without making it taller.
  const glm::vec3 apex{0, height, 0};
  const glm::vec3 p1 = Lerp(BaseScale * b1, apex, heightPercent);
  const glm::vec3 p2 = Lerp(BaseScale * b2, apex, heightPercent);
  const glm::vec3 p3 = Lerp(BaseScale * b3, apex, heightPercent);
  ChippedTriangle(p1, p2, p3, chipPercent, [&](const glm::vec3& v) { writer.WriteLine(Vertex(v)); });
}

void TetraGenObject::WriteUvs(ObjWriter& writer, float chipPercent, float heightPercent) const {
  const glm::vec2 q1 = Lerp(mhuv + UvScale * b1uv, mhuv, heightPercent);
  const glm::vec2 q2 = Lerp(mhuv + UvScale * b2uv, mhuv, heightPercent);
  const glm::vec2 q3 = Lerp(mhuv + UvScale * b3uv, mhuv, heightPercent);
  ChippedTriangle(q1, q2, q3, chipPercent, [&](const glm::vec2& v) { writer.WriteLine(Uv(v)); });
}

void TetraGenObject::WriteTop(ObjWriter& writer) {
  for (int t = 14; t <= 17; ++t) writer.WriteLine(Face(13, t, t + 1));
}

void TetraGenObject::WriteBot(ObjWriter& writer) {
  // Reversed winding: the bottom cap faces down.
  for (int t = 21; t <= 24; ++t) writer.WriteLine(Face(19, t, t - 1));
}

void TetraGenObject::WriteSides(ObjWriter& writer) {
  for (int i = 0; i <= 4; ++i) {
    writer.WriteLine(Face(i + 2, i + 1, i + 7));
    writer.WriteLine(Face(i + 7, i + 8, i + 2));
  }
  writer.WriteLine(Face(1, 6, 12));
  writer.WriteLine(Face(12, 7, 1));
}

void TetraGenObject::WriteSidesTop(ObjWriter& writer) {
  for (int t = 1; t <= 5; ++t) {
    writer.WriteLine(Face(t, t + 1, t + 12));
    writer.WriteLine(Face(t + 13, t + 12, t + 1));
  }
  writer.WriteLine(Face(6, 1, 18));
  writer.WriteLine(Face(13, 18, 1));
}

void TetraGenObject::WriteSidesBot(ObjWriter& writer) {
  for (int t = 20; t <= 24; ++t) {
    writer.WriteLine(Face(t - 12, t - 13, t - 1));
    writer.WriteLine(Face(t - 1, t, t - 12));
  }
  writer.WriteLine(Face(7, 12, 24));
  writer.WriteLine(Face(24, 19, 7));
}

}  // namespace zorvane
