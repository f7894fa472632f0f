// SDL's mouse and touch events, through SDL's own queue, as the game's one pointer.
#include "platform/sdl/sdl_pointer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/desktop/desktop_env.h"

namespace zorvane {
namespace {

constexpr Sint64 kScreen = 7;  // a touch screen's device id

SDL_Event Button(Uint32 type, Uint32 which, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event Press(int x, int y, Uint32 which = 0) { return Button(SDL_MOUSEBUTTONDOWN, which, x, y); }
SDL_Event Release(int x, int y, Uint32 which = 0) { return Button(SDL_MOUSEBUTTONUP, which, x, y); }
SDL_Event Motion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID finger = 1, SDL_TouchID device = kScreen) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

struct Expected {
  PointerPhase phase;
  glm::vec2 position;
};

struct PointerCase {
  const char* name;
  WindowMetrics window;
  std::vector<SDL_Event> events;
  std::vector<Expected> expected;
};

void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.events.size() << " events"; }

constexpr WindowMetrics kPlain{540, 960, 540, 960};
constexpr WindowMetrics kDense{540, 960, 1080, 1920};  // two pixels per screen coordinate

class SdlPointerCases : public ::testing::TestWithParam<PointerCase> {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
};

// The events go through SDL's queue as a window's would, so the test sees
// what the game's frame loop will.
TEST_P(SdlPointerCases, BecomeOnePointer) {
  const PointerCase& c = GetParam();
  for (SDL_Event e : c.events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  SdlPointer pointer;
  std::vector<PointerInput> got;
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (auto input = pointer.Map(e, c.window)) got.push_back(*input);
  ASSERT_EQ(got.size(), c.expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].phase, c.expected[i].phase) << "input " << i;
    EXPECT_FLOAT_EQ(got[i].position.x, c.expected[i].position.x) << "input " << i;
    EXPECT_FLOAT_EQ(got[i].position.y, c.expected[i].position.y) << "input " << i;
  }
  EXPECT_FALSE(pointer.IsDown());
}

using P = PointerPhase;

INSTANTIATE_TEST_SUITE_P(
    Input, SdlPointerCases,
    ::testing::Values(
        // Pixels from the bottom-left: y flips.
        PointerCase{"MouseDrag",
                    kPlain,
                    {Press(100, 200), Motion(150, 210), Motion(200, 220), Release(200, 220)},
                    {{P::Down, {100, 760}}, {P::Move, {150, 750}}, {P::Move, {200, 740}}, {P::Up, {200, 740}}}},
        PointerCase{"MouseOnADenseScreen",
                    kDense,
                    {Press(100, 200), Motion(101, 200), Release(101, 200)},
                    {{P::Down, {200, 1520}}, {P::Move, {202, 1520}}, {P::Up, {202, 1520}}}},
        // Hovering, other buttons and a release with nothing held are no pointer.
        PointerCase{"MouseWithoutTheLeftButton",
                    kPlain,
                    {Motion(10, 10), Button(SDL_MOUSEBUTTONDOWN, 0, 20, 20, SDL_BUTTON_RIGHT), Motion(30, 30),
                     Button(SDL_MOUSEBUTTONUP, 0, 30, 30, SDL_BUTTON_RIGHT), Release(40, 40)},
                    {}},
        // A touch screen sends every touch again as a mouse; only the touch counts.
        PointerCase{"TouchWithItsMouseCopies",
                    kPlain,
                    {Finger(SDL_FINGERDOWN, 0.25f, 0.5f), Press(135, 480, SDL_TOUCH_MOUSEID),
                     Finger(SDL_FINGERMOTION, 0.5f, 0.5f), Motion(270, 480, SDL_TOUCH_MOUSEID),
                     Finger(SDL_FINGERUP, 0.5f, 0.75f), Release(270, 720, SDL_TOUCH_MOUSEID)},
                    {{P::Down, {135, 480}}, {P::Move, {270, 480}}, {P::Up, {270, 240}}}},
        PointerCase{"TouchOnADenseScreen",
                    kDense,
                    {Finger(SDL_FINGERDOWN, 0.25f, 0.25f), Finger(SDL_FINGERUP, 0.25f, 0.25f)},
                    {{P::Down, {270, 1440}}, {P::Up, {270, 1440}}}},
        // Told to, SDL sends mouse clicks again as touches; only the click counts.
        PointerCase{"MouseWithItsTouchCopies",
                    kPlain,
                    {Press(54, 96), Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 0, SDL_MOUSE_TOUCHID), Motion(108, 96),
                     Finger(SDL_FINGERMOTION, 0.2f, 0.1f, 0, SDL_MOUSE_TOUCHID), Release(108, 96),
                     Finger(SDL_FINGERUP, 0.2f, 0.1f, 0, SDL_MOUSE_TOUCHID)},
                    {{P::Down, {54, 864}}, {P::Move, {108, 864}}, {P::Up, {108, 864}}}},
        // One touch at a time: a second finger, or the mouse, waits its turn.
        PointerCase{"SecondFingerAndMouseWhileAFingerIsDown",
                    kPlain,
                    {Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1), Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 2),
                     Finger(SDL_FINGERMOTION, 0.2f, 0.1f, 2), Press(10, 10), Motion(20, 20), Release(20, 20),
                     Finger(SDL_FINGERUP, 0.2f, 0.1f, 2), Finger(SDL_FINGERUP, 0.5f, 0.25f, 1)},
                    {{P::Down, {270, 480}}, {P::Up, {270, 720}}}},
        PointerCase{"FingerWhileTheMouseIsDown",
                    kPlain,
                    {Press(270, 480), Finger(SDL_FINGERDOWN, 0.1f, 0.1f), Finger(SDL_FINGERUP, 0.1f, 0.1f),
                     Release(270, 240)},
                    {{P::Down, {270, 480}}, {P::Up, {270, 720}}}},
        // A move to where the pointer already is tells the game nothing.
        PointerCase{"MotionThatGoesNowhere",
                    kPlain,
                    {Press(5, 5), Motion(5, 5), Release(5, 5)},
                    {{P::Down, {5, 955}}, {P::Up, {5, 955}}}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SdlPointer, LettingGoEndsAHeldPointerWhereItWasLastSeen) {
  SdlPointer pointer;
  EXPECT_FALSE(pointer.Release());
  SDL_Event down = Press(10, 20);
  SDL_Event move = Motion(30, 40);
  ASSERT_TRUE(pointer.Map(down, kPlain));
  ASSERT_TRUE(pointer.Map(move, kPlain));
  const auto up = pointer.Release();
  ASSERT_TRUE(up);
  EXPECT_EQ(up->phase, PointerPhase::Up);
  EXPECT_EQ(up->position, glm::vec2(30, 920));
  EXPECT_FALSE(pointer.IsDown());
  // The real release, when it comes, finds nothing to end.
  SDL_Event release = Release(30, 40);
  EXPECT_FALSE(pointer.Map(release, kPlain));
}

}  // namespace
}  // namespace zorvane
