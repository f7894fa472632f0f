// Hold-to-shuffle on a real board: what a short press, a long hold and a
// release around the full charge do; the moves the shuffle makes (chains,
// steps, directions, pace); the gauge; and the chains the scenes author.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "features/hold_fill_script.h"
#include "features/shuffle_script.h"
#include "platform/core/audio_source.h"
#include "platform/core/camera.h"
#include "platform/core/ui.h"
#include "presentation/audio_script.h"
#include "presentation/board_shake_script.h"
#include "presentation/reference_menu_script.h"
#include "presentation/ui_script.h"
#include "tests/board/board_fixture.h"
#include "tests/support/ui_taps.h"

namespace zorvane::testing {
namespace {

constexpr double FRAME = 1.0 / 60;
constexpr double EPS = 1e-9;

struct Raised {
  std::string name;
  double time;
};

// One step of the shuffle, as a chain made it.
struct Step {
  ChainScript* chain;
  int sign;  // +1 clockwise, -1 counter-clockwise, 0 when the ring is too short to tell
  double time;
  int move;  // moves the shuffle had finished before this one
  float moveTime;
};

struct ShuffleMove {
  ChainScript* chain = nullptr;
  std::vector<Step> steps;
};

// A board in regular play with its fan out, the shuffle button under the
// test's finger, and a record of the shuffle's events and of every step.
class ShuffleRun {
 public:
  explicit ShuffleRun(const char* scene = "EasyScene") {
    prefs_->SetInt(BoardScript::TUTORIAL_KEY, 1);
    run_ = std::make_unique<BoardRun>(scene, prefs_.get());
    shuffle_ = dynamic_cast<ShuffleScript*>(board().ShuffleScript);
    gauge_ = dynamic_cast<HoldFillScript*>(board().HoldFillScript);
    chrome_ = dynamic_cast<UiScript*>(board().UiScript);
    if (!shuffle_ || !gauge_ || !chrome_) throw std::runtime_error("the board scene has no shuffle or gauge");
    // As a player does: the start overlay away, then the fan out.
    const Display& display = rt().GetDisplay();
    UiTaps taps(*rt().Scenes().ActiveScene(), display.Width(), display.Height());
    taps.Tap("StartButton");
    taps.Tap("ReferenceButton");
    run_->Frames(60);
    shuffle_->OnShuffleStarted.Subscribe([this] { raised_.push_back({"Started", Now()}); });
    shuffle_->OnShuffleFinished.Subscribe([this] { raised_.push_back({"Finished", Now()}); });
    shuffle_->OnShuffleCompleted.Subscribe([this] { raised_.push_back({"Completed", Now()}); });
    for (ChainScript* chain : board().Chains) chain->OnStepMade.Subscribe([this, chain] { Stepped(chain); });
    Snapshot();
  }
  ~ShuffleRun() { GameSettings::ResetForTests(); }

  BoardScript& board() { return run_->board(); }
  ShuffleScript& shuffle() { return *shuffle_; }
  HoldFillScript& gauge() { return *gauge_; }
  UiScript& chrome() { return *chrome_; }
  Runtime& rt() { return run_->rt(); }
  PreferenceStore& prefs() { return *prefs_; }
  double Now() { return rt().Now(); }

  // The finger on the shuffle button and off it again, between two frames.
  void Press() {
    pressTime_ = Now();
    chrome_->ShuffleEventTrigger->Fire(UiEventType::PointerDown, {});
  }
  void Release() {
    releaseTime_ = Now();
    chrome_->ShuffleEventTrigger->Fire(UiEventType::PointerUp, {});
  }
  // Runs frames until the game time reaches `at`.
  void RunTo(double at) {
    while (Now() < at - EPS) rt().RunFrame();
  }
  void RunToPress(double seconds) { RunTo(pressTime_ + seconds); }
  void Frames(int n) { run_->Frames(n); }
  // Until the shuffle is idle again (or a minute has passed).
  void RunToIdle() {
    const double limit = Now() + 60;
    while (shuffle_->GetPhase() != ShuffleScript::Phase::Idle && Now() < limit) rt().RunFrame();
  }

