// Playing both boards through the game binary: drags, turns, taps and releases, judged by the stored arrangement.
//
// Every replay is worked out from a layout dump of the same screen, so the
// gestures follow the boards wherever their geometry puts the slots. The
// expected arrangement is the solved one with exactly the expected ring
// turned, so a wrong row, a wrong direction or an extra step all show.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "tests/support/process.h"
#include "tests/support/start_tap.h"
#include "tests/driver/json_reader.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using ::zorvane::testing::ReadFile;
using ::zorvane::testing::ShellQuote;
using testing::Json;
using testing::JsonReader;

// ---- running the binary --------------------------------------------------------

// Helpers below throw on a malformed dump or layout; the test reports the exception.
[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(why); }

const Json& Field(const Json& object, const char* key) {
  const Json* value = object.Find(key);
  if (!value) Fail(std::string("dump without '") + key + "'");
  return *value;
}

glm::vec2 Vec2(const Json& j) {
  if (!j.IsArray() || j.Array().size() < 2) Fail("expected a point");
  return {static_cast<float>(j.Array()[0].Number()), static_cast<float>(j.Array()[1].Number())};
}

// ---- the board as the layout dump shows it -------------------------------------

// In the order of a slot's own chain list.
enum Family { kLeftRight, kTopLeftBotRight, kTopRightBotLeft };
constexpr const char* kFamilyNames[] = {"LeftRight", "TopLeftBotRight", "TopRightBotLeft"};

struct Slot {
  int id = 0;
  int defaultColor = 0;
  glm::vec2 screen{0};  // pixels from the top-left, y down, as replays take them
  float uiY = 0;        // canvas units, y up: the centre line of the slot's horizontal row
  int row = 0;          // which horizontal row, counted from the top corner
  std::array<int, 3> chains{};
};

struct Chain {
  int id = 0;
  Family family = kLeftRight;
  std::vector<int> ring;  // slot ids, clockwise
};

struct Layout {
  glm::ivec2 screen{0};
  float pixelsPerUnit = 1;  // screen pixels per canvas unit
  std::vector<Slot> slots;  // by id
  std::vector<Chain> chains;  // by id

  std::vector<int> Solved() const {
    std::vector<int> colors;
    for (const Slot& s : slots) colors.push_back(s.defaultColor);
    return colors;
  }
  const Slot& SlotAt(int id) const { return slots.at(static_cast<size_t>(id)); }
  glm::vec2 At(int id) const { return SlotAt(id).screen; }

  // The screen y of the lower edge of a slot's horizontal row, and the
  // row's height in pixels, from the centre lines of it and its neighbour.
  std::pair<float, float> LowerEdgeOfRow(const Slot& slot) const {
    for (const Slot& other : slots) {
      if (std::abs(other.row - slot.row) != 1) continue;
      const float height = std::abs(other.uiY - slot.uiY);
      const float edge = slot.uiY - height / 2;
      return {static_cast<float>(screen.y) - edge * pixelsPerUnit, height * pixelsPerUnit};
    }
    Fail("a board of one row");
  }
};

Layout ReadLayout(const Json& l) {
  Layout out;
  const glm::vec2 screen = Vec2(Field(l, "screen"));
  out.screen = glm::ivec2(screen);
  const Json& canvas = Field(l, "canvas");
  if (canvas.IsNull()) Fail("the board has no canvas");
  const float canvasWidth = Vec2(Field(canvas, "size")).x * Vec2(Field(canvas, "scale")).x;
  out.pixelsPerUnit = screen.x / canvasWidth;
  for (const Json& s : Field(l, "slots").Array()) {
    Slot slot;
    slot.id = static_cast<int>(Field(s, "id").Number());
    slot.defaultColor = static_cast<int>(Field(s, "default").Number());
    if (Field(s, "screen").IsNull()) Fail("a slot without a screen position");
    slot.screen = Vec2(Field(s, "screen"));
    slot.uiY = Vec2(Field(s, "ui")).y;
    if (Field(s, "tri").IsNull()) Fail("a slot off the grid");
    slot.row = static_cast<int>(Field(s, "tri").Array().at(0).Number());
    const auto& chains = Field(s, "chains").Array();
    if (chains.size() != 3) Fail("a slot without its three chains");
    for (size_t k = 0; k < 3; ++k) slot.chains[k] = static_cast<int>(chains[k].Number());
    if (slot.id != static_cast<int>(out.slots.size())) Fail("slots out of id order");
    out.slots.push_back(slot);
  }
  for (const Json& c : Field(l, "chains").Array()) {
    Chain chain;
    chain.id = static_cast<int>(Field(c, "id").Number());
    const std::string& type = Field(c, "type").Str();
    const auto* name = std::find(std::begin(kFamilyNames), std::end(kFamilyNames), type);
    if (name == std::end(kFamilyNames)) Fail("unknown chain type " + type);
    chain.family = static_cast<Family>(name - std::begin(kFamilyNames));
    for (const Json& id : Field(c, "ring").Array()) chain.ring.push_back(static_cast<int>(id.Number()));
    if (chain.id != static_cast<int>(out.chains.size())) Fail("chains out of id order");
    out.chains.push_back(chain);
  }
  return out;
}

