// Fuzzes the stored arrangement text as the board reads it from the store.
// The first byte picks the palette size, the second the number of slots,
// the rest is the stored text.
#include <cstdint>
#include <vector>

#include "board/board_arrangement.h"
#include "fuzz/fuzz_check.h"

using namespace zorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // -1 and 0 too: a palette that has no colours refuses every text.
  const int colorCount = data[0] % 18 - 1;
  const size_t slots = data[1] % 64;
  const auto text = fuzz::AsText(data + 2, size - 2);

  std::vector<int32_t> before(slots);
  for (size_t i = 0; i < slots; ++i) before[i] = colorCount > 0 ? static_cast<int32_t>(i) % colorCount : 0;
  std::vector<int32_t> buffer = before;
  if (!ParseArrangement(text, colorCount, buffer)) {
    // A refused text leaves the board's buffer as it was.
    FUZZ_CHECK(buffer == before);
    return 0;
  }
  FUZZ_CHECK(buffer.size() == slots);
  for (int32_t c : buffer) FUZZ_CHECK(c >= 0 && c < colorCount);
  if (slots == 0) return 0;

  // What was accepted is saved as FormatArrangement writes it, and that text
  // must load back to the same pieces.
  const std::string saved = FormatArrangement(buffer);
  std::vector<int32_t> reloaded(slots, colorCount - 1);
  FUZZ_CHECK(ParseArrangement(saved, colorCount, reloaded));
  FUZZ_CHECK(reloaded == buffer);
  FUZZ_CHECK(FormatArrangement(reloaded) == saved);
  return 0;
}
