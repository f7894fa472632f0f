// The desktop app with no display: SDL events through its frame loop to the UI, the store kept on focus loss and close
// (a drag on the board included), resizes.
#include "platform/sdl/sdl_app.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <clocale>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/board_script.h"
#include "features/game_settings.h"
#include "platform/core/camera.h"
#include "platform/core/decimal_text.h"
#include "scenes/board_scene.h"
#include "tests/desktop/desktop_env.h"
#include "tests/desktop/probe_scene.h"
#include "tests/support/process.h"

namespace zorvane {
namespace {

using testing::PadEvent;

// Counts Save, so a test sees when the app made sure the store is on disk.
class CountingStore final : public PreferenceStore {
 public:
  bool HasKey(std::string_view k) const override { return inner_->HasKey(k); }
  int GetInt(std::string_view k, int d) const override { return inner_->GetInt(k, d); }
  std::string GetString(std::string_view k, std::string_view d) const override { return inner_->GetString(k, d); }
  void SetInt(std::string_view k, int v) override { inner_->SetInt(k, v); }
  void SetString(std::string_view k, std::string_view v) override { inner_->SetString(k, v); }
  void DeleteKey(std::string_view k) override { inner_->DeleteKey(k); }
  void DeleteAll() override { inner_->DeleteAll(); }
  void Save() override {
    ++saves;
    atLastSave = inner_->Entries();
  }
  std::vector<PrefEntry> Entries() const override { return inner_->Entries(); }
  int saves = 0;
  std::vector<PrefEntry> atLastSave;  // what the last Save had to write

 private:
  std::unique_ptr<PreferenceStore> inner_ = MakeMemoryPreferenceStore();
};

// Press and release differ in `type` alone, as button.state stays 0 for both. Positions are window
// pixels with y down. `which` is 0 for a plain mouse; SDL_TOUCH_MOUSEID marks an event SDL made
// from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}
// Sets the absolute position only; the relative motion stays 0.
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
// SDL gives finger positions as fractions of the window, so 0.5, 0.5 in 540 x 960 is the pixel
// 270, 480. The ids are fixed, which makes a down and an up belong to one finger.
SDL_Event Finger(Uint32 type, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 3;
  e.tfinger.fingerId = 1;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// A hidden 540 x 960 window on the offscreen driver, showing the probe scene.
class SdlAppRun : public ::testing::Test {
 protected:
  void SetUp() override {
    SdlAppOptions o;
    o.visible = false;
    o.prefs = &store;
    o.render.assetsFolder = ZORVANE_ASSETS_DIR;
    std::string why;
    app = SdlApp::Create(o, &why);
    ASSERT_TRUE(app) << why;
    app->OnPointer.Subscribe([this](const PointerInput& p) { delivered.push_back(p); });
    app->GetRuntime().Scenes().Register("Probe", [this](Scene& s) { testing::BuildProbeScene(s, pad); });
    app->GetRuntime().Scenes().LoadScene(0);
    ASSERT_TRUE(app->RunFrame());  // loads
    ASSERT_TRUE(app->RunFrame());  // starts
    // Opening the window can queue events of its own, such as an exposure. They are dropped so
    // that a test's first frame gets only what the test pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  // Members are destroyed in reverse order, so `delivered` and `pad` would go before the app whose
  // callbacks write to them. Resetting it here ends the app while they, and the store it points
  // to, still exist.
  void TearDown() override { app.reset(); }

  // Queues all the events first, so a single RunFrame handles them as one batch in the order
  // given. Returns what RunFrame does: false once the app is to quit.
  bool Frame(std::vector<SDL_Event> events) {
    for (SDL_Event& e : events) EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    return app->RunFrame();
  }
  std::vector<UiEventType> PadTypes() const {
    std::vector<UiEventType> out;
    for (const PadEvent& e : pad) out.push_back(e.type);
    return out;
  }

  CountingStore store;
  std::unique_ptr<SdlApp> app;
  // What the pad's triggers received, after the UI turned moves into drags.
  std::vector<PadEvent> pad;
  // What the app itself announced through OnPointer, one entry for each pointer input.
  std::vector<PointerInput> delivered;
};

using T = UiEventType;

TEST_F(SdlAppRun, AMouseDragReachesTheUiInScreenPixels) {
  ASSERT_EQ(app->GetDisplay().Width(), 540);
  ASSERT_EQ(app->GetDisplay().Height(), 960);
  ASSERT_TRUE(Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), MouseMotion(160, 200)}));
  ASSERT_TRUE(Frame({MouseMotion(200, 230), MouseButton(SDL_MOUSEBUTTONUP, 200, 230)}));
  // The first move yields both BeginDrag and Drag, the second only Drag. That makes five pad
  // events from the four inputs counted below.
  EXPECT_EQ(PadTypes(), (std::vector<T>{T::PointerDown, T::BeginDrag, T::Drag, T::Drag, T::PointerUp}));
  ASSERT_EQ(pad.size(), 5u);
  // The UI's y runs up: 200 from the top of a 960 pixel window is 960 - 200 = 760.
  EXPECT_EQ(pad.front().position, glm::vec2(100, 760));
  EXPECT_EQ(pad.back().position, glm::vec2(200, 730));
  ASSERT_EQ(delivered.size(), 4u);
  EXPECT_EQ(delivered[1].phase, PointerPhase::Move);
  EXPECT_EQ(delivered[1].position, glm::vec2(160, 760));
}

TEST_F(SdlAppRun, ATouchAndTheMouseCopiesSdlMakesOfItAreOneTap) {
  ASSERT_TRUE(Frame({Finger(SDL_FINGERDOWN, 0.5f, 0.5f), MouseButton(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_TOUCH_MOUSEID),
                     Finger(SDL_FINGERUP, 0.5f, 0.5f), MouseButton(SDL_MOUSEBUTTONUP, 270, 480, SDL_TOUCH_MOUSEID)}));
  EXPECT_EQ(PadTypes(), (std::vector<T>{T::PointerDown, T::PointerUp}));
  // Four events went in; the two mouse copies must be dropped before OnPointer, not merely ignored
  // by the pad.
  EXPECT_EQ(delivered.size(), 2u);
}

TEST_F(SdlAppRun, LosingFocusKeepsTheStoreAndEndsTheHeldPointer) {
  ASSERT_TRUE(Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200)}));
  // A press alone saves nothing, so the save counted next comes from the lost focus.
  EXPECT_EQ(store.saves, 0);
  ASSERT_TRUE(Frame({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}));
  EXPECT_EQ(store.saves, 1);
  // No button release was pushed: the app ends the press by itself.
  EXPECT_EQ(PadTypes(), (std::vector<T>{T::PointerDown, T::PointerUp}));
  // The game runs on behind another window.
  EXPECT_FALSE(app->QuitRequested());
}

