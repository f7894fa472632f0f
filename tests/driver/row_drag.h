// A replayed finger that drags one step along the middle of the board's
// longest horizontal row, read off a layout dump.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "tests/driver/json_reader.h"

namespace zorvane::testing {

// For one and a half slot spacings, in samples 0.05 s apart from `start`:
// one step, then lifted at `*end`.
inline std::string LongestRowDrag(const Json& layout, double start, double* end) {
  std::vector<glm::vec2> screen;
  for (const Json& s : layout.Find("slots")->Array()) {
    const auto& p = s.Find("screen")->Array();
    screen.push_back({p.at(0).Number(), p.at(1).Number()});
  }
  std::vector<glm::vec2> row;
  for (const Json& c : layout.Find("chains")->Array()) {
    if (c.Find("type")->Str() != "LeftRight" || c.Find("ring")->Array().size() <= row.size()) continue;
    row.clear();
    for (const Json& id : c.Find("ring")->Array()) row.push_back(screen.at(static_cast<size_t>(id.Number())));
  }
  const float spacing = glm::length(row.back() - row.front()) / static_cast<float>(row.size() - 1);
  const glm::vec2 from = row[row.size() / 2];
  const glm::vec2 along = glm::normalize(row.back() - row.front());
  std::ostringstream s;
  s << start << " down " << from.x << " " << from.y << "\n";
  double t = start;
  for (int i = 1; i <= 8; ++i) {
    t += 0.05;
    const glm::vec2 p = from + along * (spacing * 1.5f * static_cast<float>(i) / 8);
    s << t << " move " << p.x << " " << p.y << "\n";
  }
  t += 0.05;
  const glm::vec2 to = from + along * spacing * 1.5f;
  s << t << " up " << to.x << " " << to.y << "\n";
  *end = t;
  return s.str();
}

}  // namespace zorvane::testing
