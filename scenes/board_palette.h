// The piece colours and the solved pattern of the two boards.
#pragma once

#include "board/board_color.h"
#include "scenes/board_geometry.h"

namespace zorvane {

// Seven colours after Okabe and Ito's set, chosen to stay apart for the
// common colour-vision deficiencies, each with its faded twin derived and a
// glyph of its own for players who tell no colours apart.
BoardColorObject MakeBoardPalette();

// The solving colour of a slot. The board is cut into triangles of side 2:
// the three corners, the three edge middles (on boards big enough to have
// them) and the inner triangles each take one colour, so a solved board reads
// at a glance as corners, edges and a centre.
ElementColor DefaultColorOf(const SlotGeometry& slot, int side);

}  // namespace zorvane