TEST_F(SdlAppRun, ClosingTheWindowKeepsTheStoreAndEndsTheLoop) {
  for (Uint32 closing : {Uint32{SDL_QUIT}, Uint32{SDL_WINDOWEVENT}}) {
    SCOPED_TRACE(closing);
    // A fresh app for each way of closing; only one window at a time.
    TearDown();
    // Reset between the old app's end and the new one's start, so that nothing saved while the old
    // app shut down is counted.
    store.saves = 0;
    SetUp();
    SDL_Event e = closing == SDL_QUIT ? SDL_Event{} : WindowEvent(SDL_WINDOWEVENT_CLOSE);
    // Gives the empty event its type; for the window event this repeats the one it has.
    e.type = closing;
    EXPECT_FALSE(Frame({e}));
    EXPECT_TRUE(app->QuitRequested());
    EXPECT_EQ(store.saves, 1);
    // The quit lasts: a further frame without any new event is refused too.
    EXPECT_FALSE(app->RunFrame());
  }
}

TEST_F(SdlAppRun, AResizedWindowIsTheNewScreenForRenderingAndInput) {
  app->Context().Resize(600, 800);
  // The new size is taken up by a frame, so an empty one runs before the display is read.
  ASSERT_TRUE(Frame({}));
  EXPECT_EQ(app->GetDisplay().Width(), 600);
  EXPECT_EQ(app->GetDisplay().Height(), 800);
  EXPECT_EQ(app->GetDisplay().RenderWidth(), 600);
  EXPECT_EQ(app->GetDisplay().RenderHeight(), 800);
  ASSERT_TRUE(Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 300, 100), MouseButton(SDL_MOUSEBUTTONUP, 300, 100)}));
  ASSERT_EQ(pad.size(), 2u);
  // 800 - 100 = 700; measured against the old height of 960 it would be 860.
  EXPECT_EQ(pad[0].position, glm::vec2(300, 700));
}