  double PressTime() const { return pressTime_; }
  double ReleaseTime() const { return releaseTime_; }
  const std::vector<Raised>& Events() const { return raised_; }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> out;
    for (const Raised& r : raised_) out.push_back(r.name);
    return out;
  }
  const Raised* Event(const std::string& name) const {
    for (const Raised& r : raised_)
      if (r.name == name) return &r;
    return nullptr;
  }
  const std::vector<Step>& Steps() const { return steps_; }
  std::vector<ShuffleMove> Moves() const {
    std::vector<ShuffleMove> out;
    for (const Step& s : steps_) {
      if (static_cast<size_t>(s.move) >= out.size()) out.resize(static_cast<size_t>(s.move) + 1);
      ShuffleMove& m = out[static_cast<size_t>(s.move)];
      m.chain = s.chain;
      m.steps.push_back(s);
    }
    return out;
  }
  // The game times of the haptic requests of one kind.
  std::vector<double> Haptics(HapticKind kind) {
    std::vector<double> out;
    for (const RecordingHaptics::Entry& e : run_->platform().Haptic().Entries())
      if (e.kind == kind) out.push_back(e.time);
    return out;
  }
  bool ChargePlaying() {
    const auto* audio = dynamic_cast<const AudioScript*>(board().AudioScript);
    const AudioSource* source = audio ? audio->SourceOf(SfxType::ShuffleCharge) : nullptr;
    return source && source->IsPlaying();
  }
  std::vector<int> Colors() {
    std::vector<int> out;
    for (SlotScript* slot : board().Slots) out.push_back(static_cast<int>(slot->Tetra->ElementColor));
    return out;
  }

 private:
  void Snapshot() {
    for (ChainScript* chain : board().Chains) {
      std::vector<const TetraScript*>& pieces = rings_[chain];
      pieces.clear();
      for (const SlotScript* slot : chain->Slots) pieces.push_back(slot->Tetra);
    }
  }
  // A clockwise step hands every slot its predecessor's piece.
  void Stepped(ChainScript* chain) {
    const std::vector<const TetraScript*>& before = rings_[chain];
    int sign = 0;
    if (chain->Slots.size() >= 3) {
      if (chain->Slots[1]->Tetra == before[0]) sign = 1;
      if (chain->Slots[0]->Tetra == before[1]) sign = -1;
    }
    steps_.push_back({chain, sign, Now(), shuffle_->MovesMade(), shuffle_->MoveTime()});
    Snapshot();
  }

