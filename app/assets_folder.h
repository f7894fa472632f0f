// Where the built game finds its models and font.
#pragma once

#include <filesystem>

namespace zorvane {

// $ZORVANE_ASSETS when set; else the assets folder of the build the binary
// sits in (beside its app/ folder); else the one of the build that made it.
std::filesystem::path FindAssetsFolder();

}  // namespace zorvane