// The window draws and presents a frame only when its picture changed, or
// when what it showed may be gone.
TEST_F(SdlAppRun, AFrameThatShowsNothingNewIsNeitherDrawnNorPresented) {
  const uint64_t start = app->FramesDrawn();
  ASSERT_GE(start, 1u);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(Frame({}));
  EXPECT_EQ(app->FramesDrawn(), start);

  UiImage* padImage = app->GetRuntime().Scenes().ActiveScene()->Find("Pad")->GetComponent<UiImage>();
  // Each cause either changes the app directly and returns no events, or returns the window event
  // to push.
  const struct {
    const char* what;
    std::function<std::vector<SDL_Event>()> cause;
  } cases[] = {
      {"the picture changes", [&] { padImage->color.r += 0.1f; return std::vector<SDL_Event>{}; }},
      {"the window is exposed", [] { return std::vector<SDL_Event>{WindowEvent(SDL_WINDOWEVENT_EXPOSED)}; }},
      {"the window is restored", [] { return std::vector<SDL_Event>{WindowEvent(SDL_WINDOWEVENT_RESTORED)}; }},
      {"a screenshot wants the frame", [&] { app->wantsFrame = [] { return true; }; return std::vector<SDL_Event>{}; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const uint64_t before = app->FramesDrawn();
    ASSERT_TRUE(Frame(c.cause()));
    // Cleared before the next frame, which would otherwise be drawn on request and break the check
    // that one cause draws one frame.
    app->wantsFrame = nullptr;
    EXPECT_EQ(app->FramesDrawn(), before + 1);
    ASSERT_TRUE(Frame({}));
    EXPECT_EQ(app->FramesDrawn(), before + 1);
  }
}

// The easy board in the window, played with the mouse or by a replay: the
// window closed (or the game told to stop, or the focus lost) while a drag
// that has stepped is still held ends that drag as its release would, before
// the store is saved, so the step the player saw is kept.
struct Closing {
  const char* name;
  std::function<void()> close;  // makes the next frame's events close the game, or take the focus
  bool quits;
};
void PrintTo(const Closing& c, std::ostream* os) { *os << c.name; }

void Push(SDL_Event e) { EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// SIGINT and SIGTERM reach the game through SDL, which turns them into
// SDL_QUIT; SIGHUP and SIGQUIT through the app's own handlers.
void Signal(int number) {
  struct sigaction now {};
  ASSERT_EQ(sigaction(number, nullptr, &now), 0);
  if (now.sa_handler == SIG_DFL || now.sa_handler == SIG_IGN) GTEST_SKIP() << "SDL handles no signal " << number << " here";
  ASSERT_EQ(raise(number), 0);
}

class SdlAppBoardClose : public ::testing::TestWithParam<Closing> {
 protected:
  void SetUp() override {
    GameSettings::ResetForTests();
    store.SetInt(BoardScript::TUTORIAL_KEY, 1);
    SdlAppOptions o;
    o.visible = false;
    o.prefs = &store;
    o.render.assetsFolder = ZORVANE_ASSETS_DIR;
    std::string why;
    app = SdlApp::Create(o, &why);
    ASSERT_TRUE(app) << why;
    Runtime& rt = app->GetRuntime();
    rt.Scenes().Register("EasyScene", [this](Scene& s) { board = &BuildBoardScene(s, EasyBoardSettings()); });
    rt.Scenes().LoadScene(0);
    ASSERT_TRUE(app->RunFrame());  // loads
    ASSERT_TRUE(app->RunFrame());  // starts
    ASSERT_TRUE(board && board->StartScript);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override { app.reset(); }

  // Where the mouse shows a point of the board: window pixels, y down.
  glm::vec2 MouseAt(const glm::vec3& world) {
    const Display& d = app->GetDisplay();
    const Camera& camera = *app->GetRuntime().Scenes().ActiveScene()->Find("Main Camera")->GetComponent<Camera>();
    const glm::vec3 screen = camera.WorldToScreenPoint(world, d.Width(), d.Height());
    return {screen.x, static_cast<float>(d.Height()) - screen.y};
  }

  // The middle of the longest horizontal row, and a spacing along it, in
  // window pixels.
  void LongestRow(glm::vec2& from, glm::vec2& along) {
    const ChainScript* row = nullptr;
    for (const ChainScript* c : board->Chains)
      if (c->ChainType == ChainType::LeftRight && (!row || c->Slots.size() > row->Slots.size())) row = c;
    ASSERT_TRUE(row && row->Slots.size() >= 3);
    const size_t middle = row->Slots.size() / 2;
    from = MouseAt(row->Slots[middle]->GetPosition());
    along = MouseAt(row->Slots[middle + 1]->GetPosition()) - from;
  }

  // What the app's display takes from a replay: drawable pixels, y up.
  PointerInput Replayed(PointerPhase phase, glm::vec2 window) {
    return {phase, {window.x, static_cast<float>(app->GetDisplay().Height()) - window.y}};
  }

  // Ends the case: the step shown is stored, and was before the store was saved.
  void ExpectKeptAfterClosing(const std::string& shown) {
    GetParam().close();
    if (IsSkipped()) return;
    EXPECT_EQ(app->RunFrame(), !GetParam().quits);
    EXPECT_EQ(app->QuitRequested(), GetParam().quits);
    EXPECT_FALSE(board->Touching());
    EXPECT_EQ(store.GetString(board->SaveKey(), ""), shown);
    std::string saved;
    for (const PrefEntry& e : store.atLastSave)
      if (e.key == board->SaveKey()) saved = std::get<std::string>(e.value);
    EXPECT_EQ(saved, shown);
  }

  CountingStore store;
  std::unique_ptr<SdlApp> app;
  BoardScript* board = nullptr;
};

TEST_P(SdlAppBoardClose, AHeldDragThatHasSteppedIsKept) {
  // The start button sits in the middle of the window; play starts at its press.
  bool started = false;
  board->StartScript->OnStart.Subscribe([&started] { started = true; });
  Push(MouseButton(SDL_MOUSEBUTTONDOWN, 270, 480));
  Push(MouseButton(SDL_MOUSEBUTTONUP, 270, 480));
  for (int frame = 0; frame < 60 && !started; ++frame) ASSERT_TRUE(app->RunFrame());
  ASSERT_TRUE(started);

  // The middle of the longest horizontal row, then along it a tenth of a
  // spacing a frame until the row has stepped.
  const ChainScript* row = nullptr;
  for (const ChainScript* c : board->Chains)
    if (c->ChainType == ChainType::LeftRight && (!row || c->Slots.size() > row->Slots.size())) row = c;
  ASSERT_TRUE(row && row->Slots.size() >= 3);
  const size_t middle = row->Slots.size() / 2;
  const glm::vec2 from = MouseAt(row->Slots[middle]->GetPosition());
  const glm::vec2 along = MouseAt(row->Slots[middle + 1]->GetPosition()) - from;
  const std::string solved = board->ArrangementText();
  Push(MouseButton(SDL_MOUSEBUTTONDOWN, static_cast<int>(from.x), static_cast<int>(from.y)));
  ASSERT_TRUE(app->RunFrame());
  ASSERT_TRUE(board->Touching());
  for (int i = 1; i <= 30 && board->ArrangementText() == solved; ++i) {
    const glm::vec2 p = from + along * (0.1f * static_cast<float>(i));
    Push(MouseMotion(static_cast<int>(p.x), static_cast<int>(p.y)));
    ASSERT_TRUE(app->RunFrame());
  }
  const std::string shown = board->ArrangementText();
  ASSERT_NE(shown, solved) << "the drag made no step";
  ASSERT_TRUE(board->Touching());
  EXPECT_FALSE(store.HasKey(board->SaveKey()));

  GetParam().close();
  if (IsSkipped()) return;
  EXPECT_EQ(app->RunFrame(), !GetParam().quits);
  EXPECT_EQ(app->QuitRequested(), GetParam().quits);
  EXPECT_FALSE(board->Touching());
  EXPECT_EQ(store.GetString(board->SaveKey(), ""), shown);
  // Stored before the store was saved.
  std::string saved;
  for (const PrefEntry& e : store.atLastSave)
    if (e.key == board->SaveKey()) saved = std::get<std::string>(e.value);
  EXPECT_EQ(saved, shown);
}

// A replay played into the window presses without the mouse; its held drag
// is let go as the mouse's is.
TEST_P(SdlAppBoardClose, AHeldReplayedDragThatHasSteppedIsKept) {
  bool started = false;
  board->StartScript->OnStart.Subscribe([&started] { started = true; });
  app->Inject(Replayed(PointerPhase::Down, {270, 480}));
  app->Inject(Replayed(PointerPhase::Up, {270, 480}));
  for (int frame = 0; frame < 60 && !started; ++frame) ASSERT_TRUE(app->RunFrame());
  ASSERT_TRUE(started);

  glm::vec2 from, along;
  ASSERT_NO_FATAL_FAILURE(LongestRow(from, along));
  const std::string solved = board->ArrangementText();
  app->Inject(Replayed(PointerPhase::Down, from));
  ASSERT_TRUE(app->RunFrame());
  ASSERT_TRUE(board->Touching());
  for (int i = 1; i <= 30 && board->ArrangementText() == solved; ++i) {
    app->Inject(Replayed(PointerPhase::Move, from + along * (0.1f * static_cast<float>(i))));
    ASSERT_TRUE(app->RunFrame());
  }
  const std::string shown = board->ArrangementText();
  ASSERT_NE(shown, solved) << "the drag made no step";
  ASSERT_TRUE(board->Touching());
  EXPECT_FALSE(store.HasKey(board->SaveKey()));
  ExpectKeptAfterClosing(shown);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SdlAppBoardClose,
    ::testing::Values(Closing{"Quit", [] { Push(SDL_Event{.type = SDL_QUIT}); }, true},
                      Closing{"WindowClosed", [] { Push(WindowEvent(SDL_WINDOWEVENT_CLOSE)); }, true},
                      Closing{"Sigterm", [] { Signal(SIGTERM); }, true},
                      Closing{"Sigint", [] { Signal(SIGINT); }, true},
                      Closing{"Sighup", [] { Signal(SIGHUP); }, true},
                      Closing{"Sigquit", [] { Signal(SIGQUIT); }, true},
                      Closing{"FocusLost", [] { Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)); }, false}),
    [](const auto& p) { return std::string(p.param.name); });

// The window reads the player's locale once, as the environment names it,
// unless it is given one; the process's own number format stays "C".
TEST(SdlAppLocale, TheDecimalSeparatorComesFromTheEnvironmentOrTheGivenLocale) {
  if (!LocaleDecimalSeparator("de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/deps.sh makes it)";
  struct Case {
    const char* environment;
    const char* locale;
    const char* separator;
  };
  // An empty locale leaves the choice to the environment, and a given one wins in both directions.
  // A name that no system knows falls back to the point.
  const Case cases[] = {
      {"de_DE.UTF-8", "", ","},
      {"C", "", "."},
      {"C", "de_DE.UTF-8", ","},
      {"de_DE.UTF-8", "C", "."},
      {"xx_NOWHERE.UTF-8", "", "."},
  };
  // LC_ALL overrides LANG and the other LC_ variables, so the machine's own settings cannot sway a
  // case.
  testing::ScopedEnvironmentVariable environment("LC_ALL", "C");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.environment) + " / " + c.locale);
    // Has to come before Create, and each case needs a new app, because the locale is read just
    // once.
    environment.Set(c.environment);
    CountingStore store;
    SdlAppOptions o;
    o.visible = false;
    o.prefs = &store;
    o.render.assetsFolder = ZORVANE_ASSETS_DIR;
    o.locale = c.locale;
    std::string why;
    std::unique_ptr<SdlApp> app = SdlApp::Create(o, &why);
    ASSERT_TRUE(app) << why;
    EXPECT_EQ(app->GetRuntime().DecimalSeparator(), c.separator);
    // A comma here would mean the C library's own number formatting and parsing had changed for
    // the whole process.
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
  }
}

}  // namespace
}  // namespace zorvane
