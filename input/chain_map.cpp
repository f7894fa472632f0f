// Building the row-to-chain maps from the layout.
#include "input/chain_map.h"

#include "board/chain_script.h"

namespace zorvane {

ChainMap::ChainMap(const std::vector<ChainScript*>& chains, const InputLayoutData& inputData) {
  ChainIdMap byId;
  for (ChainScript* chain : chains)
    if (chain) byId[chain->Id] = chain;
  PopulateMap(tMap, inputData.TopChains, byId);
  PopulateMap(lMap, inputData.LeftChains, byId);
  PopulateMap(rMap, inputData.RightChains, byId);
}

void ChainMap::PopulateMap(RowMap& map, const std::vector<ChainRow>& rowData, const ChainIdMap& chainIdMap) {
  for (size_t k = 0; k < rowData.size(); ++k) {
    auto it = chainIdMap.find(rowData[k].ChainId);
    // An Id that names no chain leaves the row without one; the drag
    // handler then ignores drags along it.
    map[static_cast<int32_t>(k)] = it == chainIdMap.end() ? nullptr : it->second;
  }
}

ChainScript* ChainMap::Find(const RowMap& map, int32_t row) {
  auto it = map.find(row);
  return it == map.end() ? nullptr : it->second;
}

}  // namespace zorvane
