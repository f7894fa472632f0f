// The window game on a store: a headless game started beside it looks and
// writes nothing; its Play here reaches the window (woken by its lock file's
// watch, through an SDL event), which lets go; and the window, closed, writes
// nothing over the second game's moves.
#include <gtest/gtest.h>

#include <string>

#include <glm/glm.hpp>

#include "tests/desktop/desktop_env.h"
#include "tests/driver/two_games.h"

namespace zorvane {
namespace {

using testing::Json;
using testing::ReadFile;
using testing::WaitFor;
constexpr const char* kArrangement = testing::TwoGamesOnOneStore::ARRANGEMENT;

class WindowStoreClaim : public testing::TwoGamesOnOneStore {
 protected:
  // Small, so the software rasteriser draws quickly.
  WindowStoreClaim() {
    width_ = 360;
    height_ = 640;
  }
};

TEST_F(WindowStoreClaim, TheWindowHandsTheStoreOverAndWritesNothingAfter) {
  ASSERT_TRUE(testing::kOffscreenDrivers);
  const std::string twoMoves = BoardAfter(StartTap() + Steps(0.5, 2));
  auto window = StartWindow(StartTap() + Steps(0.5, 2));
  // A look that finds the window's moves, and the window still holding the store.
  Json look;
  ASSERT_TRUE(WaitFor([&] {
    look = Look();
    return Stored(look, kArrangement) == twoMoves || !window->Running();
  })) << ReadFile(Path("first.out"));
  ASSERT_TRUE(window->Running()) << ReadFile(Path("first.out"));
  EXPECT_TRUE(Shows(look, "OpenElsewhereText"));

  const std::string threeMoves = BoardAfter(StartTap() + Steps(0.5, 3));
  const Json second = RunAndDump(
      {"--prefs", Store(), "--replay",
       Replay("second.replay", Tap(0.3, Centre(look, "PlayHereButton")) + StartTap(1.0) + Steps(1.3, 1))},
      "second");
  EXPECT_FALSE(Shows(second, "OpenElsewhereText")) << Output("second");
  EXPECT_EQ(Arrangement(second), threeMoves);

  EXPECT_EQ(window->End(), 0) << ReadFile(Path("first.out"));
  EXPECT_NE(ReadFile(Path("first.out")).find("another game took"), std::string::npos) << ReadFile(Path("first.out"));
  EXPECT_EQ(Stored(Look(), kArrangement), threeMoves) << "the window wrote over the second game's move";
}

}  // namespace
}  // namespace zorvane
