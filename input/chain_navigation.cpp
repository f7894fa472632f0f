// The highlight's moves between chains.
#include "input/chain_navigation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zorvane {
namespace {

// Two distances closer than this share of the longer count as equal, so the
// float sums behind the centres do not decide a tie between mirrored rows.
constexpr float TIE_SHARE = 1e-4f;

bool Shorter(float a, float b) { return a < b - TIE_SHARE * std::max(a, b); }
bool Tied(float a, float b) { return !Shorter(a, b) && !Shorter(b, a); }

}  // namespace

std::optional<size_t> LongestChain(const std::vector<ChainPlace>& chains, ChainType type) {
  std::optional<size_t> best;
  for (size_t i = 0; i < chains.size(); ++i)
    if (chains[i].type == type && (!best || chains[i].length > chains[*best].length)) best = i;
  return best;
}

std::optional<size_t> NearestInDirection(const std::vector<ChainPlace>& chains, size_t from,
                                         const glm::vec2& direction) {
  // Written as a negated test so a NaN length is refused along with zero, which normalize could
  // not turn into a direction.
  if (from >= chains.size() || !(glm::length(direction) > 0)) return std::nullopt;
  const glm::vec2 arrow = glm::normalize(direction);
  // About 0.383. For a right arrow, an offset of (1, 2) has cosine 0.447 and counts; (1, 3) has
  // 0.316 and does not.
  const float minCos = static_cast<float>(std::cos(ARROW_CONE_DEGREES * std::numbers::pi / 180.0));
  const ChainPlace& here = chains[from];
  std::optional<size_t> best;
  float bestDistance = 0, bestCos = 0;
  for (size_t i = 0; i < chains.size(); ++i) {
    if (i == from || chains[i].type != here.type) continue;
    const glm::vec2 offset = chains[i].centre - here.centre;
    const float distance = glm::length(offset);
    // A chain on the same spot lies no way at all.
    if (!(distance > 0)) continue;
    const float cosine = glm::dot(offset, arrow) / distance;
    if (cosine < minCos) continue;
    // An equal cosine does not replace the best, so the lower index keeps a full tie.
    if (!best || Shorter(distance, bestDistance) || (Tied(distance, bestDistance) && cosine > bestCos)) {
      best = i;
      bestDistance = distance;
      bestCos = cosine;
    }
  }
  return best;
}

ChainType NextFamily(ChainType type, int step) {
  const int n = 3;
  // C++ remainders keep the sign, so n is added before the second one: from value 0, step -1 gives
  // -1, then 2.
  return static_cast<ChainType>(((static_cast<int>(type) + step) % n + n) % n);
}

std::optional<size_t> NearestOfFamily(const std::vector<ChainPlace>& chains, size_t from, ChainType type) {
  // Without a valid starting chain there is no centre to measure from.
  if (from >= chains.size()) return LongestChain(chains, type);
  std::optional<size_t> best;
  float bestDistance = 0;
  // The starting chain is not skipped: asked for its own family, it competes at distance zero.
  for (size_t i = 0; i < chains.size(); ++i) {
    if (chains[i].type != type) continue;
    const float distance = glm::distance(chains[i].centre, chains[from].centre);
    if (!best || Shorter(distance, bestDistance) ||
        (Tied(distance, bestDistance) && chains[i].length > chains[*best].length)) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace zorvane