// The row a test plays on: the shortest of the family with five slots or
// more, so a drag from its middle can make two steps either way without
// running off the end of the row.
const Chain& PlayRow(const Layout& layout, Family family) {
  const Chain* best = nullptr;
  for (const Chain& c : layout.chains)
    if (c.family == family && c.ring.size() >= 5 && (!best || c.ring.size() < best->ring.size())) best = &c;
  if (!best) Fail(std::string("no ") + kFamilyNames[family] + " row of five slots");
  return *best;
}

int MiddleSlot(const Chain& row) { return row.ring[row.ring.size() / 2]; }

// A row's direction on screen (from its first slot to its last, which is
// clockwise) and its slot spacing in pixels. Neighbouring slots zigzag, so
// only the row's ends give its true direction.
struct Axis {
  glm::vec2 along{1, 0};
  float spacing = 1;
};

Axis AxisOf(const Layout& layout, const Chain& row) {
  if (row.ring.size() < 2) Fail("a row of one slot has no direction");
  const glm::vec2 span = layout.At(row.ring.back()) - layout.At(row.ring.front());
  return {glm::normalize(span), glm::length(span) / static_cast<float>(row.ring.size() - 1)};
}

// `steps` clockwise steps of `row` (negative: counter-clockwise); a
// clockwise step carries the piece of ring slot i to slot i + 1, the last to
// the first.
std::vector<int> Turned(const std::vector<int>& colors, const Chain& row, int steps) {
  std::vector<int> out = colors;
  const int n = static_cast<int>(row.ring.size());
  for (int i = 0; i < n; ++i)
    out[static_cast<size_t>(row.ring[static_cast<size_t>(((i + steps) % n + n) % n)])] =
        colors[static_cast<size_t>(row.ring[static_cast<size_t>(i)])];
  return out;
}

std::string ArrangementText(const std::vector<int>& colors) {
  std::string out;
  for (size_t i = 0; i < colors.size(); ++i) out += (i ? "-" : "") + std::to_string(colors[i]);
  return out;
}

// ---- replays --------------------------------------------------------------------

// A replay written one event at a time on a running clock; moves are cut
// into samples so the board sees a finger travel rather than jump.
class Replay {
 public:
  static constexpr double SAMPLE_SECONDS = 0.05;  // three frames at 60 per second

  // Before this the board is still starting up.
  explicit Replay(double start = 0.5) : time_(start) {}

  Replay& Down(glm::vec2 p) { return Event("down", p); }
  Replay& Up(glm::vec2 p) { return Event("up", p); }
  Replay& Pause(double seconds) {
    time_ += seconds;
    return *this;
  }
  // One sample straight at `p`: a finger fast enough to get there in one event.
  Replay& Jump(glm::vec2 p) { return Event("move", p); }
  // Samples at most `stride` pixels apart, the last on `p`.
  Replay& MoveTo(glm::vec2 p, float stride) {
    const int samples = std::max(1, static_cast<int>(std::ceil(glm::distance(at_, p) / stride - 1e-4f)));
    const glm::vec2 from = at_;
    for (int i = 1; i <= samples; ++i)
      Event("move", from + (p - from) * (static_cast<float>(i) / static_cast<float>(samples)));
    return *this;
  }
  glm::vec2 At() const { return at_; }
  const std::string& Text() const { return text_; }

