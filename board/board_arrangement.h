// The stored arrangement text: the colour index of each slot's piece by slot
// Id, in decimal, joined by "-" ("0-2-2-6").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane {

std::string FormatArrangement(const std::vector<int32_t>& colors);

// Reads a stored text into `buffer` (one entry per slot), the way the board
// loads it: piece i fills entry i; a text with fewer pieces than slots leaves
// the rest as they are, pieces beyond the last slot are ignored.
// A text with a piece that is not a colour index in [0, colorCount) — empty,
// not a decimal number, out of range — is refused whole (nullopt-like false)
// and `buffer` is left as it was: the caller shows the solved board instead.
bool ParseArrangement(std::string_view text, int colorCount, std::vector<int32_t>& buffer);

}  // namespace zorvane
