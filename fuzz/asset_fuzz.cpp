// Fuzzes the model generator's asset file: the text reader, its number
// reader, and the two asset kinds read from it. Bad text is refused with a
// ToolError naming the file; anything else thrown is a finding.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <variant>

#include "fuzz/fuzz_check.h"
#include "tools/asset_text.h"
#include "tools/tool_asset.h"
#include "tools/tool_error.h"

using namespace zorvane;

namespace {

const std::string SOURCE = "fuzz.toml";

// A refusal names the file and shows nothing of it raw: the tool prints it as is.
bool NamesSource(const ToolError& e) {
  return std::string_view(e.what()).starts_with(SOURCE + ":") && fuzz::SafeForTerminal(e.what());
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every value the reader accepted reads back the same from the form the
// generator writes it in.
void CheckValues(const AssetText& text) {
  for (const AssetEntry& entry : text.entries) {
    FUZZ_CHECK(entry.line >= 1 && !entry.key.empty());
    if (entry.value.quoted) {
      const AssetText back = ParseAssetText("k = " + AssetStringText(entry.value.text) + "\n", SOURCE);
      FUZZ_CHECK(back.entries.size() == 1 && back.entries[0].value.quoted);
      FUZZ_CHECK(back.entries[0].value.text == entry.value.text);
      continue;
    }
    float number = 0;
    if (!ParseAssetNumber(entry.value.text, number)) continue;
    FUZZ_CHECK(std::isfinite(number));
    float again = 0;
    FUZZ_CHECK(ParseAssetNumber(AssetNumberText(number), again));
    // Negative zero may come back as zero; every other value bit for bit.
    FUZZ_CHECK(SameBits(again, number) || (number == 0 && again == 0));
  }
}

std::string TextOf(const ToolAsset& asset) {
  if (const auto* board = std::get_if<BoardGenObject>(&asset)) return BoardGenAssetText(*board);
  return TetraGenAssetText(std::get<TetraGenObject>(asset));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto text = fuzz::AsText(data, size);
  try {
    CheckValues(ParseAssetText(text, SOURCE));
  } catch (const ToolError& e) {
    FUZZ_CHECK(NamesSource(e));
  }
  try {
    // An asset that loads is written back by the generator; that text must
    // load to the same asset, so writing it again changes nothing.
    const std::string written = TextOf(ParseToolAsset(text, SOURCE));
    const std::string rewritten = TextOf(ParseToolAsset(written, SOURCE));
    FUZZ_CHECK(rewritten == written);
  } catch (const ToolError& e) {
    FUZZ_CHECK(NamesSource(e));
  }
  return 0;
}
