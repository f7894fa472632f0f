// A warm drawn frame takes nothing from the heap: the picture's lists, the
// UI's quads and glyphs and the bloom's levels are kept from frame to frame.
// Allocations are counted on this thread only, so the driver's own threads
// and mallocs are left out.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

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

// The optimiser may drop a new-expression whose storage nobody looks at, and
// the release build does drop `delete new int(1)`; an empty asm that is
// handed the pointer and may read any memory makes the storage looked at.
template <typename T>
void Keep(T* p) {
  asm volatile("" : : "g"(p) : "memory");
}

struct alignas(64) Aligned {
  char bytes[64];
};

struct AllocationCase {
  const char* what;
  void (*allocate)();
};

// Every form of operator new the counter replaces, and the library's
// containers that reach them: each makes exactly one allocation.
const AllocationCase kAllocations[] = {
    {"new", [] {
       int* p = new int(1);
       Keep(p);
       delete p;
     }},
    {"new[]", [] {
       int* p = new int[8];
       Keep(p);
       delete[] p;
     }},
    {"nothrow new", [] {
       int* p = new (std::nothrow) int(1);
       Keep(p);
       delete p;
     }},
    {"aligned new", [] {
       Aligned* p = new Aligned;
       Keep(p);
       delete p;
     }},
    {"aligned new[]", [] {
       Aligned* p = new Aligned[2];
       Keep(p);
       delete[] p;
     }},
    {"std::vector", [] {
       std::vector<int> v;
       v.reserve(100);
       Keep(v.data());
     }},
    {"std::string", [] {
       std::string s(100, 'x');
       Keep(s.data());
     }},
};

TEST(AllocationCounter, SeesEachAllocationOnce) {
  for (const AllocationCase& c : kAllocations) EXPECT_EQ(HeapAllocationsOf(c.allocate), 1) << c.what;
}

TEST(AllocationCounter, SeesNoAllocationWhereThereIsNone) {
  EXPECT_EQ(HeapAllocationsOf([] {
              int local = 1;
              Keep(&local);
            }),
            0);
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
