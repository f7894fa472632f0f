// The installed game: the tree the build's install makes passes the desktop's validators, and its binary, started from
// an unrelated folder, plays on the assets it installed.
#include <sys/wait.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/desktop/desktop_env.h"
#include "tests/driver/json_reader.h"
#include "tests/support/process.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::zorvane::testing::OwnHome;
using ::zorvane::testing::ReadFile;
using ::zorvane::testing::ShellQuote;

constexpr const char* APP_ID = "io.github.zorvane.Zorvane";
constexpr int ICON_SIZES[] = {128, 192, 256, 512};

struct RunResult {
  int status = -1;
  std::string out;  // stdout and stderr together
};

class InstalledGame : public ::testing::Test {
 protected:
  // Runs a shell command in `cwd`, its output kept for the failure message.
  RunResult Shell(const std::string& command, const fs::path& cwd) {
    const fs::path log = root_ / "log";
    const std::string full = "cd " + ShellQuote(cwd.string()) + " && { " + command + " ; } >" +
                             ShellQuote(log.string()) + " 2>&1 </dev/null";
    const int raw = std::system(full.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(log)};
  }

  // Installs the build's game under `prefix` inside this test's DESTDIR, as
  // `make install DESTDIR=... PREFIX=...` does for the release build, and
  // returns the installed tree. Only the game's own install script runs: the
  // build's top-level one would write its manifest into the build folder.
  fs::path Install(const std::string& prefix) {
    const fs::path destdir = root_ / "destdir";
    const RunResult r = Shell("DESTDIR=" + ShellQuote(destdir.string()) + " " + ShellQuote(ZORVANE_CMAKE) +
                                  " -DCMAKE_INSTALL_PREFIX=" + ShellQuote(prefix) + " -P " +
                                  ShellQuote(ZORVANE_INSTALL_SCRIPT),
                              root_.path());
    EXPECT_EQ(r.status, 0) << r.out;
    return destdir / fs::path(prefix).relative_path();
  }

  // The installed binary, started in a folder of its own with no hint where
  // its assets are; the store in the test's home.
  RunResult RunInstalled(const fs::path& tree, const std::vector<std::string>& args) {
    const fs::path elsewhere = root_ / "elsewhere";
    fs::create_directories(elsewhere);
    std::string command = "env -u ZORVANE_ASSETS " + OwnHome(root_) + ShellQuote((tree / "bin" / "zorvane").string());
    for (const std::string& a : args) command += " " + ShellQuote(a);
    return Shell(command, elsewhere);
  }

  ::zorvane::testing::TestFolder root_;
};

std::string Line(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + "=", 0) == 0) return line;
  return "";
}

// A PNG's width and height, from its header.
std::pair<int, int> PngSize(const std::string& png) {
  if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
  auto word = [&](size_t at) {
    int v = 0;
    for (size_t i = at; i < at + 4; ++i) v = v * 256 + static_cast<unsigned char>(png[i]);
    return v;
  };
  return {word(16), word(20)};
}

// Whatever the prefix, the tree holds the game, its assets, the menu entry
// that starts it by its full path, the icons at their sizes and the metadata,
// and the desktop's validators accept it: a prefix with a space, a dollar
// sign and a percent sign needs the entry's quoting and escaping.
TEST_F(InstalledGame, TheTreePassesTheValidatorsAndItsEntryStartsTheInstalledBinary) {
  struct Case {
    std::string prefix;
    std::string exec;
  };
  const Case cases[] = {
      {"/usr", "Exec=/usr/bin/zorvane"},
      {"/opt/Zorvane $games 100%", R"(Exec="/opt/Zorvane \\$games 100%%/bin/zorvane")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    fs::remove_all(root_ / "destdir");
    const fs::path tree = Install(c.prefix);
    const fs::path entry = tree / "share/applications" / (std::string(APP_ID) + ".desktop");
    const fs::path metainfo = tree / "share/metainfo" / (std::string(APP_ID) + ".metainfo.xml");
    EXPECT_EQ(fs::status(tree / "bin/zorvane").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    for (const char* asset : {"fonts/DejaVuSans.ttf", "fonts/MaterialIcons-Regular.ttf", "models/board.obj",
                              "models/tetrahedron.obj"})
      EXPECT_TRUE(fs::is_regular_file(tree / "share/zorvane" / asset)) << asset;
    for (int size : ICON_SIZES) {
      const std::string folder = std::to_string(size) + "x" + std::to_string(size);
      const fs::path icon = tree / "share/icons/hicolor" / folder / "apps" / (std::string(APP_ID) + ".png");
      EXPECT_EQ(PngSize(ReadFile(icon)), std::make_pair(size, size)) << icon;
    }
    EXPECT_EQ(Line(ReadFile(entry), "Exec"), c.exec);

    const std::string validators[] = {
        "desktop-file-validate " + ShellQuote(entry.string()),
        "appstreamcli validate --no-net --strict " + ShellQuote(metainfo.string()),
        // The metadata against the tree: its launchable names the entry beside it.
        "appstreamcli validate-tree --no-net --strict " + ShellQuote(tree.string()),
    };
    for (const std::string& v : validators) {
      const RunResult r = Shell(v, root_.path());
      EXPECT_EQ(r.status, 0) << v << "\n" << r.out;
      EXPECT_THAT(r.out, ::testing::Not(HasSubstr("warning"))) << v;
    }
  }
}

// Moved anywhere (here, a DESTDIR tree whose path has a space), the installed
// binary plays headless and opens its window from an unrelated folder; the
// assets it draws with are the installed ones, which a broken tree shows.
TEST_F(InstalledGame, TheBinaryStartsTheGameFromAnyFolderOnItsInstalledAssets) {
  const fs::path tree = Install("/opt/Zor vane");
  const std::string state = (root_ / "state.json").string(), shot = (root_ / "shot.png").string();
  const RunResult headless = RunInstalled(tree, {"--headless", "--scene", "EasyScene", "--screen", "90x160",
                                                 "--seconds", "1", "--screenshot", "0.5:" + shot, "--dump-state",
                                                 state});
  ASSERT_EQ(headless.status, 0) << headless.out;
  const auto dump = testing::JsonReader::Parse(ReadFile(state));
  ASSERT_TRUE(dump);
  EXPECT_EQ(dump->Find("scene")->Str(), "EasyScene");
  EXPECT_FALSE(dump->Find("board")->Find("slots")->Array().empty());
  EXPECT_EQ(PngSize(ReadFile(shot)), std::make_pair(90, 160));

  const RunResult window = RunInstalled(tree, {"--seconds", "1"});
  EXPECT_EQ(window.status, 0) << window.out;

  fs::remove_all(tree / "share/zorvane/fonts");
  const RunResult broken = RunInstalled(tree, {"--headless", "--seconds", "0.1", "--screenshot", "0:" + shot});
  EXPECT_EQ(broken.status, 1);
  EXPECT_THAT(broken.out, HasSubstr("the assets in " + (tree / "share/zorvane").string())) << broken.out;
}

}  // namespace
}  // namespace zorvane
