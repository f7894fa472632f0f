// Reading and writing the solve history, and the trimmed mean.
#include "features/solve_stats.h"

#include <algorithm>
#include <cstdint>

namespace zorvane {

SolveHistory ReadSolveHistory(std::string_view text) {
  SolveHistory history;
  if (text.empty()) return history;
  size_t from = 0;
  while (true) {
    const size_t end = text.find(SOLVE_HISTORY_SEPARATOR, from);
    const std::string_view entry =
        text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
    const std::optional<TimeSpan> solve = ParseSpan(entry);
    if (solve && *solve >= TimeSpan::Zero()) {
      history.solves.push_back(*solve);
    } else {
      ++history.unreadable;
    }
    if (end == std::string_view::npos) break;
    from = end + 1;
  }
  return history;
}

void AddSolve(std::vector<TimeSpan>& solves, TimeSpan solve, size_t limit) {
  solves.push_back(solve);
  if (solves.size() > limit) solves.erase(solves.begin(), solves.end() - static_cast<std::ptrdiff_t>(limit));
}

std::string FormatSolveHistory(std::span<const TimeSpan> solves) {
  std::string text;
  for (const TimeSpan solve : solves) {
    if (!text.empty()) text += SOLVE_HISTORY_SEPARATOR;
    text += FormatSpan(solve);
  }
  return text;
}

std::optional<TimeSpan> TrimmedMean(std::span<const TimeSpan> solves, size_t count) {
  if (count < 3 || solves.size() < count) return std::nullopt;
  const std::span<const TimeSpan> last = solves.last(count);
  const auto [best, worst] = std::minmax_element(last.begin(), last.end());
  // Each solve is split into its share of the mean and a remainder, so the
  // sum never overflows however long the solves: the shares add up to at
  // most the longest solve, the remainders to less than count * count ticks.
  const auto n = static_cast<int64_t>(count - 2);
  int64_t shares = 0, remainders = 0;
  for (auto it = last.begin(); it != last.end(); ++it) {
    if (it == best || it == worst) continue;
    shares += it->ticks / n;
    remainders += it->ticks % n;
  }
  shares += remainders / n;
  // Half a tick or more rounds up.
  if (2 * (remainders % n) >= n) ++shares;
  return TimeSpan{shares};
}

}  // namespace zorvane
