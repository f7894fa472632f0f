// A warm drawn frame takes nothing from the heap: the picture's lists, the
// UI's quads and glyphs and the bloom's levels are kept from frame to frame.
// The program's operator new is replaced to count, on this thread only and
// only while a test asks, so the driver's own threads and mallocs are left out.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "render/render_fixture.h"

namespace {

thread_local bool tCounting = false;
std::atomic<long> gAllocations{0};

void* Allocate(std::size_t size) {
  if (tCounting) gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  if (tCounting) gAllocations.fetch_add(1, std::memory_order_relaxed);
  void* p = nullptr;
  const auto a = std::max(static_cast<std::size_t>(align), sizeof(void*));
  if (posix_memalign(&p, a, size ? size : 1) == 0) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace zorvane {
namespace {

// How many times the code in `f` asked the heap for memory on this thread.
template <typename F>
long AllocationsOf(F&& f) {
  const long before = gAllocations.load();
  tCounting = true;
  f();
  tCounting = false;
  return gAllocations.load() - before;
}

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
  EXPECT_GE(AllocationsOf([] { delete new int(1); }), 1);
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
  EXPECT_EQ(AllocationsOf(draw), 0) << "a resting frame";

  // Pieces that move and a timer that counts change the picture, not its storage.
  ChainScript& chain = *board.board().Chains.front();
  chain.FullMoveClockwise(MoveExecutor::DEFAULT_MOVE_SPEED, false);
  for (int frame = 0; frame < 20; ++frame) {
    board.run().Frames(3);
    EXPECT_EQ(AllocationsOf(draw), 0) << "frame " << frame << " of a roll";
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, WarmFrame,
                         ::testing::Values(WarmCase{"HardScene", true, testing::WINDOW_WIDTH, testing::WINDOW_HEIGHT},
                                           WarmCase{"EasyScene", true, 405, 720},
                                           WarmCase{"HardScene", false, testing::WINDOW_WIDTH,
                                                    testing::WINDOW_HEIGHT}));

}  // namespace
}  // namespace zorvane
