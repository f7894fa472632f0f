// The folders include each other only the way the game is layered: checked on
// this source tree, and the rules themselves on small trees made for the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/layering/include_rules.h"
#include "tests/support/process.h"

namespace zorvane::testing {
namespace {

namespace fs = std::filesystem;

bool Has(const std::vector<std::string>& files, const std::string& file) {
  return std::find(files.begin(), files.end(), file) != files.end();
}

TEST(IncludeRules, TheSourceTreeKeepsItsLayers) {
  const IncludeScan scan = ScanIncludes(ZORVANE_SOURCE_DIR);
  // A wrong root would find nothing to refuse.
  ASSERT_TRUE(Has(scan.files, "board/board_script.cpp")) << "no game sources under " << ZORVANE_SOURCE_DIR;
  ASSERT_TRUE(Has(scan.files, "input/ui_board_script.cpp"));
  for (const IncludeViolation& v : scan.violations) ADD_FAILURE() << Describe(v);
}

// A tree of its own for each case, in a folder no other process shares,
// removed afterwards.
class SmallTree : public ::testing::Test {
 protected:
  void Write(const std::string& file, const std::string& text) {
    fs::create_directories((root_ / file).parent_path());
    std::ofstream(root_ / file) << text;
  }
  IncludeScan Scan() const { return ScanIncludes(root_); }

  TestFolder root_;
};

struct Case {
  const char* file;
  const char* line;
  bool refused;
};

TEST_F(SmallTree, EachRuleRefusesWhatItNamesAndNothingElse) {
  const std::vector<Case> cases = {
      // The board never includes the touch surface's folder, however it is spelt.
      {"board/a.cpp", "#include \"input/drag_handler.h\"", true},
      {"board/a.h", "  #  include <input/vec_tri.h>", true},
      {"board/a.cpp", "#include \"../input/vec_tri.h\"", true},
      {"board/deep/a.cpp", "#include \"input/chain_map.h\"", true},
      {"input/a.cpp", "#include \"board/chain_script.h\"", false},
      {"board/a.cpp", "// #include \"input/drag_handler.h\" was here", false},
      {"board/a.cpp", "#include \"board/inputs.h\"", false},
      // Of presentation/, the board sees only the sound player's calls.
      {"board/a.cpp", "#include \"presentation/sound_player.h\"", false},
      {"board/a.cpp", "#include \"presentation/audio_script.h\"", true},
      {"board/a.h", "#include \"../presentation/synth.h\"", true},
      {"features/a.cpp", "#include \"presentation/audio_script.h\"", false},
      // The platform's libraries stay in platform/.
      {"app/a.cpp", "#include <SDL.h>", true},
      {"scenes/a.cpp", "#include <SDL2/SDL_events.h>", true},
      {"input/a.cpp", "#include \"SDL_mouse.h\"", true},
      {"presentation/a.cpp", "#include <GLES3/gl3.h>", true},
      {"tools/a.cpp", "#include <GL/gl.h>", true},
      {"bench/a.cpp", "#include <EGL/egl.h>", true},
      {"features/a.cpp", "#include <sqlite3.h>", true},
      {"board/a.cpp", "#include <emscripten/html5.h>", true},
      {"app/a.cpp", "#include <emscripten.h>", true},
      {"tests/board/a_test.cpp", "#include <SDL.h>", true},
      {"board/a.cpp", "#include <glm/glm.hpp>", false},
      {"app/a.cpp", "#include \"platform/sdl/sdl_app.h\"", false},
      {"platform/sdl/a.cpp", "#include <SDL.h>", false},
      {"platform/gles/a.h", "#include <GLES3/gl3.h>", false},
      {"platform/sqlite/a.cpp", "#include <sqlite3.h>", false},
      {"tests/desktop/a_test.cpp", "#include <SDL.h>", false},
      // Only sources are read, and build folders not at all.
      {"board/notes.txt", "#include \"input/drag_handler.h\"", false},
      {"build/dev/board/a.cpp", "#include \"input/drag_handler.h\"", false},
  };
  // Targets for the includes that resolve beside the including file.
  Write("input/vec_tri.h", "");
  Write("presentation/synth.h", "");
  for (const Case& c : cases) {
    Write(c.file, std::string("// one line\n") + c.line + "\n");
    const IncludeScan scan = Scan();
    fs::remove(root_ / c.file);
    ASSERT_EQ(scan.violations.size(), c.refused ? 1u : 0u) << c.file << ": " << c.line;
    if (!c.refused) continue;
    const std::string text = Describe(scan.violations[0]);
    EXPECT_EQ(text.rfind(std::string(c.file) + ":2 includes ", 0), 0u) << text;
  }
}

TEST_F(SmallTree, AReportNamesTheFileTheLineTheIncludeAndTheWayOut) {
  Write("board/board_script.cpp", "#include \"board/board_script.h\"\n\n#include \"input/ui_board_script.h\"\n");
  Write("board/chain_script.cpp", "#include \"presentation/audio_script.h\"\n");
  Write("app/main.cpp", "#include <SDL.h>\n");
  IncludeScan scan = Scan();
  std::vector<std::string> reports;
  for (const IncludeViolation& v : scan.violations) reports.push_back(Describe(v));
  std::sort(reports.begin(), reports.end());
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0],
            "app/main.cpp:1 includes <SDL.h>: only platform/ includes SDL, GL, SQLite or Emscripten headers: reach "
            "them through a platform/ interface");
  EXPECT_EQ(reports[1],
            "board/board_script.cpp:3 includes \"input/ui_board_script.h\": board/ never includes input/: the touch "
            "surface knows the board, and the board reaches it only through board/touch_surface.h; a type both need "
            "belongs in board/");
  EXPECT_EQ(reports[2],
            "board/chain_script.cpp:1 includes \"presentation/audio_script.h\": board/ includes nothing of "
            "presentation/ but presentation/sound_player.h: play sounds through SoundPlayer and name them with "
            "SfxType");
}

}  // namespace
}  // namespace zorvane::testing
