// A warm drawn frame takes nothing from the heap: the picture's lists, the
// UI's quads and glyphs and the bloom's levels are kept from frame to frame.
// Allocations are counted on this thread only, so the driver's own threads
// and mallocs are left out.
#include <gtest/gtest.h>

#include "bench/heap_count.h"
#include "render/render_fixture.h"

namespace zorvane {
namespace {

struct WarmCase {
  const char* scene;
  bool postProcessing;
  int renderWidth, renderHeight;
  friend void PrintTo(const WarmCase& c, std::ostream* os) {
    *os << c.scene << (c.postProcessing ? " with bloom" : " without bloom") << " at " << c.renderWidth << "x"
        << c.renderHeight;
  }
};

class WarmFrame : public ::testing::TestWithParam<WarmCase> {
 protected:
  void SetUp() override { ASSERT_NE(testing::SharedContext(), nullptr); }
};

TEST(AllocationCounter, SeesAnAllocation) {
  EXPECT_GE(HeapAllocationsOf([] { delete new int(1); }), 1);
}

TEST_P(WarmFrame, DrawsWithoutTouchingTheHeap) {
  const WarmCase& c = GetParam();
  testing::SettledBoard board(c.scene);
  RenderSettings settings = testing::BuildSettings();
  settings.postProcessing = c.postProcessing;
  auto renderer = MakeGlesRenderer(settings);
  ASSERT_NE(renderer, nullptr);
  const Camera* camera = board.camera();
  ASSERT_NE(camera, nullptr);
  auto draw = [&] {
    renderer->Render(board.scene(), camera, c.renderWidth, c.renderHeight, testing::WINDOW_WIDTH,
                     testing::WINDOW_HEIGHT);
  };
  // The first frames size the lists and targets and bake the glyphs.
  draw();
  draw();
  EXPECT_EQ(HeapAllocationsOf(draw), 0) << "a resting frame";

  // Pieces that move and a timer that counts change the picture, not its storage.
  ChainScript& chain = *board.board().Chains.front();
  chain.FullMoveClockwise(MoveExecutor::DEFAULT_MOVE_SPEED, false);
  for (int frame = 0; frame < 20; ++frame) {
    board.run().Frames(3);
    EXPECT_EQ(HeapAllocationsOf(draw), 0) << "frame " << frame << " of a roll";
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, WarmFrame,
                         ::testing::Values(WarmCase{"HardScene", true, testing::WINDOW_WIDTH, testing::WINDOW_HEIGHT},
                                           WarmCase{"EasyScene", true, 405, 720},
                                           WarmCase{"HardScene", false, testing::WINDOW_WIDTH,
                                                    testing::WINDOW_HEIGHT}));

}  // namespace
}  // namespace zorvane
