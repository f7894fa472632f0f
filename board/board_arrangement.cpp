// Writing and reading the stored arrangement text.
#include "board/board_arrangement.h"

#include <map>
#include <utility>

#include "platform/core/quoted.h"

namespace zorvane {
namespace {

// A colour index has at most this many digits; longer runs of digits are
// refused before they could overflow.
constexpr size_t MAX_DIGITS = 9;

std::string Pieces(size_t n) { return std::to_string(n) + (n == 1 ? " piece" : " pieces"); }

}  // namespace

std::string FormatArrangement(const std::vector<int32_t>& colors) {
  std::string out;
  out.reserve(colors.size() * 2);
  for (size_t i = 0; i < colors.size(); ++i) {
    if (i) out += '-';
    out += std::to_string(colors[i]);
  }
  return out;
}

ArrangementRead ReadArrangement(std::string_view text, const std::vector<int32_t>& solved) {
  if (text.empty() && !solved.empty()) return {std::nullopt, "it is empty"};
  std::vector<int32_t> colors;
  size_t pieces = 0;  // kept apart from `colors`, which a long text must not grow past the board
  if (!text.empty()) {
    size_t start = 0;
    for (;;) {
      const size_t dash = text.find('-', start);
      const std::string_view piece = text.substr(start, dash == std::string_view::npos ? text.npos : dash - start);
      const auto refuse = [&](const char* why) {
        return ArrangementRead{std::nullopt, "piece " + std::to_string(pieces + 1) + " (" + Quoted(piece) +
                                                 ") " + why};
      };
      if (piece.empty()) return refuse("is empty");
      if (piece.find_first_not_of("0123456789") != std::string_view::npos) return refuse("is not a colour number");
      if (piece.size() > 1 && piece[0] == '0') return refuse("has a leading zero");
      if (piece.size() > MAX_DIGITS) return refuse("is far past any colour number");
      int32_t value = 0;
      for (const char c : piece) value = value * 10 + (c - '0');
      if (++pieces <= solved.size()) colors.push_back(value);
      if (dash == std::string_view::npos) break;
      start = dash + 1;
    }
  }
  if (pieces != solved.size())
    return {std::nullopt, "it has " + Pieces(pieces) + " for the board's " + std::to_string(solved.size()) +
                              " slots"};

  // Counted per colour, so that the message can name a colour: first one the
  // board lacks, else the first whose count differs.
  std::map<int32_t, std::pair<size_t, size_t>> counts;  // colour: held, wanted
  for (const int32_t c : colors) ++counts[c].first;
  for (const int32_t c : solved) ++counts[c].second;
  for (const auto& [color, count] : counts) {
    if (count.second == 0)
      return {std::nullopt, "it holds " + Pieces(count.first) + " of colour " + std::to_string(color) +
                                ", which the board does not have"};
  }
  for (const auto& [color, count] : counts) {
    if (count.first != count.second)
      return {std::nullopt, "it holds " + Pieces(count.first) + " of colour " + std::to_string(color) +
                                " where the board has " + std::to_string(count.second)};
  }
  return {std::move(colors), {}};
}

}  // namespace zorvane
