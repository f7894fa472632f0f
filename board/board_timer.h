// What the board needs of the solve timer: the timer lives outside the board
// and implements this; the board tells it about play and ticks it.
#pragma once

#include <string>

namespace zorvane {

class Component;

class BoardTimer {
 public:
  // Play begins: regular play after the start button, or the first regular
  // play after the tutorial. The key is the puzzle's own.
  virtual void InitRegular(const std::string& prefixKey) = 0;
  virtual void InitPostTutorial(const std::string& prefixKey) = 0;
  // Once a frame, from the board's frame tick.
  virtual void ExplicitLateUpdate() = 0;
  // A shuffle started / completed (regular play only).
  virtual void Reset() = 0;
  virtual void Ready() = 0;
  // A chain finished a step; a drag left a chain with a move, and whether the board is solved now.
  virtual void StepMade() = 0;
  virtual void MoveMade(bool isSolved) = 0;
  // The scene component behind this, for the state dumps to read as its own
  // class (ComponentAs); a stand-in that is no component has none.
  virtual const Component* AsComponent() const { return nullptr; }

 protected:
  // Never deleted through this interface: the timer is a scene component.
  ~BoardTimer() = default;
};

}  // namespace zorvane