 private:
  Replay& Event(const char* action, glm::vec2 p) {
    char line[96];
    std::snprintf(line, sizeof line, "%.3f %s %.3f %.3f\n", time_, action, p.x, p.y);
    text_ += line;
    at_ = p;
    time_ += SAMPLE_SECONDS;
    return *this;
  }

  double time_;
  glm::vec2 at_{0};
  std::string text_;
};

// What a gesture should do: `steps` clockwise steps of one ring, or none.
struct Effect {
  const Chain* row = nullptr;
  int steps = 0;
};

// The gestures. Each starts at the replay's clock, on the board as `layout`
// shows it, and returns what it should do. `sign` +1 is clockwise.

// Along a row from its middle slot for `spacings` slot spacings, and lift.
Effect AlongRow(Replay& r, const Layout& layout, Family family, int sign, float spacings, int expectedSteps) {
  const Chain& row = PlayRow(layout, family);
  const Axis axis = AxisOf(layout, row);
  const glm::vec2 start = layout.At(MiddleSlot(row));
  const glm::vec2 end = start + axis.along * (static_cast<float>(sign) * spacings * axis.spacing);
  r.Down(start).MoveTo(end, 0.2f * axis.spacing).Up(end);
  return {&row, sign * expectedSteps};
}

// Lands on the horizontal row's middle slot, near the lower edge of the
// row; starts down the diagonal row (too short for a step there), then
// turns horizontal in one sample, one spacing along the row and just over
// the edge into the row below, and goes on to 2.6 spacings there. The chain
// is the landing row's, not the one under the finger, and it anchors where
// the finger is at the turn: one step, not the two of a chain anchored at
// the landing slot.
Effect TurnToHorizontal(Replay& r, const Layout& layout, Family diagonal, int sign) {
  const Chain& row = PlayRow(layout, kLeftRight);
  const Axis axis = AxisOf(layout, row);
  const Slot& landing = layout.SlotAt(MiddleSlot(row));
  const Axis cross = AxisOf(layout, layout.chains.at(static_cast<size_t>(landing.chains[diagonal])));
  const glm::vec2 down = cross.along.y > 0 ? cross.along : -cross.along;
  const auto [edge, rowHeight] = layout.LowerEdgeOfRow(landing);
  const glm::vec2 start{landing.screen.x, edge - 0.1f * rowHeight};
  const glm::vec2 h = axis.along * (static_cast<float>(sign) * axis.spacing);
  const glm::vec2 below{0, 0.3f * axis.spacing};
  r.Down(start)
      .MoveTo(start + down * (0.5f * cross.spacing), 0.2f * cross.spacing)
      .Jump(start + h + below)
      .MoveTo(start + 2.6f * h + below, 0.2f * axis.spacing)
      .Up(r.At());
  return {&row, sign};
}

// A step along the horizontal row, then the finger turns up off the row
// (through the directions of both diagonal families) and goes back along it,
// 1.6 spacings past the landing slot the other way: the chain stays the
// horizontal one, which steps back twice.
Effect TurnAfterStep(Replay& r, const Layout& layout, int sign) {
  const Chain& row = PlayRow(layout, kLeftRight);
  const Axis axis = AxisOf(layout, row);
  const glm::vec2 start = layout.At(MiddleSlot(row));
  const glm::vec2 h = axis.along * (static_cast<float>(sign) * axis.spacing);
  const glm::vec2 up{0, -axis.spacing};
  const float stride = 0.2f * axis.spacing;
  r.Down(start).MoveTo(start + 1.6f * h, stride).MoveTo(start + 1.6f * h + 1.2f * up, stride);
  r.MoveTo(start - 1.6f * h + 1.2f * up, stride).Up(r.At());
  return {&row, -sign};
}

// A step along the horizontal row, then straight down (across the row, so
// no more steps) and lifted at `lift`: off the board, or off the screen.
Effect StepThenLiftAt(Replay& r, const Layout& layout, glm::vec2 lift) {
  const Chain& row = PlayRow(layout, kLeftRight);
  const Axis axis = AxisOf(layout, row);
  const glm::vec2 start = layout.At(MiddleSlot(row));
  const glm::vec2 stepped = start + 1.6f * axis.spacing * axis.along;
  const glm::vec2 below{stepped.x, static_cast<float>(layout.screen.y) - 4};
  r.Down(start).MoveTo(stepped, 0.2f * axis.spacing).MoveTo(below, 0.2f * axis.spacing).Up(lift);
  return {&row, 1};
}

