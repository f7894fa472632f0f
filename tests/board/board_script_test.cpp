// The board controller: first run and tutorial state, stored arrangements and their damage, the solved test, moves and steps, Solve, hints.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "scenes/scene_assets.h"
#include "tests/board/board_fixture.h"

namespace zorvane::testing {
namespace {

constexpr const char* kVersionKey = "v1.0";
constexpr const char* kTutorialKey = "v1.0-tutorial";

struct SceneCase {
  const char* scene;
  const char* saveKey;
  const char* otherSaveKey;
};

const SceneCase kEasy{"EasyScene", "v1.0Easy", "v1.0Hard"};
const SceneCase kHard{"HardScene", "v1.0Hard", "v1.0Easy"};

std::string SceneName(const ::testing::TestParamInfo<SceneCase>& p) { return p.param.scene; }

std::string Join(const std::vector<int>& colors) {
  std::string out;
  for (size_t i = 0; i < colors.size(); ++i) out += (i ? "-" : "") + std::to_string(colors[i]);
  return out;
}

// The colour index of every slot's piece, by slot Id.
std::vector<int> ColorsById(const BoardScript& board) {
  std::vector<int> out(board.Slots.size(), -1);
  for (const SlotScript* s : board.Slots) out.at(static_cast<size_t>(s->Id)) = static_cast<int>(s->Tetra->ElementColor);
  return out;
}

std::vector<int> SolvedById(const BoardScript& board) {
  std::vector<int> out(board.Slots.size(), -1);
  for (const SlotScript* s : board.Slots) out.at(static_cast<size_t>(s->Id)) = static_cast<int>(s->DefaultColor);
  return out;
}

// The solved board's colours by slot Id, as a fresh start of the scene shows them.
std::vector<int> SolvedColors(const char* scene) {
  BoardRun probe(scene);
  return SolvedById(probe.board());
}

// The solved colours moved `shift` slots on by Id: the board's own pieces,
// rearranged, as play leaves them.
std::vector<int> Scrambled(const char* scene, size_t shift = 1) {
  std::vector<int> colors = SolvedColors(scene);
  std::rotate(colors.begin(), colors.begin() + static_cast<std::ptrdiff_t>(shift % colors.size()), colors.end());
  return colors;
}

// A store as a returning player leaves it: the tutorial done, plus `extra`.
std::unique_ptr<PreferenceStore> ReturningPlayer(const std::vector<std::pair<std::string, std::string>>& texts = {}) {
  auto prefs = MakeMemoryPreferenceStore();
  prefs->SetInt(kVersionKey, 1);
  prefs->SetInt(kTutorialKey, 1);
  for (const auto& [key, value] : texts) prefs->SetString(key, value);
  return prefs;
}

void Recolor(SlotScript& slot, ElementColor color, const BoardColorObject& palette) {
  slot.Tetra->SetColor(color, palette[color]);
}

BoardScript& ReloadScene(BoardRun& run, const char* scene) {
  run.rt().Scenes().LoadScene(scene);
  run.Frames(2);
  return *run.rt().Scenes().ActiveScene()->Find("Board")->GetComponent<BoardScript>();
}

class BoardStart : public ::testing::TestWithParam<SceneCase> {};

TEST_P(BoardStart, FirstRunShowsTheSolvedBoardInTheTutorialAndStoresOnlyTheVersionAndTheSettings) {
  const SceneCase& c = GetParam();
  auto prefs = MakeMemoryPreferenceStore();
  BoardRun run(c.scene, prefs.get());
  BoardScript& board = run.board();
  EXPECT_EQ(board.SaveKey(), c.saveKey);
  EXPECT_EQ(board.GetState(), BoardScript::State::Tutorial);
  EXPECT_TRUE(board.IsSolved());
  for (const SlotScript* s : board.Slots) {
    EXPECT_EQ(s->Tetra->ElementColor, s->DefaultColor) << s->Id;
    EXPECT_EQ(s->Tetra->TargetColor(), (*board.BoardColor)[s->DefaultColor].DefaultColor) << s->Id;
  }
  run.Frames(60);
  // The settings menu writes its switches back as it starts; no arrangement is stored.
  const std::vector<PrefEntry> want = {{kVersionKey, 1}, {"v1.0-bgm", 1},     {"v1.0-fps", 0},   {"v1.0-hint", 1},
                                       {"v1.0-sfx", 1},  {"v1.0-symbols", 0}, {"v1.0-timer", 0}, {"v1.0-vfx", 1}};
  const std::vector<PrefEntry> entries = prefs->Entries();
  ASSERT_EQ(entries.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(entries[i].key, want[i].key);
    EXPECT_EQ(entries[i].value, want[i].value) << want[i].key;
  }

  board.Save();
  EXPECT_EQ(prefs->GetString(c.saveKey), Join(SolvedById(board)));
  EXPECT_FALSE(prefs->HasKey(c.otherSaveKey));
}

TEST_P(BoardStart, AnExistingVersionMarkerIsLeftAlone) {
  auto prefs = MakeMemoryPreferenceStore();
  prefs->SetInt(kVersionKey, 7);
  BoardRun run(GetParam().scene, prefs.get());
  EXPECT_EQ(prefs->GetInt(kVersionKey), 7);
}

// Until the tutorial is done the board is always shown solved, but a
// stored arrangement survives for when it is.
TEST_P(BoardStart, TheTutorialShowsTheSolvedBoardOverAStoredArrangement) {
  const SceneCase& c = GetParam();
  const std::vector<int> scrambled = Scrambled(c.scene);
  auto prefs = MakeMemoryPreferenceStore();
  prefs->SetString(c.saveKey, Join(scrambled));
  BoardRun run(c.scene, prefs.get());
  EXPECT_EQ(run.board().GetState(), BoardScript::State::Tutorial);
  EXPECT_TRUE(run.board().IsSolved());
  run.Frames(30);
  EXPECT_EQ(prefs->GetString(c.saveKey), Join(scrambled));
}

TEST_P(BoardStart, TutorialDoneAndNothingStoredStartsSolvedInRegularPlay) {
  const SceneCase& c = GetParam();
  auto prefs = ReturningPlayer();
  BoardRun run(c.scene, prefs.get());
  EXPECT_EQ(run.board().GetState(), BoardScript::State::Regular);
  EXPECT_TRUE(run.board().IsSolved());
  EXPECT_FALSE(prefs->HasKey(c.saveKey));
}

// Each board has its own arrangement; the tutorial marker is shared.
TEST_P(BoardStart, OneBoardsArrangementDoesNotReachTheOther) {
  const SceneCase& c = GetParam();
  const SceneCase& other = std::string(c.scene) == kEasy.scene ? kHard : kEasy;
  const std::vector<int> scrambled = Scrambled(other.scene);
  auto prefs = ReturningPlayer({{other.saveKey, Join(scrambled)}});
  {
    BoardRun run(c.scene, prefs.get());
    EXPECT_EQ(run.board().GetState(), BoardScript::State::Regular);
    EXPECT_TRUE(run.board().IsSolved());
    run.board().Save();
  }
  EXPECT_EQ(prefs->GetString(other.saveKey), Join(scrambled));
  BoardRun run(other.scene, prefs.get());
  EXPECT_EQ(run.board().GetState(), BoardScript::State::Regular);
  EXPECT_EQ(ColorsById(run.board()), scrambled);
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardStart, ::testing::Values(kEasy, kHard), SceneName);

class BoardArrangement : public ::testing::TestWithParam<SceneCase> {};

// The stored numbers are the colour indices by slot Id.
TEST_P(BoardArrangement, AStoredTextLoadsIntoTheSlotsAndSavesBackUnchanged) {
  const SceneCase& c = GetParam();
  const std::vector<int> colors = Scrambled(c.scene, 5);
  const std::string text = Join(colors);
  auto prefs = ReturningPlayer({{c.saveKey, text}});

  ::testing::internal::CaptureStderr();
  BoardRun run(c.scene, prefs.get());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  BoardScript& board = run.board();
  EXPECT_EQ(ColorsById(board), colors);
  EXPECT_FALSE(board.IsSolved());
  run.Frames(10);
  prefs->DeleteKey(c.saveKey);
  board.DragFinishedCallback();  // the end of a touch saves
  EXPECT_EQ(prefs->GetString(c.saveKey), text);

  BoardScript& again = ReloadScene(run, c.scene);
  EXPECT_EQ(ColorsById(again), colors);
}

TEST_P(BoardArrangement, SaveWritesWhatThePiecesShowNow) {
  const SceneCase& c = GetParam();
  auto prefs = ReturningPlayer();
  BoardRun run(c.scene, prefs.get());
  BoardScript& board = run.board();
  board.Chains.front()->FullMoveClockwise(MoveExecutor::DEFAULT_MOVE_SPEED, false);
  Recolor(*board.Slots.back(), ElementColor::Color7, *board.BoardColor);
  board.Save();
  EXPECT_EQ(prefs->GetString(c.saveKey), Join(ColorsById(board)));
  EXPECT_NE(prefs->GetString(c.saveKey), Join(SolvedById(board)));
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardArrangement, ::testing::Values(kEasy, kHard), SceneName);

struct DamageCase {
  const char* name;
  // The stored text, made from the solved board's colours by slot Id.
  std::function<std::string(std::vector<int> solved)> text;
  const char* problem;  // what the log line says is wrong
  const char* shown = nullptr;  // how the log line quotes the text, where that is the point
};

std::string Repeat(const std::string& piece, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += (i ? "-" : "") + piece;
  return out;
}

DamageCase Fixed(const char* name, std::string text, const char* problem, const char* shown = nullptr) {
  return {name, [text](const std::vector<int>&) { return text; }, problem, shown};
}

const DamageCase kDamage[] = {
    Fixed("Letter", "1-x-2", "piece 2 ('x') is not a colour number"),
    Fixed("EmptyPiece", "1--2", "piece 2 ('') is empty"),
    Fixed("LeadingDash", "-1", "piece 1 ('') is empty"),
    Fixed("TrailingDash", "1-", "piece 2 ('') is empty"),
    Fixed("LeadingSpace", " 1", "piece 1 (' 1') is not a colour number"),
    Fixed("TrailingSpace", "1 ", "not a colour number"),
    Fixed("Plus", "+1", "not a colour number"),
    Fixed("Fraction", "1.5", "not a colour number"),
    Fixed("Hex", "0x1", "not a colour number"),
    Fixed("TooBigForInt", "99999999999", "far past any colour number"),
    Fixed("Empty", "", "it is empty"),
    Fixed("ColourSeven", "1-7-2", "for the board's"),
    Fixed("ColourHundred", "100", "for the board's"),
    // What a hand or another program leaves in the store: a newline, an
    // escape sequence, a NUL byte and bytes that are not UTF-8 reach the log
    // only escaped.
    Fixed("ControlBytes", std::string("0-1\n\x1b[2J\0\xff", 10), "not a colour number",
          R"('0-1\n\x1b[2J\x00\xff')"),
    // Every slot given, but not the board's pieces: such a board can never be solved.
    {"AllZeros", [](std::vector<int> s) { return Repeat("0", s.size()); }, " of colour 0 where the board has 4"},
    // Colour 5 is one the easy board lacks; the hard board has four of it.
    {"AllFives", [](std::vector<int> s) { return Repeat("5", s.size()); }, " pieces of colour "},
    {"AllSevens", [](std::vector<int> s) { return Repeat("7", s.size()); }, " of colour 7, which the board does not have"},
    {"OnePieceRecoloured",
     [](std::vector<int> s) {
       s[0] = s[0] == 1 ? 2 : 1;
       return Join(s);
     },
     "where the board has"},
    // The right pieces, but not one number per slot.
    Fixed("OneNumber", "1", "it has 1 piece for the board's"),
    {"OneShort", [](std::vector<int> s) { return Join({s.begin(), s.end() - 1}); }, " pieces for the board's"},
    {"OneOver", [](std::vector<int> s) { return Join(s) + "-0"; }, " pieces for the board's"},
    {"TwiceOver", [](std::vector<int> s) { return Join(s) + "-" + Join(s); }, " pieces for the board's"},
    // Numbers the game never writes, though they count the right pieces.
    {"LeadingZeros", [](std::vector<int> s) { return "0000000000000000000" + Join(s); }, "has a leading zero"},
    {"PaddedOne", [](std::vector<int> s) { return "00000000000000000001" + Repeat("-0", s.size() - 1); },
     "piece 1 ('00000000000000000001') has a leading zero"},
};

class BoardDamagedText : public ::testing::TestWithParam<std::tuple<SceneCase, DamageCase>> {};

// A text the board cannot show is passed over: the solved board appears,
// one log line says why, and the text stays as it was until the next save
// replaces it.
TEST_P(BoardDamagedText, ShowsTheSolvedBoardAndKeepsTheTextUntilTheNextSave) {
  const auto& [c, damage] = GetParam();
  const std::string text = damage.text(SolvedColors(c.scene));
  auto prefs = ReturningPlayer({{c.saveKey, text}});
  ::testing::internal::CaptureStderr();
  BoardRun run(c.scene, prefs.get());
  const std::string log = ::testing::internal::GetCapturedStderr();
  BoardScript& board = run.board();
  EXPECT_EQ(board.GetState(), BoardScript::State::Regular);
  EXPECT_TRUE(board.IsSolved());
  EXPECT_EQ(ColorsById(board), SolvedById(board));

  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_THAT(log, ::testing::StartsWith("zorvane: warning: board '"));
  EXPECT_THAT(log, ::testing::HasSubstr("the stored arrangement '"));
  EXPECT_THAT(log, ::testing::HasSubstr(damage.problem));
  EXPECT_THAT(log, ::testing::HasSubstr("showing the solved board"));
  if (damage.shown) {
    EXPECT_THAT(log, ::testing::HasSubstr(damage.shown));
  }
  for (const char byte : log.substr(0, log.size() - 1)) {
    const auto u = static_cast<unsigned char>(byte);
    EXPECT_TRUE(u >= 0x20 && u < 0x7F) << "byte " << static_cast<int>(u) << " in " << log;
  }

  run.Frames(30);
  EXPECT_EQ(prefs->GetString(c.saveKey), text);
  board.Save();
  EXPECT_EQ(prefs->GetString(c.saveKey), Join(SolvedById(board)));
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardDamagedText,
                         ::testing::Combine(::testing::Values(kEasy, kHard), ::testing::ValuesIn(kDamage)),
                         [](const auto& p) {
                           return std::string(std::get<0>(p.param).scene) + std::get<1>(p.param).name;
                         });

// The key holding a number rather than a text: the log says so, rather than
// calling it an empty text.
TEST(BoardDamagedStore, ANumberUnderTheSaveKeyShowsTheSolvedBoardUntilTheNextSave) {
  for (const SceneCase& c : {kEasy, kHard}) {
    SCOPED_TRACE(c.scene);
    auto prefs = ReturningPlayer();
    prefs->SetInt(c.saveKey, 3);
    ::testing::internal::CaptureStderr();
    BoardRun run(c.scene, prefs.get());
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_THAT(log, ::testing::HasSubstr("the store holds the integer 3 where the arrangement belongs"));
    EXPECT_THAT(log, ::testing::Not(::testing::HasSubstr("empty")));
    EXPECT_TRUE(run.board().IsSolved());
    run.Frames(10);
    EXPECT_EQ(prefs->GetInt(c.saveKey, -1), 3);
    run.board().Save();
    EXPECT_EQ(prefs->GetString(c.saveKey), Join(SolvedById(run.board())));
  }
}

// A board whose slot Ids do not follow its slot order: the text is by Id.
class ShuffledIdBoard {
 public:
  static constexpr int kIds[4] = {2, 0, 3, 1};
  // Solved, the board reads "0-1-2-2".
  static constexpr ElementColor kSolvedById[4] = {ElementColor::Color1, ElementColor::Color2, ElementColor::Color3,
                                                  ElementColor::Color3};

