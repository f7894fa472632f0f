// How pieces roll on the two boards: the rotation data of every ring.
//
// Angles follow the roll rig of a slot: the rig sits on the edge between the
// piece's slot and the other slot of the step, its z axis pointing from the
// piece's slot to the other one and y up; a positive pivot angle about x tips
// the piece over that edge toward the other slot (the usual right-hand turn
// about +x carries +y toward +z). At progress 1 the angles show the piece on
// the slot it comes from; the roll eases to 0 on its new slot.
//
// - A step between edge-sharing slots turns the piece by the tetrahedral
//   angle about the shared edge: it lands on the next face exactly as a real
//   tetrahedron would (the default of every ring index).
// - The wrap-around step, from the last slot of a ring to slot 0 clockwise
//   and from slot 0 to the last counter-clockwise, has no shared edge: the
//   rig's pivot then sits halfway along the row. Half a turn about it makes
//   the piece leap over the whole row in one arc and land square on its
//   slot, so the wrap reads as a deliberate jump rather than a glitch.
//   Leans use the clockwise angles of their index, so slot 0 leans a little
//   deeper toward slot 1 than the others do; that is the price of the jump.
// - A ring of one slot has no neighbour at all: its step twirls the piece a
//   third of a turn in place, which leaves a tetrahedron looking as before.
#pragma once

#include <cstddef>
#include <vector>

#include "board/rotation_data.h"

namespace zorvane {

struct RingRolls {
  const RotationDataObject* defaults;
  std::vector<const RotationDataObject*> perIndex;  // may hold nulls: the default applies
};

// The assets shared by every ring of a scene; they must outlive its chains.
struct BoardRollAssets {
  RotationDataObject step;         // roll over the shared edge
  RotationDataObject wrapForward;  // clockwise into slot 0
  RotationDataObject wrapBack;     // counter-clockwise into the last slot
  RotationDataObject twirl;        // a ring of one

  BoardRollAssets();
  RingRolls ForRing(std::size_t ringLength) const;
};

}  // namespace zorvane
