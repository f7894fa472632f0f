// Where the built or installed game finds its models and font.
#pragma once

#include <filesystem>

namespace zorvane {

// The installed assets folder as seen from the folder the installed binary
// sits in (../share/zorvane for the usual bin/ and share/).
std::filesystem::path InstalledAssetsFromBinary();

// The assets of the binary at `exe`: the installed folder beside its bin/
// when there is one, else the assets folder of the build tree it sits in
// (beside its app/ folder); empty when neither is there.
std::filesystem::path AssetsBesideBinary(const std::filesystem::path& exe);

// $ZORVANE_ASSETS when set; else the assets beside the running binary;
// else the assets folder of the build that made it.
std::filesystem::path FindAssetsFolder();

}  // namespace zorvane
