// A puzzle's solve history and the trimmed averages players of timed puzzles
// compare themselves by: ao5 and ao12, the mean of the last five or twelve
// solves without the best and the worst of them.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/datetime.h"

namespace zorvane {

// The history keeps this many of the latest solves.
inline constexpr size_t SOLVE_HISTORY_LIMIT = 100;
inline constexpr char SOLVE_HISTORY_SEPARATOR = ';';

struct SolveHistory {
  std::vector<TimeSpan> solves;  // oldest first
  size_t unreadable = 0;         // entries that were skipped
};

// Span texts joined by ';'. An entry that is not a span text, or is a
// negative one (a clock set back is no solve worth averaging), is skipped
// and counted. An empty text is an empty history.
SolveHistory ReadSolveHistory(std::string_view text);

// The history with `solve` added last, keeping only the latest `limit`.
void AddSolve(std::vector<TimeSpan>& solves, TimeSpan solve, size_t limit = SOLVE_HISTORY_LIMIT);

// The text ReadSolveHistory reads back.
std::string FormatSolveHistory(std::span<const TimeSpan> solves);

// The mean of the last `count` solves without one best and one worst, to
// the nearest tick; none while there are fewer than `count` solves or when
// `count` leaves nothing after trimming (below 3). The solves are not negative.
std::optional<TimeSpan> TrimmedMean(std::span<const TimeSpan> solves, size_t count);

}  // namespace zorvane