// A short touch on the horizontal row. It lands half a spacing and 5 canvas
// units past the middle slot; its one drag sample, 14 units back, anchors
// the row on that slot; the release `releaseUnits` past the landing point is
// then well past the half spacing a release needs. Only the drag's length
// decides: under 20 canvas units the release makes no step.
Effect ShortRelease(Replay& r, const Layout& layout, float releaseUnits) {
  const Chain& row = PlayRow(layout, kLeftRight);
  const Axis axis = AxisOf(layout, row);
  const glm::vec2 unit = axis.along * layout.pixelsPerUnit;  // one canvas unit along the row
  const glm::vec2 landing = layout.At(MiddleSlot(row)) + axis.along * (0.5f * axis.spacing) + 5.0f * unit;
  r.Down(landing).Jump(landing - 14.0f * unit).Up(landing + releaseUnits * unit);
  return {&row, releaseUnits >= 20 ? 1 : 0};
}

// Down and up on the same spot.
Effect Tap(Replay& r, const Layout& layout) {
  const glm::vec2 spot = layout.At(MiddleSlot(PlayRow(layout, kLeftRight)));
  r.Down(spot).Up(spot);
  return {};
}

std::vector<int> Apply(std::vector<int> colors, const std::vector<Effect>& effects) {
  for (const Effect& e : effects)
    if (e.row) colors = Turned(colors, *e.row, e.steps);
  return colors;
}

// ---- the fixture -----------------------------------------------------------------

struct Board {
  const char* scene;
  const char* key;  // where the board stores its arrangement
};
constexpr Board kEasy{"EasyScene", "v1.0Easy"};
constexpr Board kHard{"HardScene", "v1.0Hard"};

void PrintTo(const Board& board, std::ostream* os) { *os << board.scene; }

std::string ScreenFlag(glm::ivec2 screen) { return std::to_string(screen.x) + "x" + std::to_string(screen.y); }

// The end of a run, as its state dump tells it.
struct Outcome {
  std::string dump;         // byte for byte
  std::string arrangement;  // the stored text; empty when never saved
  double undo = -1;
};

class BoardPlay : public ::testing::Test {
 protected:
  std::string Path(const std::string& file) const { return (root_ / file).string(); }