  std::unique_ptr<PreferenceStore> prefs_ = MakeMemoryPreferenceStore();
  std::unique_ptr<BoardRun> run_;
  ShuffleScript* shuffle_ = nullptr;
  HoldFillScript* gauge_ = nullptr;
  UiScript* chrome_ = nullptr;
  std::vector<Raised> raised_;
  std::vector<Step> steps_;
  std::map<const ChainScript*, std::vector<const TetraScript*>> rings_;
  double pressTime_ = 0, releaseTime_ = 0;
};

// The charging ticks of a hold that lasts: the times of those before the
// full second, and of the one that completes the charge.
struct Ticks {
  std::vector<double> charging;  // seconds after the press
  double full = 0;
};

Ticks TicksOfAHold() {
  ShuffleRun r;
  r.Press();
  r.RunToPress(1.5);
  Ticks t;
  for (double time : r.Haptics(HapticKind::Selection)) t.charging.push_back(time - r.PressTime());
  const std::vector<double> full = r.Haptics(HapticKind::Heavy);
  if (full.size() == 1) t.full = full[0] - r.PressTime();
  return t;
}

TEST(Shuffle, ChargingTicksComeFasterUntilTheFullSecondAndTheLastOneIsHeavier) {
  const Ticks t = TicksOfAHold();
  ASSERT_GE(t.charging.size(), 5u);
  EXPECT_NEAR(t.charging.front(), 0.1, FRAME + EPS);
  for (size_t i = 1; i < t.charging.size(); ++i) {
    EXPECT_LT(t.charging[i - 1], t.charging[i]);
    EXPECT_LT(t.charging[i], 1.0);
    // A tenth shorter each time, down to 0.02 s; a wait ends at the first frame at or after its end.
    const double wanted = std::max(0.1 * std::pow(0.9, static_cast<double>(i)), 0.02);
    EXPECT_GE(t.charging[i] - t.charging[i - 1], wanted - EPS) << "tick " << i;
    EXPECT_LT(t.charging[i] - t.charging[i - 1], wanted + FRAME + EPS) << "tick " << i;
  }
  EXPECT_GE(t.full, 1.0 - EPS);
  EXPECT_LT(t.full, 1.0 + 0.1);
}

TEST(Shuffle, APressLetGoAfterHalfASecondEndsAtTheNextTickWithNoMoveAndTheChargeSilenced) {
  const Ticks ticks = TicksOfAHold();
  ShuffleRun r;
  // A move to keep: the history holds it.
  ChainScript& chain = *r.board().Chains.front();
  chain.FullMoveClockwise(MoveExecutor::DEFAULT_MOVE_SPEED, false);
  r.board().MoveMade(Move{&chain, 1});
  r.Frames(60);
  const std::vector<int> before = r.Colors();
  const std::size_t stepsBefore = r.Steps().size();

  r.Press();
  EXPECT_TRUE(r.ChargePlaying());
  EXPECT_EQ(r.shuffle().GetPhase(), ShuffleScript::Phase::Charging);
  r.RunToPress(0.5);
  r.Release();
  // Until the first tick after the release the charge goes on.
  const auto next = std::find_if(ticks.charging.begin(), ticks.charging.end(),
                                 [&](double t) { return t > r.ReleaseTime() - r.PressTime() + EPS; });
  ASSERT_NE(next, ticks.charging.end());
  r.RunToPress(*next - FRAME);
  EXPECT_EQ(r.shuffle().GetPhase(), ShuffleScript::Phase::Charging);
  EXPECT_TRUE(r.ChargePlaying());
  r.RunToPress(1.5);

  EXPECT_EQ(r.EventNames(), std::vector<std::string>{"Finished"});
  ASSERT_NE(r.Event("Finished"), nullptr);
  EXPECT_NEAR(r.Event("Finished")->time - r.PressTime(), *next, EPS);
  EXPECT_FALSE(r.ChargePlaying());
  EXPECT_EQ(r.shuffle().GetPhase(), ShuffleScript::Phase::Idle);
  EXPECT_EQ(r.shuffle().MovesMade(), 0);
  EXPECT_EQ(r.Steps().size(), stepsBefore);
  EXPECT_EQ(r.Colors(), before);
  EXPECT_TRUE(r.board().GetUndoManager()->CanUndo());
  EXPECT_TRUE(r.Haptics(HapticKind::Heavy).empty());
  EXPECT_TRUE(EffectiveGroup(r.chrome().ShuffleButton->Owner()).interactable);
}

TEST(Shuffle, AThreeSecondHoldShufflesFromTheFullSecondWhileHeldAndEndsAfterTheFiftiethMove) {
  ShuffleRun r;
  ChainScript& chain = *r.board().Chains.front();
  chain.FullMoveClockwise(MoveExecutor::DEFAULT_MOVE_SPEED, false);
  r.board().MoveMade(Move{&chain, 1});
  r.Frames(60);
  std::vector<int> colors = r.Colors();

  r.Press();
  r.RunToPress(1.0 - 1.5 * FRAME);
  EXPECT_EQ(r.Event("Started"), nullptr);
  r.RunToPress(1.2);
  ASSERT_NE(r.Event("Started"), nullptr);
  EXPECT_GE(r.Event("Started")->time - r.PressTime(), 1.0 - EPS);
  EXPECT_EQ(r.shuffle().GetPhase(), ShuffleScript::Phase::Shuffling);
  // Input is off and the history is gone while the moves run.
  EXPECT_FALSE(r.board().GetUndoManager()->CanUndo());
  EXPECT_FALSE(EffectiveGroup(r.chrome().ShuffleButton->Owner()).interactable);

  r.RunToPress(3.0);
  const int movesWhileHeld = r.shuffle().MovesMade();
  EXPECT_GT(movesWhileHeld, 0);
  ASSERT_LT(movesWhileHeld, ShuffleScript::MOVES_AFTER_RELEASE);
  r.Release();
  r.RunToIdle();

  EXPECT_EQ(r.EventNames(), (std::vector<std::string>{"Started", "Finished", "Completed"}));
  EXPECT_EQ(r.Event("Finished")->time, r.Event("Completed")->time);
  EXPECT_EQ(r.shuffle().MovesMade(), ShuffleScript::MOVES_AFTER_RELEASE);
  EXPECT_EQ(r.Moves().size(), static_cast<size_t>(ShuffleScript::MOVES_AFTER_RELEASE));
  // The last move ends a frame after its last step.
  EXPECT_NEAR(r.Event("Finished")->time - r.Steps().back().time, FRAME, 1e-6);
  // Every piece is still there, the board is scrambled, saved and open to input again.
  std::vector<int> after = r.Colors();
  EXPECT_NE(after, colors);
  std::sort(colors.begin(), colors.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, colors);
  EXPECT_FALSE(r.board().IsSolved());
  EXPECT_EQ(r.prefs().GetString(r.board().SaveKey(), ""), r.board().ArrangementText());
  EXPECT_FALSE(r.board().GetUndoManager()->CanUndo());
  EXPECT_TRUE(EffectiveGroup(r.chrome().ShuffleButton->Owner()).interactable);
}

TEST(Shuffle, AHoldPastTheFiftiethMoveEndsAfterTheMoveUnderWayAtRelease) {
  ShuffleRun r;
  r.Press();
  r.RunToPress(8.0);
  const int atRelease = r.shuffle().MovesMade();
  ASSERT_GE(atRelease, ShuffleScript::MOVES_AFTER_RELEASE);
  r.Release();
  r.RunToIdle();
  EXPECT_EQ(r.shuffle().MovesMade(), atRelease + 1);
  EXPECT_EQ(r.EventNames(), (std::vector<std::string>{"Started", "Finished", "Completed"}));
}

// The board's own surface still takes drags while the moves run: the pieces
// survive the two moving the same rows at once, and the shuffle still ends
// and stores what the board shows.
TEST(Shuffle, ADragOnTheBoardDuringTheMovesLosesNoPieceAndTheShuffleStillSaves) {
  ShuffleRun r;
  std::vector<int> colors = r.Colors();
  std::sort(colors.begin(), colors.end());
  Scene& scene = *r.rt().Scenes().ActiveScene();
  const Camera& camera = *scene.Find("Main Camera")->GetComponent<Camera>();
  const Display& display = r.rt().GetDisplay();
  auto screenOf = [&](const SlotScript* slot) {
    return glm::vec2(camera.WorldToScreenPoint(slot->GetPosition(), display.Width(), display.Height()));
  };
  UiEventSystem ui;
  ui.LayoutCanvases(scene, display.Width(), display.Height());
  int dragged = 0;
  for (ChainScript* chain : r.board().Chains) chain->OnMoveMade.Subscribe([&dragged](const Move&) { ++dragged; });
  r.Press();
  r.RunToPress(1.5);
  r.Release();
  // Back and forth along every row in turn, for as long as the moves go on.
  for (int round = 0; r.shuffle().GetPhase() == ShuffleScript::Phase::Shuffling && round < 40; ++round) {
    const ChainScript& row = *r.board().Chains[static_cast<size_t>(round) % r.board().Chains.size()];
    if (row.Slots.size() < 3) continue;
    const glm::vec2 from = screenOf(row.Slots.front()), to = screenOf(row.Slots.back());
    ui.PointerDown(scene, from, display.Width(), display.Height());
    for (int i = 1; i <= 6; ++i) {
      r.Frames(1);
      ui.PointerMove(scene, glm::mix(from, to, static_cast<float>(i) / 6), display.Width(), display.Height());
    }
    ui.PointerUp(scene, to, display.Width(), display.Height());
    r.Frames(1);
    std::vector<int> now = r.Colors();
    std::sort(now.begin(), now.end());
    ASSERT_EQ(now, colors) << "round " << round;
    std::set<const TetraScript*> pieces;
    for (const SlotScript* slot : r.board().Slots) ASSERT_TRUE(pieces.insert(slot->Tetra).second);
  }
  EXPECT_GT(dragged, 0) << "no drag made a step";
  r.RunToIdle();
  EXPECT_EQ(r.EventNames(), (std::vector<std::string>{"Started", "Finished", "Completed"}));
  EXPECT_EQ(r.shuffle().MovesMade(), ShuffleScript::MOVES_AFTER_RELEASE);
  r.Frames(60);
  EXPECT_EQ(r.prefs().GetString(r.board().SaveKey(), ""), r.board().ArrangementText());
}

// Let go just before the last tick under a second, just after it, or just
// before the tick that completes the charge: the tick judges how long the
// hold had lasted, not whether the button is still down.
TEST(Shuffle, AReleaseAfterTheLastTickBeforeTheFullSecondStillShufflesFiftyMoves) {
  const Ticks ticks = TicksOfAHold();
  ASSERT_FALSE(ticks.charging.empty());
  const double last = ticks.charging.back();
  ASSERT_GT(ticks.full - last, 1.5 * FRAME) << "no frame between the two ticks";
  struct Case {
    const char* what;
    double releaseAfter;  // seconds after the press
    bool shuffles;
  };
  const Case cases[] = {
      {"a frame before the last tick under a second", last - FRAME, false},
      {"right after the last tick under a second", last, true},
      {"a frame before the full tick", ticks.full - FRAME, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShuffleRun r;
    r.Press();
    r.RunToPress(c.releaseAfter);
    r.Release();
    r.RunToPress(1.5);
    r.RunToIdle();
    if (c.shuffles) {
      EXPECT_EQ(r.EventNames(), (std::vector<std::string>{"Started", "Finished", "Completed"}));
      EXPECT_NEAR(r.Event("Started")->time - r.PressTime(), ticks.full, EPS);
      EXPECT_EQ(r.shuffle().MovesMade(), ShuffleScript::MOVES_AFTER_RELEASE);
    } else {
      EXPECT_EQ(r.EventNames(), std::vector<std::string>{"Finished"});
      EXPECT_NEAR(r.Event("Finished")->time - r.PressTime(), last, EPS);
      EXPECT_EQ(r.shuffle().MovesMade(), 0);
    }
  }
}

TEST(Shuffle, MovesBeginOnTheFirstChainNeverRepeatAChainAndSpeedUpToTheirFloor) {
  for (const char* scene : {"EasyScene", "HardScene"}) {
    SCOPED_TRACE(scene);
    ShuffleRun r(scene);
    r.Press();
    r.RunToPress(3.0);
    r.Release();
    r.RunToIdle();
    const std::vector<ShuffleMove> moves = r.Moves();
    ASSERT_EQ(moves.size(), static_cast<size_t>(ShuffleScript::MOVES_AFTER_RELEASE));
    EXPECT_EQ(moves.front().chain, r.shuffle().AllChains.front());
    std::set<int> counts;
    for (size_t i = 0; i < moves.size(); ++i) {
      SCOPED_TRACE("move " + std::to_string(i + 1));
      const ShuffleMove& m = moves[i];
      ASSERT_GE(m.steps.size(), 1u);
      EXPECT_LE(m.steps.size(), 3u);
      if (i > 0) {
        EXPECT_NE(m.chain, moves[i - 1].chain);
      }
      for (const Step& s : m.steps) {
        EXPECT_EQ(s.chain, m.chain);
        EXPECT_EQ(s.sign, m.steps.front().sign);
      }
      if (m.steps.front().sign != 0) counts.insert(m.steps.front().sign * static_cast<int>(m.steps.size()));
      // Seconds per step: 0.15, then a tenth less each move, and 0.01 from the 27th on.
      const float time = m.steps.front().moveTime;
      if (i == 0) {
        EXPECT_FLOAT_EQ(time, 0.15f);
      }
      if (i == 1) {
        EXPECT_FLOAT_EQ(time, 0.135f);
      }
      if (i < 26) {
        EXPECT_GT(time, 0.01f);
      }
      if (i >= 26) {
        EXPECT_FLOAT_EQ(time, 0.01f);
      }
      if (i > 0) {
        EXPECT_LE(time, moves[i - 1].steps.front().moveTime);
      }
      // And the steps keep that pace, to the frame.
      for (size_t k = 1; k < m.steps.size(); ++k) {
        const double gap = m.steps[k].time - m.steps[k - 1].time;
        EXPECT_GE(gap, std::max(static_cast<double>(time), FRAME) - FRAME - EPS);
        EXPECT_LE(gap, std::max(static_cast<double>(time), FRAME) + FRAME + EPS);
      }
    }
    // Both ways, and each of one to three steps, turn up in fifty moves.
    EXPECT_TRUE(counts.count(-1) || counts.count(-2) || counts.count(-3));
    EXPECT_TRUE(counts.count(1) || counts.count(2) || counts.count(3));
    for (int steps : {1, 2, 3}) EXPECT_TRUE(counts.count(steps) || counts.count(-steps)) << steps << " steps";
  }
}

TEST(Shuffle, APressAgainWhileChargingStartsTheHoldOverInsteadOfASecondShuffle) {
  ShuffleRun r;
  r.Press();
  r.Frames(2);
  r.Release();
  r.Frames(2);  // before the first tick
  r.Press();
  EXPECT_EQ(r.gauge().Filling(), true);
  r.RunToPress(3.0);
  r.Release();
  r.RunToIdle();
  EXPECT_EQ(r.EventNames(), (std::vector<std::string>{"Started", "Finished", "Completed"}));
  // The charge counts from the second press.
  EXPECT_GE(r.Event("Started")->time - r.PressTime(), 1.0 - EPS);
  EXPECT_EQ(r.Haptics(HapticKind::Heavy).size(), 1u);
  EXPECT_EQ(r.Moves().size(), static_cast<size_t>(ShuffleScript::MOVES_AFTER_RELEASE));
}

TEST(Shuffle, TheHoldJoltsTheBoardAndItSettlesAgain) {
  ShuffleRun r;
  auto& shake = *dynamic_cast<BoardShakeScript*>(r.board().BoardShakeScript);
  r.Press();
  EXPECT_EQ(shake.ShakeIntensity(), ShuffleScript::JOLT_INTENSITY);
  EXPECT_EQ(shake.TargetShakeIntensity(), 0);
  EXPECT_EQ(shake.LerpSpeed(), ShuffleScript::SETTLE_RATE);
  r.Frames(30);
  EXPECT_LT(shake.ShakeIntensity(), 0.1f);
  r.Release();
  EXPECT_EQ(shake.TargetShakeIntensity(), 0);
  EXPECT_EQ(shake.LerpSpeed(), ShuffleScript::SETTLE_RATE);
}

TEST(ShuffleGauge, FillsOverASecondKeepsItsFillWhenLetGoAndFadesOut) {
  ShuffleRun r;
  UiImage& image = *r.gauge().Image;
  UiGroup& group = *r.gauge().CanvasGroup;
  EXPECT_EQ(group.alpha, 0) << "hidden at rest";
  // A release with no hold (the press went to a folded button) changes nothing.
  r.shuffle().StopShuffle();
  r.Frames(1);
  EXPECT_EQ(image.fillAmount, 0);
  EXPECT_EQ(group.alpha, 0);

  r.Press();
  EXPECT_EQ(image.fillAmount, 0);
  EXPECT_EQ(group.alpha, 1);
  r.RunToPress(0.25);
  EXPECT_NEAR(image.fillAmount, 0.25f, 1e-4);
  r.RunToPress(0.5);
  EXPECT_NEAR(image.fillAmount, 0.5f, 1e-4);
  EXPECT_EQ(group.alpha, 1);
  r.Release();
  const float kept = image.fillAmount;
  EXPECT_NEAR(kept, 0.5f, 1e-4);
  float alpha = group.alpha;
  for (int i = 0; i < 60; ++i) {
    r.Frames(1);
    EXPECT_EQ(image.fillAmount, kept);
    EXPECT_LT(group.alpha, alpha);
    alpha = group.alpha;
  }
  EXPECT_LT(alpha, 0.01f);
  r.Frames(120);
  EXPECT_EQ(group.alpha, 0);
  EXPECT_EQ(image.fillAmount, kept);

  // A longer hold is full from one second on and stays full.
  r.Press();
  r.RunToPress(1.0);
  EXPECT_FLOAT_EQ(image.fillAmount, 1);
  r.RunToPress(2.0);
  EXPECT_EQ(image.fillAmount, 1);
  r.Release();
  r.Frames(10);
  EXPECT_EQ(image.fillAmount, 1);
  EXPECT_LT(group.alpha, 1);
}

TEST(ShuffleChains, GetRandomIndexNeverGivesTheCurrentChainAndReachesEveryOther) {
  ShuffleRun r;
  const std::vector<ChainScript*> authored = r.shuffle().AllChains;
  for (const size_t n : {size_t{2}, size_t{3}, authored.size()}) {
    SCOPED_TRACE(n);
    r.shuffle().AllChains.assign(authored.begin(), authored.begin() + static_cast<std::ptrdiff_t>(n));
    for (int current = 0; current < static_cast<int>(n); ++current) {
      std::set<int> seen;
      for (int i = 0; i < 400; ++i) {
        const int next = r.shuffle().GetRandomIndex(current);
        ASSERT_GE(next, 0);
        ASSERT_LT(next, static_cast<int>(n));
        ASSERT_NE(next, current);
        seen.insert(next);
      }
      EXPECT_EQ(seen.size(), n - 1);
    }
  }
  // One chain or none: the only index there is, and no division by zero.
  r.shuffle().AllChains.assign(authored.begin(), authored.begin() + 1);
  EXPECT_EQ(r.shuffle().GetRandomIndex(0), 0);
  r.shuffle().AllChains.clear();
  EXPECT_EQ(r.shuffle().GetRandomIndex(0), 0);
  std::set<int> signs;
  for (int i = 0; i < 100; ++i) signs.insert(r.shuffle().GetRandomSign());
  EXPECT_EQ(signs, (std::set<int>{-1, 1}));
}

TEST(ShuffleChains, AShuffleWithNoChainsToMoveEndsLikeAnEarlyRelease) {
  ShuffleRun r;
  r.shuffle().AllChains.clear();
  const std::vector<int> before = r.Colors();
  r.Press();
  r.RunToPress(2.0);
  EXPECT_EQ(r.EventNames(), std::vector<std::string>{"Finished"});
  EXPECT_EQ(r.shuffle().GetPhase(), ShuffleScript::Phase::Idle);
  EXPECT_FALSE(r.ChargePlaying());
  EXPECT_EQ(r.Colors(), before);
}

// Every chain of the board once, the first a row through the middle whose
// every roll of one to three steps shows on the solved board.
TEST(ShuffleChains, TheScenesAuthorEveryChainWithAVisibleFirstMove) {
  for (const char* scene : {"EasyScene", "HardScene"}) {
    SCOPED_TRACE(scene);
    ShuffleRun r(scene);
    const std::vector<ChainScript*>& chains = r.shuffle().AllChains;
    std::vector<ChainScript*> all = r.board().Chains;
    std::vector<ChainScript*> authored = chains;
    std::sort(all.begin(), all.end());
    std::sort(authored.begin(), authored.end());
    EXPECT_EQ(authored, all);
    ASSERT_FALSE(chains.empty());
    ChainScript& first = *chains.front();
    EXPECT_EQ(&first, r.board().LrChain);
    EXPECT_EQ(first.ChainType, ChainType::LeftRight);
    std::vector<int> ring;
    for (const SlotScript* slot : first.Slots) ring.push_back(static_cast<int>(slot->DefaultColor));
    const int n = static_cast<int>(ring.size());
    ASSERT_GE(n, 5);
    for (int k = 1; k <= 3; ++k) {
      bool changes = false;
      for (int i = 0; i < n; ++i)
        changes = changes || ring[static_cast<size_t>(i)] != ring[static_cast<size_t>((i + k) % n)];
      EXPECT_TRUE(changes) << "a roll of " << k << " looks like no move";
    }
  }
}

}  // namespace
}  // namespace zorvane::testing
