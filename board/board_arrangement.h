// The stored arrangement text: the colour index of each slot's piece by slot
// Id, in decimal, joined by "-" ("0-2-2-6").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane {

std::string FormatArrangement(const std::vector<int32_t>& colors);

struct ArrangementRead {
  std::optional<std::vector<int32_t>> colors;  // by slot Id, when the text is usable
  std::string problem;                         // why it is not, otherwise
};

// Reads a stored text for a board whose solved colours, by slot Id, are
// `solved`. Moves only ever swap pieces, so a text loads only when it is a
// rearrangement of exactly those pieces: one colour index per slot, each
// written as FormatArrangement writes it (no sign, no leading zero, no
// space), and every colour as many times as the solved board holds it.
// Anything else is refused whole: a board built from it could never be
// solved, and the next save would keep it so.
ArrangementRead ReadArrangement(std::string_view text, const std::vector<int32_t>& solved);

}  // namespace zorvane
