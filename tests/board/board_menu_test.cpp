// The settings panel in the board scenes: each row reaches what it governs
// through the board, the board hears the panel open and close, and the two
// commands under the rows (the solve that does not save, and the reset that
// asks twice).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "features/armed_button_script.h"
#include "features/menu_script.h"
#include "platform/core/audio_source.h"
#include "platform/core/frame_picture.h"
#include "platform/core/renderers.h"
#include "presentation/audio_script.h"
#include "tests/board/board_fixture.h"
#include "tests/support/ui_taps.h"

namespace zorvane::testing {
namespace {

// Drives the settings panel mostly by tapping named controls, then reads the effect in the board,
// the display, the audio, the collected picture or the preference store. MenuBoard owns the store,
// the running scene and the tapper, and gets each test past the start overlay. Its accessors look
// the board up in the active scene on each call, so they stay right after a reload, while a
// reference kept from before belongs to the earlier scene. After LoadScene a test runs two frames,
// and calls Relayout before it taps again.
constexpr int WIDTH = 1080;  // the headless screen
constexpr int HEIGHT = 1920;

// A started board scene whose UI the test taps; `returning` skips the tutorial.
class MenuBoard {
 public:
  explicit MenuBoard(const char* scene = "EasyScene", bool returning = true,
                     std::unique_ptr<PreferenceStore> prefs = MakeMemoryPreferenceStore())
      : prefs_(std::move(prefs)) {
    // Stored before the run is created, because the scene picks tutorial or regular play from it
    // as it starts.
    if (returning) prefs_->SetInt(BoardScript::TUTORIAL_KEY, 1);
    run_ = std::make_unique<BoardRun>(scene, prefs_.get());
    Relayout();
  }
  // GameSettings is static and would carry one test's switches into the next.
  ~MenuBoard() { GameSettings::ResetForTests(); }

  BoardRun& run() { return *run_; }
  BoardScript& board() { return *run_->rt().Scenes().ActiveScene()->Find("Board")->GetComponent<BoardScript>(); }
  Scene& scene() { return *run_->rt().Scenes().ActiveScene(); }
  PreferenceStore& prefs() { return *prefs_; }
  MenuScript& menu() { return *board().MenuScript; }
  AudioScript& audio() { return *dynamic_cast<AudioScript*>(board().AudioScript); }
  Display& display() { return run_->rt().GetDisplay(); }
  ArmedButtonScript& reset() { return *board().ResetButton; }
  void Tap(const std::string& name) { taps_->Tap(name); }
  void TapAt(const glm::vec2& screen) { taps_->TapAt(screen); }
  // After a scene load: the new scene's canvas, laid out as the frame shell
  // would, and its start overlay pressed away and faded out, as a player would.
  void Relayout() {
    taps_ = std::make_unique<UiTaps>(scene(), WIDTH, HEIGHT);
    Tap("StartButton");
    run_->Frames(70);
  }
  void Open() {
    board().ShowSettings();
    run_->Frames(1);
  }