  // Runs the binary headless on the regular (post-tutorial) board, with a
  // fresh store each time.
  void Run(const Board& board, glm::ivec2 screen, std::vector<std::string> args) {
    args.insert(args.begin(), {"--headless", "--scene", board.scene, "--screen", ScreenFlag(screen), "--set",
                               "v1.0-tutorial=1"});
    std::string command = ::zorvane::testing::OwnHome(root_) + ShellQuote(ZORVANE_BINARY);
    for (const std::string& a : ::zorvane::testing::OnBoard(args)) command += " " + ShellQuote(a);
    command += " >" + ShellQuote(Path("stdout")) + " 2>" + ShellQuote(Path("stderr")) + " </dev/null";
    const int raw = std::system(command.c_str());
    if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0) Fail("the run failed: " + ReadFile(Path("stderr")));
  }

  static Json Parse(const std::string& text) {
    const auto json = JsonReader::Parse(text);
    if (!json) Fail("a dump that is not JSON: " + text.substr(0, 200));
    return *json;
  }

  // Layouts depend only on board and screen; every test of the run shares them.
  const Layout& LayoutFor(const Board& board, glm::ivec2 screen = {1080, 1920}) {
    static std::map<std::string, Layout> cache;
    const std::string key = std::string(board.scene) + " " + ScreenFlag(screen);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    Run(board, screen, {"--seconds", "0", "--dump-layout", Path("layout.json"), "--dump-state", Path("start.json")});
    Layout layout = ReadLayout(Parse(ReadFile(Path("layout.json"))));
    // Everything below counts from the solved board; a board that started
    // any other way would make every expectation wrong.
    const Json state = Parse(ReadFile(Path("start.json")));
    std::vector<int> start;
    for (const Json& s : Field(Field(state, "board"), "slots").Array())
      start.push_back(static_cast<int>(Field(s, "color").Number()));
    if (start != layout.Solved()) Fail("the regular board does not start solved");
    return cache.emplace(key, std::move(layout)).first->second;
  }

  Outcome Play(const Board& board, const Replay& replay, glm::ivec2 screen = {1080, 1920},
               std::vector<std::string> more = {}) {
    // Play begins once the start overlay is pressed away.
    std::ofstream(Path("replay.txt"), std::ios::binary)
        << ::zorvane::testing::StartTapReplay(screen.x, screen.y) << replay.Text();
    more.insert(more.begin(), {"--replay", Path("replay.txt"), "--dump-state", Path("state.json")});
    Run(board, screen, more);
    Outcome out;
    out.dump = ReadFile(Path("state.json"));
    const Json state = Parse(out.dump);
    if (const Json* text = Field(state, "prefs").Find(board.key)) out.arrangement = text->Str();
    out.undo = Field(state, "undo").Number();
    return out;
  }

  // Plays the gestures and checks the stored arrangement and the undo list.
  void Expect(const Board& board, const Layout& layout, const Replay& replay, const std::vector<Effect>& effects) {
    SCOPED_TRACE("replay:\n" + replay.Text());
    const Outcome out = Play(board, replay, layout.screen);
    EXPECT_EQ(out.arrangement, ArrangementText(Apply(layout.Solved(), effects)));
    double moves = 0;
    for (const Effect& e : effects) moves += e.steps != 0;
    EXPECT_EQ(out.undo, moves);
  }

 private:
  ::zorvane::testing::TestFolder root_;
};

// ---- drags along a row -------------------------------------------------------------

using RowCase = std::tuple<Board, Family, int>;

class RowDrag : public BoardPlay, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowDrag, StepsThatRowOnceASpacingPastTheAnchor) {
  const auto [board, family, sign] = GetParam();
  const Layout& layout = LayoutFor(board);
  const Chain& row = PlayRow(layout, family);
  // The test could not tell a wrong direction, or no move, from a right one otherwise.
  const std::vector<int> solved = layout.Solved();
  ASSERT_NE(Turned(solved, row, 1), solved);
  ASSERT_NE(Turned(solved, row, 1), Turned(solved, row, -1));
  ASSERT_NE(Turned(solved, row, 2 * sign), Turned(solved, row, sign));

  // 1.6 spacings: a step at 1.2, and the finger ends 0.6 past the new
  // anchor, where a release sample (which a drag that stepped must not get)
  // would add one. 2.6: a second step 1.2 past the new anchor.
  struct Length {
    float spacings;
    int steps;
  };
  for (const Length length : {Length{1.6f, 1}, Length{2.6f, 2}}) {
    SCOPED_TRACE(std::to_string(length.spacings) + " spacings");
    Replay r;
    const Effect e = AlongRow(r, layout, family, sign, length.spacings, length.steps);
    Expect(board, layout, r, {e});
  }
}

std::string RowCaseName(const ::testing::TestParamInfo<RowCase>& info) {
  const auto [board, family, sign] = info.param;
  return std::string(board.scene) + "_" + kFamilyNames[family] + (sign > 0 ? "_Clockwise" : "_CounterClockwise");
}

INSTANTIATE_TEST_SUITE_P(BoardPlay, RowDrag,
                         ::testing::Combine(::testing::Values(kEasy, kHard),
                                            ::testing::Values(kLeftRight, kTopLeftBotRight, kTopRightBotLeft),
                                            ::testing::Values(1, -1)),
                         RowCaseName);

// ---- turns ---------------------------------------------------------------------------

TEST_F(BoardPlay, ADiagonalDragThatTurnsHorizontalBeforeAStepMovesTheLandingRow) {
  const struct {
    Board board;
    Family diagonal;
    int sign;
  } cases[] = {
      {kEasy, kTopLeftBotRight, 1},
      {kEasy, kTopRightBotLeft, -1},
      {kHard, kTopLeftBotRight, -1},
      {kHard, kTopRightBotLeft, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.board.scene) + " from " + kFamilyNames[c.diagonal]);
    const Layout& layout = LayoutFor(c.board);
    Replay r;
    const Effect e = TurnToHorizontal(r, layout, c.diagonal, c.sign);
    Expect(c.board, layout, r, {e});
  }
}

