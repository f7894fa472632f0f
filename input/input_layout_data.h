// The authored description of the board's rows: which slots lie in each row
// of each axis, and which chain runs along each row.
#pragma once

#include <cstdint>
#include <vector>

namespace zorvane {

// The slot Ids of one row.
struct SlotRow {
  std::vector<int32_t> SlotIds;
};

// The Id of the chain that runs along one row.
struct ChainRow {
  int32_t ChainId = 0;
};

// Row k of an axis is entry k of its arrays. A well-formed layout lists every
// slot once per axis and has a chain for every row index the axes can yield.
struct InputLayoutData {
  std::vector<SlotRow> TopRows;
  std::vector<SlotRow> LeftRows;
  std::vector<SlotRow> RightRows;
  std::vector<ChainRow> TopChains;
  std::vector<ChainRow> LeftChains;
  std::vector<ChainRow> RightChains;
};

}  // namespace zorvane
