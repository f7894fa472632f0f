// Which assets folder the game draws with: an override, the installed tree's, the build tree's.
#include "app/assets_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/process.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;

// Folders laid out under the test's folder around a binary that need not
// exist: the lookup reads only the folders beside it.
TEST(AssetsFolder, BesideTheBinaryTheInstalledTreeComesBeforeTheBuildTree) {
  struct Case {
    const char* what;
    const char* exe;
    std::vector<std::string> folders;
    std::vector<std::string> files;
    const char* expected;  // relative to the test's folder; empty for none
  };
  const std::string installed = (fs::path("tree/bin") / InstalledAssetsFromBinary()).lexically_normal().string();
  const Case cases[] = {
      {"an installed tree", "tree/bin/zorvane", {installed}, {}, installed.c_str()},
      {"a build tree", "build/app/zorvane", {"build/assets"}, {}, "build/assets"},
      {"a build tree installed into", "tree/bin/zorvane", {installed, "tree/assets"}, {}, installed.c_str()},
      {"neither", "tree/bin/zorvane", {"tree/bin"}, {}, ""},
      {"a file where the folder belongs", "tree/bin/zorvane", {"tree/bin"}, {installed}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::zorvane::testing::TestFolder root;
    for (const std::string& f : c.folders) fs::create_directories(root / f);
    for (const std::string& f : c.files) {
      fs::create_directories((root / f).parent_path());
      std::ofstream(root / f) << "not a folder";
    }
    const fs::path found = AssetsBesideBinary(root / c.exe);
    EXPECT_EQ(found, *c.expected ? root / c.expected : fs::path());
  }
}

TEST(AssetsFolder, TheEnvironmentOverridesTheBinarysPlace) {
  ::zorvane::testing::ScopedEnvironmentVariable assets("ZORVANE_ASSETS", "/somewhere/else");
  EXPECT_EQ(FindAssetsFolder(), "/somewhere/else");
  // Set but empty is unset: this test binary sits in the build tree.
  assets.Set("");
  EXPECT_EQ(FindAssetsFolder(), AssetsBesideBinary(fs::read_symlink("/proc/self/exe")));
  EXPECT_FALSE(FindAssetsFolder().empty());
}

}  // namespace
}  // namespace zorvane
