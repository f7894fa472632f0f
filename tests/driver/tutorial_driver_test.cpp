// The first-run tutorial through the game binary: a player who does what each
// stage asks finishes it and leaves the store in regular play with the
// shuffled board; the lessons' timing, the drags they refuse, the hand and
// the line of text that say what to do.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/driver/json_reader.h"
#include "tests/support/process.h"
#include "tests/support/start_tap.h"
#include "tests/support/test_folder.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using testing::Json;
using testing::JsonReader;
using ::zorvane::testing::OwnHome;
using ::zorvane::testing::ReadFile;
using ::zorvane::testing::ShellQuote;
using ::zorvane::testing::StartTapReplay;
using ::zorvane::testing::TestFolder;

constexpr int kWidth = 1080, kHeight = 1920;
// The start button is released here; the tutorial's clock runs from it.
constexpr double PRESS = 0.35;
// From the press: the first lesson's chain takes drags after the scan (1 s to
// about 4 s), the singling out (0.1 s later), and the game's step (about 1.1 s
// more); the hand follows 1.5 s after that.
constexpr double FIRST_DRAGGABLE = PRESS + 5.2;
constexpr double FIRST_HAND = PRESS + 6.7;
// From the lift of a lesson's step: the next chain is singled out 1 s later
// and its game step ends about 1.1 s after that.
constexpr double NEXT_DRAGGABLE_AFTER_LIFT = 2.1;
// From the lift of the last lesson's step: the board dims at 1.5 s, the rings
// go to the reference button 0.1 s on.
constexpr double REFERENCE_READY_AFTER_LIFT = 1.6;
// A frame or two of slack for where the schedule falls between frames.
constexpr double SLACK = 0.1;

enum Sense { Clockwise = +1, CounterClockwise = -1 };

struct Element {
  bool found = false, active = false, interactable = false, reachable = false;
  float alpha = 0;
  glm::vec4 rect{0};
  glm::vec2 centre{0};
  std::string text;
};

Element Ui(const Json& dump, const std::string& name) {
  Element out;
  for (const Json& e : dump.Find("ui")->Array()) {
    if (e.Find("name")->Str() != name) continue;
    out.found = true;
    out.active = e.Find("active")->Bool();
    out.interactable = e.Find("interactable")->Bool();
    out.reachable = e.Find("reachable")->Bool();
    out.alpha = static_cast<float>(e.Find("alpha")->Number());
    const auto& r = e.Find("rect")->Array();
    out.rect = {r.at(0).Number(), r.at(1).Number(), r.at(2).Number(), r.at(3).Number()};
    out.centre = {out.rect.x + out.rect.z / 2, out.rect.y + out.rect.w / 2};
    if (const Json* t = e.Find("text")) out.text = t->Str();
    return out;
  }
  ADD_FAILURE() << "no element " << name << " in the dump";
  return out;
}

std::string Tap(double t, const glm::vec2& at) {
  std::ostringstream s;
  s.precision(17);
  s << t << " down " << at.x << " " << at.y << "\n" << t + 0.05 << " up " << at.x << " " << at.y << "\n";
  return s.str();
}

std::vector<int> Colors(const Json& state) {
  std::vector<int> out;
  for (const Json& s : state.Find("board")->Find("slots")->Array())
    out.push_back(static_cast<int>(s.Find("color")->Number()));
  return out;
}

std::string Stage(const Json& state) { return state.Find("tutorial")->Find("stage")->Str(); }
const Json* LessonChain(const Json& state) { return state.Find("tutorial")->Find("chain"); }
float HandAlpha(const Json& state) {
  return static_cast<float>(state.Find("tutorial")->Find("hand")->Find("alpha")->Number());
}
glm::vec2 HandScreen(const Json& state) {
  const auto& p = state.Find("tutorial")->Find("hand")->Find("screen")->Array();
  return {p.at(0).Number(), p.at(1).Number()};
}
std::vector<std::string> Sounds(const Json& state) {
  std::vector<std::string> out;
  for (const Json& s : state.Find("sounds")->Array()) out.push_back(s.Find("sfx")->Str());
  return out;
}

