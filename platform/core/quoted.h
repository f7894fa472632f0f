// Text that comes from outside the game (stored values, file names, replay
// lines, asset names), made safe to print inside a message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zorvane {

// How much of an outside text a message shows, in bytes of the original.
inline constexpr size_t QUOTED_LIMIT = 120;

// `text` between single quotes, escaped so that the message stays one line
// and the terminal shows it as plain characters: a backslash or quote gets a
// backslash; \n, \r and \t are written so; other control bytes, NUL among
// them, and bytes that are not UTF-8 become \xNN; the characters that move,
// hide or reorder what a terminal shows (C1 controls, zero-width and
// direction marks, line separators, byte-order marks) become \uXXXX. Other
// UTF-8 is kept as it is. A text longer than `limit` bytes is cut at a
// character boundary and marked with its length: 'abc'... (5000 bytes).
std::string Quoted(std::string_view text, size_t limit = QUOTED_LIMIT);

// A stored key as a log line shows it, unquoted: its first 80 bytes, control
// bytes as '?', and "..." when it was longer, so the line stays one short line.
std::string Printable(std::string_view text);

}  // namespace zorvane
