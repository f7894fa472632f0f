// Fuzzes the stored arrangement text as the board reads it from the store.
// The first byte picks the number of slots, the second how many colours the
// solved board spreads over them; the rest is the stored text.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "board/board_arrangement.h"
#include "fuzz/fuzz_check.h"

using namespace zorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t slots = data[0] % 64;
  const int colors = 1 + data[1] % 8;
  const auto text = fuzz::AsText(data + 2, size - 2);

  // Solved as the boards are: runs of one colour.
  std::vector<int32_t> solved(slots);
  for (size_t i = 0; i < slots; ++i) solved[i] = static_cast<int32_t>(i * static_cast<size_t>(colors) / slots);
  const ArrangementRead read = ReadArrangement(text, solved);
  if (!read.colors) {
    // The reason goes to the log: it must say something, and nothing raw.
    FUZZ_CHECK(!read.problem.empty());
    FUZZ_CHECK(fuzz::SafeForTerminal(read.problem));
    return 0;
  }
  // Only a rearrangement of the board's own pieces loads, and it has one spelling.
  std::vector<int32_t> sorted = *read.colors;
  std::sort(sorted.begin(), sorted.end());
  FUZZ_CHECK(sorted == solved);
  FUZZ_CHECK(FormatArrangement(*read.colors) == text);
  const ArrangementRead again = ReadArrangement(FormatArrangement(*read.colors), solved);
  FUZZ_CHECK(again.colors && *again.colors == *read.colors);
  return 0;
}
