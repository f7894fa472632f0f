// What the board needs of its touch surface: one call at start-up that hands
// over the board and the two callbacks through which touches reach it. The
// surface lives in the input layer and knows the board; the board knows only
// this.
#pragma once

#include <functional>

namespace zorvane {

class BoardScript;
class Component;

class TouchSurface {
 public:
  // Once, at board start-up and before the chains' Init. The surface reads
  // the board's slots and chains; `selectCallback` hears true when a touch
  // starts and false when it ends, `dragFinishedCallback` when it ends.
  virtual void Init(BoardScript& board, std::function<void(bool)> selectCallback,
                    std::function<void()> dragFinishedCallback) = 0;
  // The board is being left with a finger maybe still on it: that touch
  // ends as its release would end it (the callbacks hear it as they would),
  // and no touch that begins after this is taken.
  virtual void Leave() = 0;
  // The scene component behind this, for the state dumps to read as its own
  // class (ComponentAs); a stand-in that is no component has none.
  virtual const Component* AsComponent() const { return nullptr; }

 protected:
  // Never deleted through this interface: the surface is a scene component.
  ~TouchSurface() = default;
};

}  // namespace zorvane