 private:
  // Declared first so that it is destroyed last: the run was given a plain pointer to it.
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<BoardRun> run_;
  std::unique_ptr<UiTaps> taps_;
};

// On a phone about 411 dp wide, 48 dp are some 126 canvas units.
constexpr float MIN_TOUCH_TARGET = 126;

TEST(BoardMenu, EveryControlIsThumbSizedOnScreenAndApartFromTheOthersFromTallToSquatPhones) {
  const char* const controls[] = {"CloseButton", "BgmMenuItem", "SfxMenuItem",     "TimerMenuItem", "HintMenuItem",
                                  "VfxMenuItem", "FpsMenuItem", "SymbolsMenuItem", "SolveButton",   "ResetButton"};
  for (const int height : {2520, 2340, 2160, 1920, 1620, 1440}) {  // 9:21 to 3:4
    SCOPED_TRACE("1080x" + std::to_string(height));
    MenuBoard b;
    // MenuBoard has already laid the scene out 1920 high, so the display and the canvases are
    // given the new height before measuring. The width stays 1080, the canvas's own, so a canvas
    // unit is one pixel and height can serve as the upper bound.
    b.display().SetScreenSize(WIDTH, height);
    UiEventSystem ui;
    ui.LayoutCanvases(b.scene(), WIDTH, height);
    b.Open();
    struct Box {
      std::string name;
      glm::vec2 lo, hi;
    };
    std::vector<Box> boxes;
    for (const char* name : controls) {
      glm::vec3 c[4];
      b.scene().Find(name)->GetComponent<UiRect>()->WorldCorners(c);
      const Box box{name, glm::vec2(c[0]), glm::vec2(c[2])};
      EXPECT_GE(box.hi.x - box.lo.x, MIN_TOUCH_TARGET) << name;
      EXPECT_GE(box.hi.y - box.lo.y, MIN_TOUCH_TARGET) << name;
      // Clear of the screen's edges by more than a phone's rounded corners and notch take.
      EXPECT_GE(box.lo.x, 40) << name;
      EXPECT_LE(box.hi.x, CANVAS_REFERENCE_WIDTH - 40) << name;
      EXPECT_GE(box.lo.y, 80) << name;
      EXPECT_LE(box.hi.y, static_cast<float>(height) - 80) << name;
      // Rows and buttons stand apart, so a thumb between two does not press both.
      for (const Box& other : boxes) {
        // Each component is the free space along one axis, negative where the boxes overlap on it.
        // One axis with 16 units is enough: two rows in a column overlap in x but pass with a y
        // gap of 20.
        const glm::vec2 gap = glm::max(other.lo - box.hi, box.lo - other.hi);
        EXPECT_GE(std::max(gap.x, gap.y), 16.0f) << name << " and " << other.name;
      }
      boxes.push_back(box);
    }
  }
}

TEST(BoardMenu, TheLimitMakesThirtyTheFrameRateWhilePlaying) {
  MenuBoard b;
  b.Open();
  EXPECT_EQ(b.display().TargetFrameRate(), GameSettings::MAX_FRAME_RATE);
  b.Tap("FpsMenuItem");
  EXPECT_EQ(GameSettings::ACTIVE_MAX_FRAME_RATE, GameSettings::LIMIT_FRAME_RATE);
  EXPECT_EQ(b.prefs().GetInt("v1.0-fps"), 1);
  // The board applied it at once, through OnRefreshFramerate.
  EXPECT_EQ(b.display().TargetFrameRate(), 30);
  b.Tap("CloseButton");
  ChainScript& chain = *b.board().Chains.front();
  // A move must not lift the rate back to MAX_FRAME_RATE while the limit is on.
  chain.FullMoveClockwise(MoveExecutor::DEFAULT_MOVE_SPEED, false);
  EXPECT_EQ(b.display().TargetFrameRate(), 30);
  EXPECT_TRUE(b.board().Owner().IsInvoking("LowerFrameRate"));
}

TEST(BoardMenu, OpeningAndClosingThePanelRefreshesTheFrameRate) {
  MenuBoard b;
  b.run().rt().RunFor(1);
  EXPECT_EQ(b.display().TargetFrameRate(), GameSettings::MIN_FRAME_RATE);
  // A rate put in by hand, so that finding MAX_FRAME_RATE afterwards shows that opening the panel
  // set it. The same is done before the close, where the maximum could otherwise be left over from
  // the opening.
  b.display().SetTargetFrameRate(15);
  b.board().ShowSettings();
  EXPECT_EQ(b.display().TargetFrameRate(), GameSettings::MAX_FRAME_RATE);
  b.run().rt().RunFor(1);
  b.display().SetTargetFrameRate(15);
  b.Tap("CloseButton");
  EXPECT_EQ(b.display().TargetFrameRate(), GameSettings::MAX_FRAME_RATE);
}

TEST(BoardMenu, HintsOffHidesEveryHintAndStaysOffAtTheNextStart) {
  auto store = MakeMemoryPreferenceStore();
  // Taken before the store is handed over: moving the unique_ptr leaves the object where it is, so
  // the reference holds for as long as b lives.
  PreferenceStore& prefs = *store;
  MenuBoard b("HardScene", true, std::move(store));
  b.Open();
  b.Tap("HintMenuItem");
  EXPECT_EQ(prefs.GetInt("v1.0-hint"), 0);
  // Forces a hint on each chain and waits 30 frames, so a hint that did fade in would show in its
  // alpha.
  auto everyHintHidden = [](MenuBoard& on) {
    for (ChainScript* chain : on.board().Chains) chain->ForceHint();
    on.run().Frames(30);
    for (ChainScript* chain : on.board().Chains) EXPECT_EQ(chain->ChainRenderer->color.a, 0.0f) << chain->Id;
  };
  everyHintHidden(b);
  // The next start reports the stored switch to the board before play.
  b.run().rt().Scenes().LoadScene("HardScene");
  b.run().Frames(2);
  everyHintHidden(b);

  b.Relayout();
  b.Open();
  b.Tap("HintMenuItem");
  ChainScript& chain = *b.board().Chains.front();
  chain.ForceHint();
  b.run().Frames(60);
  // The second tap turned hints on again, so the same ForceHint now has to show. This also ties
  // the zero alpha above to the switch.
  EXPECT_GT(chain.ChainRenderer->color.a, 0.9f);
}

// The glyph sprites the camera would draw, by name, and where they are.
struct DrawnSymbol {
  std::string sprite;
  glm::vec3 at;
};
std::vector<DrawnSymbol> DrawnSymbols(Scene& scene) {
  std::vector<DrawnSymbol> out;
  // Reads what the camera collects rather than the scene's components, so a symbol that exists but
  // is not drawn is left out. The range check relies on the symbol shapes lying together in
  // SpriteShape, from SymbolDot to SymbolRing.
  for (const SpriteDraw& d : CollectWorld(scene, *MainCameraOf(scene)).sprites)
    if (d.shape >= SpriteShape::SymbolDot && d.shape <= SpriteShape::SymbolRing)
      out.push_back({*d.sprite, glm::vec3(d.model[3])});
  return out;
}

TEST(BoardMenu, SymbolsPutTheGlyphOfItsColourOnEveryPieceAndFollowItThroughAStep) {
  auto store = MakeMemoryPreferenceStore();
  PreferenceStore& prefs = *store;
  MenuBoard b("HardScene", true, std::move(store));
  EXPECT_TRUE(DrawnSymbols(b.scene()).empty()) << "off until switched on";
  b.Open();
  b.Tap("SymbolsMenuItem");
  EXPECT_EQ(prefs.GetInt("v1.0-symbols"), 1);
  b.Tap("CloseButton");
  // Each piece carries its colour's glyph at its own place, one glyph to a colour.
  auto expectGlyphsOnPieces = [](MenuBoard& on) {
    const std::vector<DrawnSymbol> drawn = DrawnSymbols(on.scene());
    // A glyph on each of a piece's two faces.
    EXPECT_EQ(drawn.size(), 2 * on.board().Slots.size());
    // Keeps the first glyph seen for each colour, since emplace leaves an existing entry alone,
    // and later pieces of that colour must match it. If two colours shared a glyph, the set below
    // would end up smaller than this map.
    std::map<int, std::string> glyphOf;
    std::set<std::string> glyphs;
    for (const SlotScript* slot : on.board().Slots) {
      const TetraScript& piece = *slot->Tetra;
      const glm::vec3 centre = piece.Transform().Position();
      int near = 0;
      for (const DrawnSymbol& d : drawn) {
        // Height is ignored, so the glyphs on both faces of a piece count as being at its place.
        if (glm::distance(glm::vec2(d.at.x, d.at.z), glm::vec2(centre.x, centre.z)) > 0.05f) continue;
        ++near;
        EXPECT_EQ(d.sprite, on.board().BoardColor->operator[](piece.ElementColor).Symbol) << "slot " << slot->Id;
        const auto [it, added] = glyphOf.emplace(static_cast<int>(piece.ElementColor), d.sprite);
        EXPECT_EQ(it->second, d.sprite);
        glyphs.insert(d.sprite);
      }
      EXPECT_EQ(near, 2) << "slot " << slot->Id;
    }
    EXPECT_EQ(glyphs.size(), glyphOf.size()) << "two colours share a glyph";
  };
  expectGlyphsOnPieces(b);
  ChainScript& chain = *b.board().LrChain;
  // Remembered to prove that the step changes the piece in this slot; otherwise the second glyph
  // check could pass on an unmoved board.
  const TetraScript* moved = chain.Slots.front()->Tetra;
  chain.FullMoveClockwise(MoveExecutor::DEFAULT_MOVE_SPEED, false);
  b.run().Frames(90);
  ASSERT_NE(chain.Slots.front()->Tetra, moved) << "the step moved no piece";
  expectGlyphsOnPieces(b);

  // The next start shows them from its first frame; switched off, none is drawn.
  b.run().rt().Scenes().LoadScene("EasyScene");
  b.run().Frames(2);
  b.Relayout();
  expectGlyphsOnPieces(b);
  b.Open();
  b.Tap("SymbolsMenuItem");
  EXPECT_EQ(prefs.GetInt("v1.0-symbols"), 0);
  EXPECT_TRUE(DrawnSymbols(b.scene()).empty());
}

TEST(BoardMenu, VisualEffectsOffSwitchesThePostProcessingOff) {
  MenuBoard b;
  const SceneObject& camera = *b.scene().Find("Main Camera");
  // Collects into a new FramePicture on each call, so no flag is carried over from an earlier
  // check.
  auto picture = [&] {
    FramePicture p;
    CollectPicture(b.scene(), MainCameraOf(b.scene()), PictureDefaults{}, WIDTH, HEIGHT, WIDTH, HEIGHT, &p);
    return p.postProcessing;
  };
  EXPECT_TRUE(picture());
  b.Open();
  b.Tap("VfxMenuItem");
  EXPECT_FALSE(camera.GetComponent<PostProcessLayer>()->Enabled());
  EXPECT_FALSE(picture());
  EXPECT_EQ(b.prefs().GetInt("v1.0-vfx"), 0);
  b.Tap("VfxMenuItem");
  EXPECT_TRUE(picture());
}

TEST(BoardMenu, MusicAndEffectsOffSilenceWhatTheyGovern) {
  MenuBoard b;
  AudioSource& music = *b.audio().BgmAudioSource;
  b.Open();
  ASSERT_TRUE(music.IsPlaying());
  b.Tap("BgmMenuItem");
  // The music stops only after a delay, so the wait runs a little past it.
  b.run().rt().RunFor(AudioScript::BGM_STOP_DELAY + 0.2);
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_EQ(b.prefs().GetInt("v1.0-bgm"), 0);

  b.Tap("SfxMenuItem");
  EXPECT_EQ(b.prefs().GetInt("v1.0-sfx"), 0);
  AudioSource& undo = *b.audio().SourceOf(SfxType::Undo);
  // With effects off this call must start nothing. The same call after the second tap plays, which
  // shows that the source itself works.
  b.audio().PlaySfx(SfxType::Undo);
  EXPECT_FALSE(undo.IsPlaying());
  EXPECT_EQ(b.audio().SfxAudioSource->Volume(), 0.0f);
  b.Tap("SfxMenuItem");
  b.audio().PlaySfx(SfxType::Undo);
  EXPECT_TRUE(undo.IsPlaying());
}

TEST(BoardMenu, TheSolveCommandSolvesWithoutSaving) {
  // The solved board's colours moved one slot on: an arrangement play could leave.
  std::string stored;
  {
    // A first board supplies the solved colours. The inner scope ends it, and resets GameSettings,
    // before the board under test starts.
    MenuBoard probe;
    std::vector<int> colors(probe.board().Slots.size());
    for (const SlotScript* slot : probe.board().Slots)
      colors[static_cast<size_t>(slot->Id)] = static_cast<int>(slot->DefaultColor);
    // Turns 0, 0, 1, 2 into 0, 1, 2, 0, for example, joined below as 0-1-2-0: the number of slots
    // of each colour stays the same.
    std::rotate(colors.begin(), colors.begin() + 1, colors.end());
    for (size_t i = 0; i < colors.size(); ++i) stored += (i ? "-" : "") + std::to_string(colors[i]);
  }
  auto store = MakeMemoryPreferenceStore();
  store->SetString("v1.0Easy", stored);
  PreferenceStore& prefs = *store;
  MenuBoard b("EasyScene", true, std::move(store));
  ASSERT_FALSE(b.board().IsSolved());
  ASSERT_EQ(b.board().ArrangementText(), stored);
  b.Open();
  b.Tap("SolveButton");
  EXPECT_TRUE(b.board().IsSolved());
  // Leaves time for a late save to happen before the store is read.
  b.run().Frames(60);
  EXPECT_EQ(prefs.GetString("v1.0Easy"), stored);
  b.run().rt().Scenes().LoadScene("EasyScene");
  b.run().Frames(2);
  EXPECT_EQ(b.board().ArrangementText(), stored);
  EXPECT_FALSE(b.board().IsSolved());
}

// A store as a returning player keeps it: progress on both boards, a record.
std::unique_ptr<PreferenceStore> Progress() {
  auto prefs = MakeMemoryPreferenceStore();
  prefs->SetInt("v1.0", 1);
  prefs->SetInt(BoardScript::TUTORIAL_KEY, 1);
  // The tests that use this store start EasyScene, so the text only has to be present and need not
  // be a real arrangement.
  prefs->SetString("v1.0Hard", "not looked at");
  prefs->SetString("Hard-PB-Key-V1.0", "00:01:02");
  return prefs;
}

TEST(BoardMenu, OnePressOnResetOnlyArmsIt) {
  auto store = Progress();
  PreferenceStore& prefs = *store;
  MenuBoard b("EasyScene", true, std::move(store));
  // Taken after the board has started, so entries written at start-up do not count as a change.
  const std::vector<PrefEntry> before = prefs.Entries();
  b.Open();
  const UiText& label = *b.reset().Text;
  EXPECT_EQ(label.text, "Erase all progress");
  b.Tap("ResetButton");
  EXPECT_TRUE(b.reset().Armed());
  EXPECT_EQ(label.text, "Tap again to erase everything");
  b.run().Frames(10);
  EXPECT_EQ(prefs.Entries().size(), before.size());
  EXPECT_EQ(prefs.GetString("Hard-PB-Key-V1.0"), "00:01:02");
  EXPECT_EQ(b.board().GetState(), BoardScript::State::Regular);
}

TEST(BoardMenu, ASecondPressWithinThreeSecondsErasesEverythingAndStartsOver) {
  auto store = Progress();
  PreferenceStore& prefs = *store;
  MenuBoard b("EasyScene", true, std::move(store));
  b.Open();
  b.Tap("ResetButton");
  // Just inside the time limit; the disarm test waits just past it, so the two bracket
  // ARM_SECONDS.
  b.run().rt().RunFor(ArmedButtonScript::ARM_SECONDS - 0.2);
  b.Tap("ResetButton");
  b.run().Frames(2);
  for (const char* key : {"v1.0-tutorial", "v1.0Hard", "Hard-PB-Key-V1.0"}) EXPECT_FALSE(prefs.HasKey(key)) << key;
  // The scene came back as on a first run: the tutorial, the panel closed.
  EXPECT_EQ(b.run().rt().Scenes().ActiveSceneName(), "EasyScene");
  EXPECT_EQ(b.board().GetState(), BoardScript::State::Tutorial);
  EXPECT_TRUE(b.board().IsSolved());
  EXPECT_EQ(b.menu().TargetAlpha(), 0.0f);
  // The default of -1 tells a missing key from a stored one: after the erasure the switch has been
  // written again, as on.
  EXPECT_EQ(prefs.GetInt("v1.0-bgm", -1), 1);
}

TEST(BoardMenu, ResetDisarmsAfterThreeSecondsOrAPressElsewhere) {
  struct Case {
    const char* name;
    std::function<void(MenuBoard&)> between;
  };
  const std::vector<Case> cases = {
      {"three seconds", [](MenuBoard& b) { b.run().rt().RunFor(ArmedButtonScript::ARM_SECONDS + 0.05); }},
      {"a row", [](MenuBoard& b) { b.Tap("TimerMenuItem"); }},
      {"the solve command", [](MenuBoard& b) { b.Tap("SolveButton"); }},
      {"the panel's card", [](MenuBoard& b) { b.Tap("Title"); }},
      {"the cover above the card", [](MenuBoard& b) { b.TapAt({WIDTH / 2, HEIGHT - 100}); }},
      {"closing and opening", [](MenuBoard& b) {
         b.Tap("CloseButton");
         b.Open();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new board and store for each case, so that nothing pressed or erased in one affects the
    // next.
    MenuBoard b("EasyScene", true, Progress());
    b.Open();
    b.Tap("ResetButton");
    ASSERT_TRUE(b.reset().Armed());
    c.between(b);
    EXPECT_FALSE(b.reset().Armed());
    EXPECT_EQ(b.reset().Text->text, "Erase all progress");
    // The next press arms it again and erases nothing.
    b.Tap("ResetButton");
    b.run().Frames(2);
    // Had the button stayed armed, this press would have counted as the second one and the record
    // would be gone.
    EXPECT_TRUE(b.reset().Armed());
    EXPECT_TRUE(b.prefs().HasKey("Hard-PB-Key-V1.0"));
  }
}

}  // namespace
}  // namespace zorvane::testing