  explicit ShuffledIdBoard(PreferenceStore& prefs) {
    HeadlessOptions o;
    o.prefs = &prefs;
    platform_ = std::make_unique<HeadlessPlatform>(o);
    Runtime& rt = platform_->GetRuntime();
    rt.Scenes().Register("Four", [this](Scene& s) { Build(s); });
    rt.Scenes().LoadScene(0);
    rt.RunFrame();
    rt.RunFrame();
  }
  BoardScript& board() { return *board_; }

 private:
  void Build(Scene& s) {
    SceneAssets& assets = s.CreateObject("Assets").AddComponent<SceneAssets>();
    BoardColorObject& palette = assets.Add<BoardColorObject>(MakeBoardPalette());
    auto material = assets.AddShared(std::make_shared<const Material>());
    SceneObject& boardObject = s.CreateObject("Board");
    board_ = &boardObject.AddComponent<BoardScript>();
    board_->PuzzleKey = "Four";
    board_->BoardColor = &palette;
    for (int i = 0; i < 4; ++i) {
      SceneObject& so = s.CreateObject("Slot", &boardObject);
      so.SetLocalPosition({static_cast<float>(i), 0, 0});
      SceneObject& holder = s.CreateObject("PivotHolder", &so);
      SceneObject& pivot = s.CreateObject("PivotTransform", &holder);
      SceneObject& spin = s.CreateObject("SpinTransform", &pivot);
      SlotScript& slot = so.AddComponent<SlotScript>();
      slot.PivotHolder = &holder;
      slot.PivotTransform = &pivot;
      slot.SpinTransform = &spin;
      slot.Id = kIds[i];
      slot.DefaultColor = kSolvedById[kIds[i]];
      SceneObject& piece = s.CreateObject("Piece");
      SceneObject& scale = s.CreateObject("Scale", &piece);
      MeshRenderer& r = scale.AddComponent<MeshRenderer>("tetrahedron", material);
      slot.Tetra = &piece.AddComponent<TetraScript>(&scale, &r);
      board_->Slots.push_back(&slot);
    }
  }