// A chain's slots on screen, in ring order.
struct ChainOnScreen {
  std::string type;
  std::vector<glm::vec2> ring;
  float Spacing() const { return glm::length(ring.back() - ring.front()) / static_cast<float>(ring.size() - 1); }
  // The way a clockwise step carries the pieces: toward the ring's far end.
  glm::vec2 Along() const { return glm::normalize(ring.back() - ring.front()); }
  glm::vec2 Middle() const { return ring[ring.size() / 2]; }
  // How far `p` lies from the line through the ring, in slot spacings.
  float OffLine(const glm::vec2& p) const {
    const glm::vec2 d = p - ring.front(), a = Along();
    return std::abs(d.x * a.y - d.y * a.x) / Spacing();
  }
};

// What a run of the whole scene needs to know about the board, read once per
// scene from its dumps.
struct Board {
  std::map<int, ChainOnScreen> chains;
  int lesson[3] = {-1, -1, -1};
  glm::vec2 reference{0}, shuffle{0};
};

class TutorialDriver : public ::testing::TestWithParam<const char*> {
 protected:
  // One headless first run on the test's own store: `replay` after the start
  // tap, cut at `seconds`. At twenty frames a second: the tutorial's waits are
  // a tenth of a second or more and the drags move once a frame, and a run
  // costs a third of one at sixty.
  Json Run(const std::string& replay, double seconds, const std::string& flags = "", bool withStartTap = true) {
    const fs::path dump = dir_ / "dump.json";
    const fs::path replayFile = dir_ / "replay.txt";
    std::ofstream(replayFile) << (withStartTap ? StartTapReplay(kWidth, kHeight, PRESS - 0.05) : "") << replay;
    std::ostringstream s;
    s.precision(17);
    s << seconds;
    const std::string command = OwnHome(dir_) + ShellQuote(ZORVANE_BINARY) + " --headless --fps 20 --scene " +
                                GetParam() + " " + flags + " --replay " + ShellQuote(replayFile.string()) +
                                " --seconds " + s.str() + " --dump-state " + ShellQuote(dump.string()) +
                                " >/dev/null 2>" + ShellQuote((dir_ / "stderr").string()) + " </dev/null";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadFile(dir_ / "stderr");
    const auto json = JsonReader::Parse(ReadFile(dump));
    EXPECT_TRUE(json) << ReadFile(dump);
    return json ? *json : Json{};
  }
  std::string StoreFlag() const { return "--prefs " + ShellQuote((dir_ / "prefs.sqlite").string()); }

  const Board& B() {
    static std::map<std::string, Board> boards;
    auto [it, fresh] = boards.try_emplace(GetParam());
    if (fresh) ReadBoard(it->second);
    return it->second;
  }

  // A finger on the chain's middle slot from `start`, moved `spacings` slot
  // spacings in the given sense over 0.4 s, lifted `hold` seconds after;
  // `*lift` is when.
  std::string Drag(int chain, Sense sense, float spacings, double start, double* lift, double hold = 0.05) {
    const ChainOnScreen& c = B().chains.at(chain);
    const glm::vec2 from = c.Middle();
    const glm::vec2 way = c.Along() * static_cast<float>(sense) * c.Spacing() * spacings;
    std::ostringstream s;
    s.precision(17);
    s << start << " down " << from.x << " " << from.y << "\n";
    double t = start;
    for (int i = 1; i <= 8; ++i) {
      t += 0.05;
      const glm::vec2 p = from + way * (static_cast<float>(i) / 8);
      s << t << " move " << p.x << " " << p.y << "\n";
    }
    t += hold;
    const glm::vec2 to = from + way;
    s << t << " up " << to.x << " " << to.y << "\n";
    *lift = t;
    return s.str();
  }

