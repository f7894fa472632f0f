// Writing and reading the stored arrangement text.
#include "board/board_arrangement.h"

#include <charconv>

namespace zorvane {

std::string FormatArrangement(const std::vector<int32_t>& colors) {
  std::string out;
  out.reserve(colors.size() * 2);
  for (size_t i = 0; i < colors.size(); ++i) {
    if (i) out += '-';
    out += std::to_string(colors[i]);
  }
  return out;
}

bool ParseArrangement(std::string_view text, int colorCount, std::vector<int32_t>& buffer) {
  std::vector<int32_t> parsed = buffer;
  size_t index = 0;
  size_t start = 0;
  for (;;) {
    const size_t dash = text.find('-', start);
    const std::string_view piece = text.substr(start, dash == std::string_view::npos ? text.npos : dash - start);
    int32_t value = 0;
    const char* end = piece.data() + piece.size();
    auto [ptr, ec] = std::from_chars(piece.data(), end, value);
    if (piece.empty() || ec != std::errc() || ptr != end || value < 0 || value >= colorCount) return false;
    if (index < parsed.size()) parsed[index] = value;
    ++index;
    if (dash == std::string_view::npos) break;
    start = dash + 1;
  }
  buffer = std::move(parsed);
  return true;
}

}  // namespace zorvane