  std::unique_ptr<HeadlessPlatform> platform_;
  BoardScript* board_ = nullptr;
};

TEST(BoardArrangementById, FourSlotsStoreAndLoadByIdNotByOrder) {
  struct Case {
    const char* stored;
    std::vector<int> byId;
    const char* saved;
  };
  const Case cases[] = {
      {"2-0-1-2", {2, 0, 1, 2}, "2-0-1-2"},
      {"0-1-2-2", {0, 1, 2, 2}, "0-1-2-2"},
      // Refused: the solved board, saved back over the text.
      {"2-2-1-0-0", {0, 1, 2, 2}, "0-1-2-2"},
      {"1-x-2", {0, 1, 2, 2}, "0-1-2-2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    auto prefs = ReturningPlayer({{"v1.0Four", c.stored}});
    ShuffledIdBoard four(*prefs);
    EXPECT_EQ(ColorsById(four.board()), c.byId);
    // Slot order is Ids 2, 0, 3, 1: the slot listed first holds entry 2.
    EXPECT_EQ(static_cast<int>(four.board().Slots[0]->Tetra->ElementColor), c.byId[2]);
    four.board().Save();
    EXPECT_EQ(prefs->GetString("v1.0Four"), c.saved);
  }
}

class BoardSolved : public ::testing::TestWithParam<SceneCase> {};

TEST_P(BoardSolved, OneDifferentSlotIsEnoughToBeUnsolved) {
  const SceneCase& c = GetParam();
  auto prefs = ReturningPlayer();
  BoardRun run(c.scene, prefs.get());
  BoardScript& board = run.board();
  const size_t n = board.Slots.size();
  for (size_t i : {size_t{0}, n / 2, n - 1}) {
    SCOPED_TRACE("slot " + std::to_string(i));
    SlotScript& s = *board.Slots[i];
    const ElementColor own = s.DefaultColor;
    const auto other = static_cast<ElementColor>((static_cast<int>(own) + 1) % ELEMENT_COLOR_COUNT);
    ASSERT_TRUE(board.IsSolved());
    Recolor(s, other, *board.BoardColor);
    EXPECT_FALSE(board.IsSolved());
    Recolor(s, own, *board.BoardColor);
    EXPECT_TRUE(board.IsSolved());
  }
}

// The pieces are handed on, so a step that scrambles reads as unsolved and
// the step back as solved again.
TEST_P(BoardSolved, AStepAndItsReverseLeaveAndRestoreTheSolvedBoard) {
  auto prefs = ReturningPlayer();
  BoardRun run(GetParam().scene, prefs.get());
  BoardScript& board = run.board();
  ChainScript& longest = *board.Chains[board.Chains.size() / 3 - 1];  // the bottom row
  longest.FullMoveClockwise(MoveExecutor::DEFAULT_MOVE_SPEED, false);
  EXPECT_FALSE(board.IsSolved());
  longest.FullMoveCounterClockwise(MoveExecutor::DEFAULT_MOVE_SPEED, false);
  EXPECT_TRUE(board.IsSolved());
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardSolved, ::testing::Values(kEasy, kHard), SceneName);

struct StateCase {
  const char* name;
  bool tutorialDone;
};

class BoardMoves : public ::testing::TestWithParam<StateCase> {};

// Only regular play keeps a history: the tutorial's own moves are not the
// player's to undo.
TEST_P(BoardMoves, AFinishedDragIsRecordedForUndoOnlyInRegularPlay) {
  const StateCase& c = GetParam();
  auto prefs = c.tutorialDone ? ReturningPlayer() : MakeMemoryPreferenceStore();
  BoardRun run("EasyScene", prefs.get());
  BoardScript& board = run.board();
  const Move move{board.Chains[1], 2};
  run.rt().GetDisplay().SetTargetFrameRate(15);
  board.MoveMade(move);
  EXPECT_EQ(run.rt().GetDisplay().TargetFrameRate(), GameSettings::MAX_FRAME_RATE);
  const std::list<Move>& history = board.GetUndoManager()->UndoMoves;
  if (c.tutorialDone) {
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history.back(), move);
    EXPECT_TRUE(board.GetUndoManager()->CanUndo());
  } else {
    EXPECT_TRUE(history.empty());
  }
}

enum class StepSource { Chain, Executor };

struct StepCase {
  const char* name;
  bool tutorialDone;
  StepSource source;
  int idleFrameRate;  // what the board settles at half a second after the step
};

class BoardSteps : public ::testing::TestWithParam<StepCase> {};

// Every step, however made, wakes the frame rate to the cap; regular play
// drops back to 30 after half a second without steps, the tutorial does not.
TEST_P(BoardSteps, AStepRaisesTheFrameRateAndRegularPlayIdlesDown) {
  const StepCase& c = GetParam();
  auto prefs = c.tutorialDone ? ReturningPlayer() : MakeMemoryPreferenceStore();
  BoardRun run("EasyScene", prefs.get());
  BoardScript& board = run.board();
  Display& display = run.rt().GetDisplay();
  run.Frames(60);
  EXPECT_FALSE(board.Owner().IsInvoking("LowerFrameRate"));
  display.SetTargetFrameRate(15);

  ChainScript& chain = *board.Chains[2];
  int steps = 0;
  chain.OnStepMade.Subscribe([&] { ++steps; });
  if (c.source == StepSource::Chain) {
    chain.FullMoveClockwise(MoveExecutor::DEFAULT_MOVE_SPEED, false);
  } else {
    board.Owner().StartSequence(board.GetMoveExecutor()->ExecuteMove({&chain, -1}, 0.05f, nullptr, false,
                                                                     MoveExecutor::DEFAULT_MOVE_SPEED, false));
    for (int i = 0; i < 30 && steps == 0; ++i) run.Frames(1);
  }
  ASSERT_EQ(steps, 1);
  EXPECT_EQ(display.TargetFrameRate(), GameSettings::MAX_FRAME_RATE);
  run.rt().RunFor(0.4);
  EXPECT_EQ(display.TargetFrameRate(), GameSettings::MAX_FRAME_RATE);
  EXPECT_TRUE(board.Owner().IsInvoking("LowerFrameRate"));
  run.rt().RunFor(0.2);
  EXPECT_EQ(display.TargetFrameRate(), c.idleFrameRate);
  EXPECT_FALSE(board.Owner().IsInvoking("LowerFrameRate"));
}

INSTANTIATE_TEST_SUITE_P(
    Board, BoardMoves, ::testing::Values(StateCase{"Tutorial", false}, StateCase{"Regular", true}),
    [](const auto& p) { return std::string(p.param.name); });

INSTANTIATE_TEST_SUITE_P(Board, BoardSteps,
                         ::testing::Values(StepCase{"RegularChain", true, StepSource::Chain, 30},
                                           StepCase{"RegularExecutor", true, StepSource::Executor, 30},
                                           StepCase{"TutorialChain", false, StepSource::Chain, 60},
                                           StepCase{"TutorialExecutor", false, StepSource::Executor, 60}),
                         [](const auto& p) { return std::string(p.param.name); });

class BoardSolve : public ::testing::TestWithParam<SceneCase> {};

// Solve shows the answer and forgets the history, but it is no save: the
// player's arrangement is back when the board is opened again.
TEST_P(BoardSolve, ResetsThePiecesAndTheHistoryButKeepsTheStoredText) {
  const SceneCase& c = GetParam();
  const std::vector<int> colors = Scrambled(c.scene, 3);
  const std::string text = Join(colors);
  auto prefs = ReturningPlayer({{c.saveKey, text}});
  BoardRun run(c.scene, prefs.get());
  BoardScript& board = run.board();
  ASSERT_FALSE(board.IsSolved());
  board.MoveMade({board.Chains.front(), 1});
  board.MoveMade({board.Chains.back(), -1});
  ASSERT_TRUE(board.GetUndoManager()->CanUndo());

  board.Solve();
  EXPECT_TRUE(board.IsSolved());
  EXPECT_EQ(ColorsById(board), SolvedById(board));
  EXPECT_FALSE(board.GetUndoManager()->CanUndo());
  EXPECT_FALSE(board.GetUndoManager()->CanRedo());
  run.Frames(60);
  EXPECT_EQ(prefs->GetString(c.saveKey), text);

  BoardScript& reopened = ReloadScene(run, c.scene);
  EXPECT_EQ(ColorsById(reopened), colors);
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardSolve, ::testing::Values(kEasy, kHard), SceneName);

TEST(BoardHints, HintsOffKeepEveryChainsHintHiddenWhileDragging) {
  auto prefs = ReturningPlayer();
  BoardRun run("HardScene", prefs.get());
  BoardScript& board = run.board();
  board.HintChanged(false);
  for (ChainScript* chain : board.Chains) {
    chain->InitMove(glm::vec3(0));
    run.Frames(20);
    EXPECT_EQ(chain->ChainRenderer->color.a, 0.0f) << chain->Id;
    chain->ResetMove();
  }
  board.HintChanged(true);
  ChainScript& chain = *board.Chains.front();
  chain.InitMove(glm::vec3(0));
  run.Frames(60);
  EXPECT_NEAR(chain.ChainRenderer->color.a, 1, 1e-3f);
  chain.ResetMove();
  run.Frames(60);
  EXPECT_NEAR(chain.ChainRenderer->color.a, 0, 1e-3f);
}

}  // namespace
}  // namespace zorvane::testing