  // The player's step back in each lesson, each made soon after the chain takes
  // drags.
  struct Lessons {
    std::string replay;
    double lift[3] = {0, 0, 0};
  };
  Lessons PlayLessons(int count = 3) {
    Lessons out;
    const Sense back[3] = {CounterClockwise, Clockwise, CounterClockwise};
    double start = FIRST_DRAGGABLE + 0.3;
    for (int i = 0; i < count; ++i) {
      out.replay += Drag(B().lesson[i], back[i], 1.5f, start, &out.lift[i]);
      start = out.lift[i] + NEXT_DRAGGABLE_AFTER_LIFT + 0.3;
    }
    return out;
  }

 private:
  void ReadBoard(Board& board) {
    const Json layout = [&] {
      const fs::path file = dir_ / "layout.json";
      const std::string command = OwnHome(dir_) + ShellQuote(ZORVANE_BINARY) + " --headless --scene " + GetParam() +
                                  " --seconds 0.1 --dump-layout " + ShellQuote(file.string()) + " >/dev/null 2>&1";
      EXPECT_EQ(std::system(command.c_str()), 0);
      return JsonReader::Parse(ReadFile(file)).value_or(Json{});
    }();
    std::vector<glm::vec2> screen;
    for (const Json& s : layout.Find("slots")->Array()) {
      const auto& p = s.Find("screen")->Array();
      screen.push_back({p.at(0).Number(), p.at(1).Number()});
    }
    for (const Json& c : layout.Find("chains")->Array()) {
      ChainOnScreen& chain = board.chains[static_cast<int>(c.Find("id")->Number())];
      chain.type = c.Find("type")->Str();
      for (const Json& id : c.Find("ring")->Array()) chain.ring.push_back(screen.at(static_cast<size_t>(id.Number())));
    }
    board.reference = Ui(layout, "ReferenceButton").centre;
    // Each lesson's chain, as the dump names it once the lesson has begun.
    const Json first = Run("", FIRST_DRAGGABLE);
    board.lesson[0] = static_cast<int>(LessonChain(first)->Number());
    const Sense back[2] = {CounterClockwise, Clockwise};
    std::string replay;
    double start = FIRST_DRAGGABLE + 0.3, lift = 0;
    for (int i = 0; i < 2; ++i) {
      replay += Drag(board.lesson[i], back[i], 1.5f, start, &lift);
      const Json next = Run(replay, lift + 0.2);
      board.lesson[i + 1] = static_cast<int>(LessonChain(next)->Number());
      start = lift + NEXT_DRAGGABLE_AFTER_LIFT + 0.3;
    }
    // The shuffle button where the fan puts it when the reference lesson's
    // press opens the menu.
    const Lessons lessons = PlayLessons();
    const double tap = lessons.lift[2] + REFERENCE_READY_AFTER_LIFT + 0.4;
    const Json open = Run(lessons.replay + Tap(tap, board.reference), tap + 1.2);
    board.shuffle = Ui(open, "ShuffleButton").centre;
  }

 protected:
  TestFolder dir_;
};

TEST_P(TutorialDriver, TheLessonsTakeOneChainOfEachFamilyAwayFromTheChrome) {
  const Board& b = B();
  EXPECT_EQ(b.chains.at(b.lesson[0]).type, "LeftRight");
  EXPECT_EQ(b.chains.at(b.lesson[1]).type, "TopLeftBotRight");
  EXPECT_EQ(b.chains.at(b.lesson[2]).type, "TopRightBotLeft");
  // Every lesson's finger stays well above the reference button.
  for (int id : b.lesson)
    for (const glm::vec2& p : b.chains.at(id).ring) EXPECT_LT(p.y, b.reference.y - 300) << "chain " << id;
}

