// The one error the model tools raise: a message the command line prints as is.
#pragma once

#include <stdexcept>
#include <string>

namespace zorvane {

// Bad input or a failed write. The message is complete and meant for the
// person running the tool; it never needs a stack of context around it.
class ToolError : public std::runtime_error {
 public:
  explicit ToolError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace zorvane
