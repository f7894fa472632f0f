// Which chain runs along row k of each of the board's three axes.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "input/input_layout_data.h"

namespace zorvane {

class ChainScript;

class ChainMap {
 public:
  using RowMap = std::unordered_map<int32_t, ChainScript*>;
  using ChainIdMap = std::unordered_map<int32_t, ChainScript*>;

  // When two chains share an Id, the later one in `chains` is the one found.
  ChainMap(const std::vector<ChainScript*>& chains, const InputLayoutData& inputData);

  // nullptr for a row the layout gives no chain, or whose ChainId names none.
  ChainScript* GetChainFromT(int32_t T) const { return Find(tMap, T); }
  ChainScript* GetChainFromL(int32_t L) const { return Find(lMap, L); }
  ChainScript* GetChainFromR(int32_t R) const { return Find(rMap, R); }

  // map[k] = the chain `chainIdMap` gives for rowData[k].ChainId.
  static void PopulateMap(RowMap& map, const std::vector<ChainRow>& rowData, const ChainIdMap& chainIdMap);

 private:
  static ChainScript* Find(const RowMap& map, int32_t row);

  RowMap tMap;
  RowMap rMap;
  RowMap lMap;
};

}  // namespace zorvane