// At 10 frames a second the board drops its rendering size within its first
// seconds. Touches are in the screen's pixels whatever it renders at, so a
// drag then steps as it does at full speed: a release step at 0.8 spacings,
// one step while dragging at 1.6.
TEST_F(BoardPlay, ADragOnASlowDeviceStepsAsItDoesAtFullSpeed) {
  const Layout& layout = LayoutFor(kEasy);
  for (const float spacings : {0.8f, 1.6f}) {
    SCOPED_TRACE(std::to_string(spacings) + " spacings");
    Replay r(4.0);
    const Effect e = AlongRow(r, layout, kLeftRight, 1, spacings, 1);
    const Outcome out = Play(kEasy, r, layout.screen, {"--fps", "10"});
    EXPECT_EQ(out.arrangement, ArrangementText(Apply(layout.Solved(), {e})));
    EXPECT_EQ(out.undo, 1);
  }
}

TEST_F(BoardPlay, AfterAStepTurningTheFingerKeepsTheChain) {
  for (const auto& [board, sign] : {std::pair{kEasy, 1}, std::pair{kHard, -1}}) {
    SCOPED_TRACE(board.scene);
    const Layout& layout = LayoutFor(board);
    Replay r;
    const Effect e = TurnAfterStep(r, layout, sign);
    Expect(board, layout, r, {e});
  }
}

// ---- short touches --------------------------------------------------------------------

TEST_F(BoardPlay, TapsAndReleasesUnderTwentyCanvasUnitsMakeNoMove) {
  // On screens wider and narrower than the canvas, so a length measured in
  // pixels instead of canvas units comes out wrong one way or the other:
  // 18 units are 24 pixels on the wide screen, 25 units 16.7 on the narrow one.
  enum Kind { kTap, kRelease };
  const struct {
    Board board;
    glm::ivec2 screen;
    Kind kind;
    float units;
  } cases[] = {
      {kEasy, {1080, 1920}, kTap, 0},   {kHard, {1080, 1920}, kTap, 0},   {kEasy, {1440, 2560}, kRelease, 18},
      {kEasy, {720, 1280}, kRelease, 25}, {kHard, {720, 1280}, kRelease, 18}, {kHard, {1440, 2560}, kRelease, 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.board.scene) + " " + ScreenFlag(c.screen) +
                 (c.kind == kTap ? " tap" : " release at " + std::to_string(c.units)));
    const Layout& layout = LayoutFor(c.board, c.screen);
    Replay r;
    const Effect e = c.kind == kTap ? Tap(r, layout) : ShortRelease(r, layout, c.units);
    // Even a touch that moved nothing is a finished drag, and the board saves.
    Expect(c.board, layout, r, {e});
  }
}

// ---- the end of a touch -----------------------------------------------------------------

TEST_F(BoardPlay, LiftingOffTheBoardOrOffTheScreenStillEndsTheTouch) {
  // The move is only reported, and the arrangement only saved, when the
  // touch ends; a lift that never reached the board would leave neither.
  for (const Board& board : {kEasy, kHard}) {
    const Layout& layout = LayoutFor(board);
    const glm::vec2 size(layout.screen);
    for (const glm::vec2 lift : {glm::vec2(size.x / 2, size.y - 4), glm::vec2(-150, size.y + 150),
                                 glm::vec2(size.x + 40, -60)}) {
      SCOPED_TRACE(std::string(board.scene) + " lifted at " + std::to_string(lift.x) + ", " + std::to_string(lift.y));
      Replay r;
      const Effect e = StepThenLiftAt(r, layout, lift);
      Expect(board, layout, r, {e});
    }
  }
}

// ---- resolution and resizes ---------------------------------------------------------------

