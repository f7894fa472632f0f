// Two games on one store, each the real game binary: the one that started
// first plays; the other shows that Zorvane is already open and writes
// nothing, until its Play here takes the store over. The first then saves,
// shows that it was taken over and writes nothing more, and the second shows
// what the first left. The first game keeps to the wall clock (--real-time)
// and is closed with SIGTERM, as a player closes a window.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "tests/driver/two_games.h"

namespace zorvane {
namespace {

using testing::Json;
using testing::ReadFile;
using testing::WaitFor;
constexpr const char* kArrangement = testing::TwoGamesOnOneStore::ARRANGEMENT;
constexpr const char* kHistory = testing::TwoGamesOnOneStore::HISTORY;

class StoreClaimRun : public testing::TwoGamesOnOneStore {};

TEST_F(StoreClaimRun, ASecondGameShowsZorvaneIsOpenAndWritesNothing) {
  const std::string start = StartTap();
  std::vector<std::string> boards;
  for (int moves = 0; moves <= 10; ++moves) boards.push_back(BoardAfter(start + Mixed(0.5, moves)));
  for (int moves = 0; moves < 10; ++moves)
    ASSERT_NE(boards[static_cast<size_t>(moves)], boards.back()) << "move " << moves << " already leaves the board of ten";
  const std::string tenMoves = boards.back();
  auto first = StartFirst(start + Mixed(0.5, 10));

  // Started while the first plays: its one move, and its own settings, go nowhere.
  const std::string secondMoves = StartTap() + Steps(0.6, 1, false, SHORTEST);
  const Json second = RunAndDump({"--prefs", Store(), "--set", "fromTheSecond=1", "--replay",
                                  Replay("second.replay", secondMoves)},
                                 "second");
  EXPECT_TRUE(Shows(second, "OpenElsewhereText")) << Output("second");
  EXPECT_EQ(Element(second, "OpenElsewhereText")->Find("text")->Str(), "Zorvane is already open");
  EXPECT_TRUE(Element(second, "PlayHereButton")->Find("reachable")->Bool());
  EXPECT_FALSE(Element(second, "StartButton")->Find("reachable")->Bool());
  EXPECT_EQ(second.Find("undo")->Number(), 0) << "the second game made a move under its overlay";

  WaitUntilStored(kArrangement, tenMoves);
  const Json firstEnd = EndFirst(*first);
  EXPECT_FALSE(Shows(firstEnd, "OpenElsewhereText"));
  EXPECT_EQ(Arrangement(firstEnd), tenMoves);
  EXPECT_EQ(firstEnd.Find("undo")->Number(), 10);
  const Json after = RunAndDump({"--prefs", Store(), "--seconds", "0"}, "after");
  EXPECT_FALSE(Shows(after, "OpenElsewhereText")) << "the store is still held after both games ended";
  EXPECT_EQ(Stored(after, kArrangement), tenMoves) << "the first game's ten moves are not what the store holds";
  EXPECT_FALSE(Stored(after, "fromTheSecond")) << "the second game wrote while the first held the store";
}

TEST_F(StoreClaimRun, PlayHereTakesTheStoreOverWithWhatTheFirstGameLeft) {
  const std::string firstMoves = StartTap() + Steps(0.5, 3);
  const std::string threeMoves = BoardAfter(firstMoves);
  auto first = StartFirst(firstMoves);
  WaitUntilStored(kArrangement, threeMoves);
  const glm::vec2 playHere = Centre(Look(), "PlayHereButton");

  // Play here; once the board has started again, the start tap and one more move.
  const std::string secondMoves =
      Tap(0.3, playHere) + StartTap(1.0) + Steps(1.3, 1);
  const std::string fourMoves = BoardAfter(StartTap() + Steps(0.5, 4));
  const Json second =
      RunAndDump({"--prefs", Store(), "--replay", Replay("second.replay", secondMoves)}, "second");
  EXPECT_FALSE(Shows(second, "OpenElsewhereText")) << Output("second");
  EXPECT_EQ(second.Find("sceneLoads")->Array().size(), 2u) << "the board did not start again on the store";
  EXPECT_EQ(Arrangement(second), fourMoves) << "the second game did not go on from the first game's three moves";
  EXPECT_EQ(Stored(second, kArrangement), fourMoves);

  // The first game shows that it was taken over, and offers to take it back.
  const Json firstEnd = EndFirst(*first);
  EXPECT_TRUE(Shows(firstEnd, "OpenElsewhereText")) << ReadFile(Path("first.out"));
  EXPECT_EQ(Element(firstEnd, "OpenElsewhereText")->Find("text")->Str(), "Zorvane is now open elsewhere");
  EXPECT_TRUE(Element(firstEnd, "PlayHereButton")->Find("reachable")->Bool());
  EXPECT_EQ(Arrangement(firstEnd), threeMoves);
  // Closing it wrote nothing over the second game's move.
  const Json after = RunAndDump({"--prefs", Store(), "--seconds", "0"}, "after");
  EXPECT_EQ(Stored(after, kArrangement), fourMoves);
}

TEST_F(StoreClaimRun, TwoGamesThatEachSolveOnceKeepBothSolves) {
  // The board one step back from solved, so one drag forward solves it.
  const std::string oneAway = BoardAfter(StartTap() + Steps(0.5, 1, true));
  const std::string solving = StartTap() + Steps(0.5, 1);
  auto first = StartFirst(solving, {"--set", "Timer-V1.0=1", "--set-text", std::string(kArrangement) + "=" + oneAway});
  std::optional<std::string> history;
  ASSERT_TRUE(WaitFor([&] { return (history = Stored(Look(), kHistory)).has_value(); }))
      << "the first game's solve was never stored";
  const glm::vec2 playHere = Centre(Look(), "PlayHereButton");

  // The second game sets up its own solve, which it may write only once it plays: its board one
  // step away, its clock running since the start of its run.
  const std::string secondMoves = Tap(0.3, playHere) + StartTap(1.0) + Steps(1.3, 1);
  const Json second = RunAndDump({"--prefs", Store(), "--set-text", std::string(kArrangement) + "=" + oneAway,
                                  "--set-text", "Easy-ST-Key-V1.0=2026-01-01T00:00:00.0000000Z", "--replay",
                                  Replay("second.replay", secondMoves)},
                                 "second");
  EXPECT_TRUE(second.Find("board")->Find("solved")->Bool()) << Output("second");
  EndFirst(*first);
  const std::optional<std::string> both = Stored(RunAndDump({"--prefs", Store(), "--seconds", "0"}, "after"), kHistory);
  ASSERT_TRUE(both);
  EXPECT_EQ(*both, *history + ";" + Stored(second, "Easy-LS-Key-V1.0").value_or("?"))
      << "the history holds " << *both << " after the first game's " << *history;
}

TEST_F(StoreClaimRun, AStoreWithoutAUsableLockIsPlayedAloneAndSaidSo) {
  // Something that is no regular file where the lock would be.
  ASSERT_EQ(mkfifo(Path("prefs.sqlite.lock").c_str(), 0600), 0);
  const Json state = RunAndDump({"--prefs", Store(), "--seconds", "0", "--set", "kept=7"}, "alone-run");
  EXPECT_NE(Output("alone-run").find("prefs.sqlite.lock is not a regular file"), std::string::npos)
      << Output("alone-run");
  EXPECT_FALSE(Shows(state, "OpenElsewhereText"));
  EXPECT_EQ(Stored(RunAndDump({"--prefs", Store(), "--seconds", "0"}, "after"), "kept"), "7");
  struct stat st {};
  ASSERT_EQ(lstat(Path("prefs.sqlite.lock").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace
}  // namespace zorvane