TEST_P(TutorialDriver, APlayerWhoDoesWhatEachStageAsksFinishesItAndTheNextRunIsRegularWithTheShuffledBoard) {
  const Board& b = B();
  const Lessons lessons = PlayLessons();
  const double tap = lessons.lift[2] + REFERENCE_READY_AFTER_LIFT + 0.4;
  const double hold = tap + 1.5;
  std::ostringstream shuffle;
  shuffle.precision(17);
  shuffle << hold << " down " << b.shuffle.x << " " << b.shuffle.y << "\n"
          << hold + 1.5 << " up " << b.shuffle.x << " " << b.shuffle.y << "\n";
  const std::string player = lessons.replay + Tap(tap, b.reference) + shuffle.str();

  // Each lesson's step put the board back; the tutorial kept no history.
  const Json lessonsDone = Run(lessons.replay, lessons.lift[2] + 0.2);
  EXPECT_TRUE(lessonsDone.Find("board")->Find("solved")->Bool());
  EXPECT_EQ(Stage(lessonsDone), "Reference");
  EXPECT_EQ(lessonsDone.Find("undo")->Number(), 0);

  const Json menu = Run(lessons.replay + Tap(tap, b.reference), hold - 0.1);
  EXPECT_EQ(Stage(menu), "MenuOpen");
  // Only the shuffle button came out of the fan.
  EXPECT_FLOAT_EQ(Ui(menu, "ShuffleButton").alpha, 1);
  EXPECT_TRUE(Ui(menu, "ShuffleButton").reachable);
  for (const char* name : {"UndoButton", "RedoButton", "SettingsButton"}) EXPECT_FLOAT_EQ(Ui(menu, name).alpha, 0);

  const double end = hold + 12;
  const Json done = Run(player, end, StoreFlag());
  ASSERT_EQ(Stage(done), "Finished") << "shuffle: " << done.Find("shuffle")->Find("state")->Str();
  EXPECT_EQ(done.Find("board")->Find("state")->Str(), "Regular");
  EXPECT_EQ(done.Find("prefs")->Find("v1.0-tutorial")->Number(), 1);
  ASSERT_TRUE(done.Find("prefs")->Find("Timer-V1.0"));
  EXPECT_EQ(done.Find("prefs")->Find("Timer-V1.0")->Number(), 1);
  EXPECT_FALSE(done.Find("board")->Find("solved")->Bool());
  EXPECT_FALSE(Ui(done, "TutorialText").active) << "the tutorial's line stays after it ended";
  EXPECT_FLOAT_EQ(HandAlpha(done), 0);
  // The menu folded with its close sound, the last sound of the menu.
  const std::vector<std::string> sounds = Sounds(done);
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "ReferenceClose"), 1);
  for (const char* name : {"UndoButton", "RedoButton", "ShuffleButton", "SettingsButton"}) {
    EXPECT_FLOAT_EQ(Ui(done, name).alpha, 0) << name;
    EXPECT_LT(glm::distance(Ui(done, name).centre, b.reference), 1) << name;
  }
  // The reference button takes presses again and opens the whole fan; settings
  // may be pressed.
  EXPECT_TRUE(Ui(done, "ReferenceButton").interactable);
  const Json refanned = Run(player + Tap(end + 0.5, b.reference), end + 1.7);
  for (const char* name : {"UndoButton", "RedoButton", "ShuffleButton", "SettingsButton"})
    EXPECT_FLOAT_EQ(Ui(refanned, name).alpha, 1) << name;
  EXPECT_TRUE(Ui(refanned, "SettingsButton").interactable);

  // The next start finds the marker and the shuffled board.
  const std::string stored =
      done.Find("prefs")->Find(std::string("v1.0") + (std::string(GetParam()) == "EasyScene" ? "Easy" : "Hard"))->Str();
  const Json again = Run("", 1.0, StoreFlag());
  EXPECT_EQ(again.Find("board")->Find("state")->Str(), "Regular");
  EXPECT_EQ(Stage(again), "NotStarted");
  EXPECT_EQ(Colors(again), Colors(done));
  std::string text;
  for (int c : Colors(again)) text += (text.empty() ? "" : "-") + std::to_string(c);
  EXPECT_EQ(text, stored);
}