// Touches are measured on the screen, whatever size the scene is drawn at: a
// board that renders at a lowered resolution (the headless clock at 20
// frames a second is slow enough for the adaptive resolution to step down
// after 2 s, and again after 4 s) or on a screen that changed size under it
// takes the same drag to the same steps.
TEST_F(BoardPlay, TheSameDragStepsTheSameRowsAtEveryResolutionAndAfterAResize) {
  const glm::ivec2 tall{1080, 1920}, small{720, 1280};
  const struct {
    const char* what;
    glm::ivec2 screen;  // the run starts on it
    double resizeAt;    // to `small`, when positive
    double dragAt;
    std::vector<std::string> args;
    glm::ivec2 drawnAt;  // the scene's drawing size at the end
  } cases[] = {
      {"full resolution", tall, 0, 0.5, {}, tall},
      // The two drags take 1.5 s; each run ends before the next step down (at 4.1 s).
      {"level 1", tall, 0, 2.2, {"--fps", "20", "--seconds", "4"}, {864, 1536}},
      {"level 0", tall, 0, 4.3, {"--fps", "20", "--seconds", "6.2"}, {648, 1152}},
      {"resized", tall, 0.3, 0.6, {}, small},
      {"resized at level 1", tall, 2.1, 2.3, {"--fps", "20", "--seconds", "4"}, {576, 1024}},
  };
  for (const Board& board : {kEasy, kHard}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(board.scene) + ", " + c.what);
      // The drag is worked out on the screen it is played on.
      const glm::ivec2 playedOn = c.resizeAt > 0 ? small : c.screen;
      const Layout& layout = LayoutFor(board, playedOn);
      Replay r(c.dragAt);
      std::vector<Effect> effects{AlongRow(r, layout, kTopLeftBotRight, 1, 2.6f, 2)};
      r.Pause(0.3);
      effects.push_back(AlongRow(r, layout, kLeftRight, -1, 1.6f, 1));
      std::string text = r.Text();
      if (c.resizeAt > 0)
        text = std::to_string(c.resizeAt) + " resize " + std::to_string(small.x) + " " + std::to_string(small.y) + "\n" + text;
      // Play begins once the start overlay is pressed away, on the screen the run starts on.
      text = ::zorvane::testing::StartTapReplay(c.screen.x, c.screen.y, 0.15) + text;
      SCOPED_TRACE("replay:\n" + text);
      std::ofstream(Path("replay.txt"), std::ios::binary) << text;
      std::vector<std::string> args = c.args;
      args.insert(args.end(), {"--replay", Path("replay.txt"), "--dump-state", Path("state.json")});
      Run(board, c.screen, args);
      const Json state = Parse(ReadFile(Path("state.json")));
      EXPECT_EQ(glm::ivec2(Vec2(Field(Field(state, "render"), "size"))), c.drawnAt);
      const Json* stored = Field(state, "prefs").Find(board.key);
      ASSERT_NE(stored, nullptr);
      EXPECT_EQ(stored->Str(), ArrangementText(Apply(layout.Solved(), effects)));
    }
  }
}

// ---- a session --------------------------------------------------------------------------

TEST_F(BoardPlay, ASessionReplaysToTheSameStateByteForByte) {
  for (const Board& board : {kEasy, kHard}) {
    SCOPED_TRACE(board.scene);
    const Layout& layout = LayoutFor(board);
    // Touch after touch on a board the earlier touches have changed.
    Replay r;
    std::vector<Effect> effects;
    auto next = [&](Effect e) {
      effects.push_back(e);
      r.Pause(0.4);
    };
    next(AlongRow(r, layout, kTopLeftBotRight, 1, 1.6f, 1));
    next(Tap(r, layout));
    next(TurnToHorizontal(r, layout, kTopRightBotLeft, -1));
    next(AlongRow(r, layout, kTopRightBotLeft, -1, 2.6f, 2));
    next(StepThenLiftAt(r, layout, {-150, static_cast<float>(layout.screen.y) + 150}));
    next(TurnAfterStep(r, layout, 1));

    SCOPED_TRACE("replay:\n" + r.Text());
    const Outcome first = Play(board, r);
    const Outcome second = Play(board, r);
    EXPECT_EQ(first.dump, second.dump);
    EXPECT_EQ(first.arrangement, ArrangementText(Apply(layout.Solved(), effects)));
    EXPECT_NE(first.arrangement, ArrangementText(layout.Solved()));
    EXPECT_EQ(first.undo, 5);
  }
}

}  // namespace
}  // namespace zorvane