TEST_P(TutorialDriver, WithNoActionTheHandShowsTheFirstLessonsDragAtAboutSixPointSevenSeconds) {
  const Board& b = B();
  const Json before = Run("", FIRST_HAND - SLACK);
  EXPECT_EQ(Stage(before), "Step1");
  EXPECT_FLOAT_EQ(HandAlpha(before), 0);
  EXPECT_EQ(Ui(before, "TutorialText").text, "Drag the glowing row back");
  EXPECT_TRUE(Ui(before, "TutorialText").active);

  // Shown, on the lesson's chain, and on its way the player must drag:
  // counter-clockwise.
  const ChainOnScreen& chain = b.chains.at(b.lesson[0]);
  const Json shown = Run("", FIRST_HAND + 0.5);
  EXPECT_GT(HandAlpha(shown), 0.5f);
  EXPECT_LT(chain.OffLine(HandScreen(shown)), 0.3f);
  const Json later = Run("", FIRST_HAND + 1.2);
  const glm::vec2 travel = HandScreen(later) - HandScreen(shown);
  EXPECT_LT(glm::dot(travel, chain.Along()), -0.5f * chain.Spacing()) << "the hand runs the wrong way";
  EXPECT_LT(chain.OffLine(HandScreen(later)), 0.3f);
  // The gesture repeats: 2.5 s on, the hand is where it was.
  const Json again = Run("", FIRST_HAND + 0.5 + 2.5);
  EXPECT_LT(glm::distance(HandScreen(again), HandScreen(shown)), 2.0f);
}

TEST_P(TutorialDriver, TheHandShowsEachLessonsDragTheWayThePlayerMustMakeIt) {
  const Board& b = B();
  // After the first lesson's step, nothing more: the second lesson's hand
  // comes 1.5 s after its chain takes drags.
  for (int lesson = 1; lesson < 3; ++lesson) {
    const Lessons done = PlayLessons(lesson);
    const double hand = done.lift[lesson - 1] + NEXT_DRAGGABLE_AFTER_LIFT + 1.5;
    const Json before = Run(done.replay, hand - SLACK);
    EXPECT_FLOAT_EQ(HandAlpha(before), 0) << "lesson " << lesson + 1;
    const Json shown = Run(done.replay, hand + 0.5);
    const Json later = Run(done.replay, hand + 1.2);
    const ChainOnScreen& chain = b.chains.at(b.lesson[lesson]);
    EXPECT_GT(HandAlpha(shown), 0.5f) << "lesson " << lesson + 1;
    EXPECT_LT(chain.OffLine(HandScreen(shown)), 0.3f) << "lesson " << lesson + 1;
    const float way = lesson == 1 ? +1.0f : -1.0f;  // clockwise back in the second lesson,
                                                    // counter-clockwise in the third
    EXPECT_GT(way * glm::dot(HandScreen(later) - HandScreen(shown), chain.Along()), 0.5f * chain.Spacing())
        << "lesson " << lesson + 1;
  }
}

TEST_P(TutorialDriver, AStepWithinTheFirstSecondAndAHalfShowsNoHandAndStartsTheNextLessonOnRelease) {
  const Board& b = B();
  double lift = 0;
  const std::string step = Drag(b.lesson[0], CounterClockwise, 1.5f, FIRST_DRAGGABLE + 0.2, &lift);
  for (double t : {FIRST_HAND + 0.3, FIRST_HAND + 1.0, lift + NEXT_DRAGGABLE_AFTER_LIFT - SLACK}) {
    const Json after = Run(step, t);
    EXPECT_FLOAT_EQ(HandAlpha(after), 0) << t;
    EXPECT_EQ(Stage(after), "Step2") << t;
  }
  const Json next = Run(step, lift + NEXT_DRAGGABLE_AFTER_LIFT + 1.5 + 0.6);
  EXPECT_EQ(LessonChain(next)->Number(), b.lesson[1]);
  EXPECT_GT(HandAlpha(next), 0.5f) << "the next lesson's hand is shown when its step does not come";
}

TEST_P(TutorialDriver, AWrongWayDragADragOnAnotherChainAndAPartialDragMoveNothingAndReportNothing) {
  const Board& b = B();
  const Json ready = Run("", FIRST_DRAGGABLE + 0.2);
  ASSERT_EQ(Stage(ready), "Step1");
  const std::vector<int> turned = Colors(ready);
  ASSERT_FALSE(ready.Find("board")->Find("solved")->Bool()) << "the game's step";
  // Another chain: a lesson chain of the other lessons, and one of no lesson.
  int other = -1;
  for (const auto& [id, c] : b.chains)
    if (id != b.lesson[0] && id != b.lesson[1] && id != b.lesson[2] && c.ring.size() > 2) other = id;
  ASSERT_GE(other, 0);
  struct Case {
    const char* what;
    int chain;
    Sense sense;
    float spacings;
  };
  const Case cases[] = {
      {"the wrong way", b.lesson[0], Clockwise, 1.5f},
      {"another lesson's chain", b.lesson[1], Clockwise, 1.5f},
      {"another lesson's chain, the other way", b.lesson[2], CounterClockwise, 1.5f},
      {"a chain of no lesson", other, CounterClockwise, 1.5f},
      {"partway", b.lesson[0], CounterClockwise, 0.3f},
  };
  for (const Case& c : cases) {
    double lift = 0;
    const std::string drag = Drag(c.chain, c.sense, c.spacings, FIRST_DRAGGABLE + 0.3, &lift);
    // Before the hand would show and after: no step was made, so the hand comes
    // as without the drag.
    const Json after = Run(drag, FIRST_HAND + 0.6);
    EXPECT_EQ(Colors(after), turned) << c.what;
    EXPECT_EQ(Stage(after), "Step1") << c.what;
    EXPECT_GT(HandAlpha(after), 0.5f) << c.what;
  }
  // A partial drag after the hand shows: the hand keeps looping and the lesson
  // waits.
  double lift = 0;
  const std::string partial = Drag(b.lesson[0], CounterClockwise, 0.3f, FIRST_HAND + 0.3, &lift);
  const Json after = Run(partial, FIRST_HAND + 0.5 + 2.5);
  EXPECT_EQ(Colors(after), turned);
  EXPECT_EQ(Stage(after), "Step1");
  EXPECT_GT(HandAlpha(after), 0.5f);
}

TEST_P(TutorialDriver, ACompletedStepWithTheFingerStillDownStartsTheNextLessonOnlyOnRelease) {
  const Board& b = B();
  double lift = 0;
  const std::string held = Drag(b.lesson[0], CounterClockwise, 1.5f, FIRST_DRAGGABLE + 0.3, &lift, 3.0);
  const Json down = Run(held, lift - 0.1);
  EXPECT_TRUE(down.Find("board")->Find("solved")->Bool()) << "the step is made";
  EXPECT_EQ(Stage(down), "Step1");
  EXPECT_FLOAT_EQ(HandAlpha(down), 0) << "the step took the hand away";
  const Json up = Run(held, lift + 0.05);
  EXPECT_EQ(Stage(up), "Step2");
  // Singled out a second after the lift, not before.
  const Json soon = Run(held, lift + 0.9);
  EXPECT_TRUE(soon.Find("board")->Find("solved")->Bool());
  const Json turned = Run(held, lift + NEXT_DRAGGABLE_AFTER_LIFT + SLACK);
  EXPECT_FALSE(turned.Find("board")->Find("solved")->Bool()) << "the second lesson's game step";
}

TEST_P(TutorialDriver, InTheReferenceLessonEveryChainRefusesDragsAndTheTextSaysWhatToDo) {
  const Board& b = B();
  const Lessons lessons = PlayLessons();
  const double ready = lessons.lift[2] + REFERENCE_READY_AFTER_LIFT + SLACK;
  std::string drags;
  double t = ready + 0.1, lift = 0;
  for (int id : b.lesson) {
    drags += Drag(id, Clockwise, 1.5f, t, &lift);
    drags += Drag(id, CounterClockwise, 1.5f, lift + 0.2, &lift);
    t = lift + 0.2;
  }
  const Json after = Run(lessons.replay + drags, lift + 0.5);
  EXPECT_EQ(Stage(after), "Reference");
  EXPECT_TRUE(after.Find("board")->Find("solved")->Bool()) << "a chain moved in the reference lesson";
  EXPECT_EQ(Ui(after, "TutorialText").text, "Open the menu");
  EXPECT_TRUE(Ui(after, "ReferenceButton").interactable);
  // The open menu asks for the shuffle, and the chains still refuse.
  const double tap = lift + 0.6;
  double dragLift = 0;
  const std::string inMenu = Drag(b.lesson[0], Clockwise, 1.5f, tap + 1.0, &dragLift);
  const Json open = Run(lessons.replay + drags + Tap(tap, b.reference) + inMenu, dragLift + 0.3);
  EXPECT_EQ(Stage(open), "MenuOpen");
  EXPECT_TRUE(open.Find("board")->Find("solved")->Bool());
  EXPECT_EQ(Ui(open, "TutorialText").text, "Hold to shuffle");
  EXPECT_FALSE(Ui(open, "ReferenceButton").interactable) << "the menu must stay open";
}

TEST_P(TutorialDriver, TheTextStandsClearOfTheBoardAndTheTimerOnTallAndSquatScreens) {
  for (const char* screen : {"1080x1920", "1080x2520", "1080x1440"}) {
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(screen, "%dx%d", &width, &height), 2);
    const fs::path layoutFile = dir_ / "screen-layout.json";
    const Json shown =
        Run(StartTapReplay(width, height, PRESS - 0.05), FIRST_HAND,
            std::string("--screen ") + screen + " --dump-layout " + ShellQuote(layoutFile.string()), false);
    const Element text = Ui(shown, "TutorialText");
    ASSERT_TRUE(text.active) << screen;
    // The board's touch surface covers the triangle and a margin round it.
    const auto layout = JsonReader::Parse(ReadFile(layoutFile));
    ASSERT_TRUE(layout);
    float top = 1e9f;
    for (const Json& slot : layout->Find("slots")->Array())
      top = std::min(top, float(slot.Find("screen")->Array().at(1).Number()));
    const float spacing = B().chains.at(B().lesson[0]).Spacing() * static_cast<float>(width) / kWidth;
    EXPECT_LT(text.rect.y + text.rect.w, top - spacing) << screen << ": over the board";
    EXPECT_GE(text.rect.y, static_cast<float>(height) * 0.04f - 1) << screen << ": in the top safe area";
    EXPECT_GE(text.rect.x, 0) << screen;
    EXPECT_LE(text.rect.x + text.rect.z, static_cast<float>(width)) << screen;
    for (const char* name : {"ElapsedTimeText", "PersonalBestText", "Ao5Text", "Ao12Text"})
      EXPECT_FALSE(Ui(shown, name).active) << name << " shows during the tutorial";
  }
}

TEST_P(TutorialDriver, DragsDuringTheScanMoveNothing) {
  const Board& b = B();
  const Json untouched = Run("", FIRST_DRAGGABLE + 0.2);
  double lift = 0;
  std::string drags = Drag(b.lesson[0], CounterClockwise, 1.5f, PRESS + 1.5, &lift);
  drags += Drag(b.lesson[1], Clockwise, 1.5f, lift + 0.2, &lift);
  for (const auto& [id, c] : b.chains)
    if (c.ring.size() > 2 && lift < PRESS + 3.5) drags += Drag(id, Clockwise, 1.5f, lift + 0.1, &lift);
  const Json after = Run(drags, FIRST_DRAGGABLE + 0.2);
  EXPECT_EQ(Colors(after), Colors(untouched));
  EXPECT_EQ(Stage(after), "Step1");
}

INSTANTIATE_TEST_SUITE_P(Boards, TutorialDriver, ::testing::Values("EasyScene", "HardScene"));

}  // namespace
}  // namespace zorvane
