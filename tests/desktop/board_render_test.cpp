// Both boards drawn by the game binary with no display: each slot shows its colour where the layout dump puts it, a
// drag moves them, every screen shape shows the whole board, and with symbols on every piece shows its colour's glyph.
#include <sys/wait.h>

#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "scenes/board_palette.h"
#include "tests/desktop/desktop_env.h"
#include "tests/driver/json_reader.h"
#include "tests/support/process.h"
#include "tests/support/start_tap.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using ::zorvane::testing::ReadFile;
using ::zorvane::testing::ShellQuote;
using testing::Json;
using testing::JsonReader;

struct Png {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;

  // The mean colour (0..255) of the pixels within `radius` of a point given
  // from the top-left, as the layout dump gives slot centres.
  glm::vec3 Mean(glm::vec2 at, float radius) const {
    glm::vec3 sum(0);
    int count = 0;
    const int r = static_cast<int>(std::ceil(radius));
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) {
        if (static_cast<float>(dx * dx + dy * dy) > radius * radius) continue;
        const int x = static_cast<int>(std::lround(at.x)) + dx, y = static_cast<int>(std::lround(at.y)) + dy;
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        const unsigned char* p = &rgba[4 * (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x))];
        sum += glm::vec3(p[0], p[1], p[2]);
        ++count;
      }
    }
    return count ? sum / static_cast<float>(count) : glm::vec3(-1000);
  }
};

std::optional<Png> LoadPng(const fs::path& path) {
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) return std::nullopt;
  Png png{w, h, std::vector<unsigned char>(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4)};
  stbi_image_free(data);
  return png;
}

struct Slot {
  int id = 0;
  int color = 0;      // its solving colour
  glm::vec2 screen;   // pixels from the top-left
};

struct Layout {
  glm::ivec2 screen{0};
  std::vector<Slot> slots;                 // by id
  std::vector<std::vector<int>> rows;      // the LeftRight rings, slot ids left to right
  float spacing = 0;                       // pixels between edge-sharing slot centres
};

Layout ReadLayout(const std::string& text) {
  const auto json = JsonReader::Parse(text);
  Layout out;
  if (!json) return out;
  const auto& screen = json->Find("screen")->Array();
  out.screen = {static_cast<int>(screen[0].Number()), static_cast<int>(screen[1].Number())};
  for (const Json& s : json->Find("slots")->Array()) {
    const auto& p = s.Find("screen")->Array();
    out.slots.push_back({static_cast<int>(s.Find("id")->Number()), static_cast<int>(s.Find("default")->Number()),
                         {static_cast<float>(p[0].Number()), static_cast<float>(p[1].Number())}});
  }
  for (const Json& c : json->Find("chains")->Array()) {
    if (c.Find("type")->Str() != "LeftRight") continue;
    std::vector<int> ring;
    for (const Json& id : c.Find("ring")->Array()) ring.push_back(static_cast<int>(id.Number()));
    out.rows.push_back(ring);
  }
  // Neighbours in a row share an edge.
  for (const auto& row : out.rows)
    if (row.size() >= 2 && out.spacing == 0)
      out.spacing = glm::distance(out.slots[static_cast<size_t>(row[0])].screen,
                                  out.slots[static_cast<size_t>(row[1])].screen);
  return out;
}

// The palette as 0..255 RGB.
std::vector<glm::vec3> Palette() {
  const BoardColorObject palette = MakeBoardPalette();
  std::vector<glm::vec3> out;
  for (int c = 0; c < ELEMENT_COLOR_COUNT; ++c) {
    const Color& k = palette[static_cast<ElementColor>(c)].DefaultColor;
    out.push_back(255.0f * glm::vec3(k.r, k.g, k.b));
  }
  return out;
}

// One light, one tone curve: a piece's top face, seen straight from above,
// shows its palette colour scaled and lifted by the same amounts on every
// slot of the board. The check fits that one scale and lift to the whole
// screenshot, then asks of each slot that it is within a tolerance of its
// own palette colour so lit, and nearer to it than to any other.
class ColorJudge {
 public:
  static constexpr float TOLERANCE = 24;  // per channel, of 255

  ColorJudge(const std::vector<glm::vec3>& seen, const std::vector<int>& expected) : palette_(Palette()) {
    // Least squares of seen = scale * palette + lift over every channel of
    // every slot, leaving out channels the tone curve has clipped.
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < seen.size(); ++i) {
      for (int k = 0; k < 3; ++k) {
        if (seen[i][k] >= 250) continue;
        const double x = palette_[static_cast<size_t>(expected[i])][k], y = seen[i][k];
        n += 1;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
      }
    }
    const double d = n * sxx - sx * sx;
    scale_ = d > 0 ? static_cast<float>((n * sxy - sx * sy) / d) : 0;
    lift_ = n > 0 ? static_cast<float>((sy - scale_ * sx) / n) : 0;
  }
  float Scale() const { return scale_; }
  float Lift() const { return lift_; }
  glm::vec3 Lit(int color) const {
    return glm::clamp(scale_ * palette_[static_cast<size_t>(color)] + lift_, glm::vec3(0), glm::vec3(255));
  }
  float Off(const glm::vec3& seen, int color) const {
    const glm::vec3 d = glm::abs(seen - Lit(color));
    return std::max({d.x, d.y, d.z});
  }
  int Nearest(const glm::vec3& seen) const {
    int best = 0;
    for (int c = 1; c < ELEMENT_COLOR_COUNT; ++c)
      if (Off(seen, c) < Off(seen, best)) best = c;
    return best;
  }

 private:
  std::vector<glm::vec3> palette_;
  float scale_ = 0, lift_ = 0;
};

// Checks a screenshot against the colours the slots should show.
void ExpectSlotColors(const Png& png, const Layout& layout, const std::vector<int>& expected) {
  ASSERT_EQ(png.width, layout.screen.x);
  ASSERT_EQ(png.height, layout.screen.y);
  ASSERT_EQ(expected.size(), layout.slots.size());
  std::vector<glm::vec3> seen;
  for (const Slot& s : layout.slots) seen.push_back(png.Mean(s.screen, 0.12f * layout.spacing));
  const ColorJudge judge(seen, expected);
  // A blank or washed-out frame has no such light.
  EXPECT_GT(judge.Scale(), 0.4f);
  EXPECT_LT(judge.Scale(), 1.6f);
  for (const Slot& s : layout.slots) {
    const glm::vec3& c = seen[static_cast<size_t>(s.id)];
    const int want = expected[static_cast<size_t>(s.id)];
    EXPECT_LE(judge.Off(c, want), ColorJudge::TOLERANCE)
        << "slot " << s.id << " at (" << s.screen.x << ", " << s.screen.y << ") shows (" << c.r << ", " << c.g << ", "
        << c.b << "), colour " << want << " lit would be (" << judge.Lit(want).r << ", " << judge.Lit(want).g << ", "
        << judge.Lit(want).b << ")";
    EXPECT_EQ(judge.Nearest(c), want) << "slot " << s.id;
  }
}

std::vector<int> Solved(const Layout& layout) {
  std::vector<int> out;
  for (const Slot& s : layout.slots) out.push_back(s.color);
  return out;
}

class BoardRender : public ::testing::Test {
 protected:
  // A failed test leaves its screenshots to look at.
  BoardRender() { root_.KeepIfFailed(); }
  std::string Path(const std::string& file) const { return (root_ / file).string(); }

  // The binary on the offscreen driver, on the regular board with a fresh store.
  void Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--set", "v1.0-tutorial=1"});
    std::string command = ::zorvane::testing::OwnHome(root_) + ShellQuote(ZORVANE_BINARY);
    for (const std::string& a : ::zorvane::testing::OnBoard(args)) command += " " + ShellQuote(a);
    command += " >" + ShellQuote(Path("stdout")) + " 2>" + ShellQuote(Path("stderr")) + " </dev/null";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0)
        << "status " << raw << " (signal " << (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0) << ") from " << command << "\n"
        << ReadFile(Path("stderr"));
  }
  // The start overlay pressed away on a screen "WxH", as replay lines.
  static std::string StartTap(const std::string& screen) {
    const size_t x = screen.find('x');
    return ::zorvane::testing::StartTapReplay(std::stoi(screen.substr(0, x)), std::stoi(screen.substr(x + 1)), 0.2);
  }
  // A headless run of `seconds` that dumps the layout and shoots its last frame.
  void Shoot(const std::string& scene, const std::string& screen, double seconds, std::vector<std::string> more = {}) {
    const std::string at = std::to_string(seconds);
    more.insert(more.begin(), {"--headless", "--scene", scene, "--screen", screen, "--seconds", at, "--dump-layout",
                               Path("layout.json"), "--screenshot", at + ":" + Path("frame.png")});
    Run(more);
  }
  Layout ReadLayoutDump() const { return ReadLayout(ReadFile(Path("layout.json"))); }

  ::zorvane::testing::TestFolder root_;
};

struct ScreenShape {
  const char* scene;
  const char* screen;
};

void PrintTo(const ScreenShape& s, std::ostream* os) { *os << s.scene << " on " << s.screen; }

class BoardOnScreen : public BoardRender, public ::testing::WithParamInterface<ScreenShape> {};

// From a tall phone to a tablet, the whole board is on screen and drawn
// where the touch layout expects it.
TEST_P(BoardOnScreen, ShowsEverySlotInItsColourInsideTheScreen) {
  const ScreenShape& shape = GetParam();
  // The start press on the solved board flashes the glow, which washes the
  // colours out; the picture is taken well past the flash and the overlay's fade.
  std::ofstream(Path("start.replay")) << StartTap(shape.screen);
  ASSERT_NO_FATAL_FAILURE(Shoot(shape.scene, shape.screen, 2, {"--replay", Path("start.replay")}));
  const Layout layout = ReadLayoutDump();
  ASSERT_FALSE(layout.slots.empty());
  ASSERT_GT(layout.spacing, 0);
  // A slot's triangle lies within one spacing of its centre.
  for (const Slot& s : layout.slots) {
    EXPECT_GE(s.screen.x - layout.spacing, 0) << "slot " << s.id;
    EXPECT_GE(s.screen.y - layout.spacing, 0) << "slot " << s.id;
    EXPECT_LE(s.screen.x + layout.spacing, static_cast<float>(layout.screen.x)) << "slot " << s.id;
    EXPECT_LE(s.screen.y + layout.spacing, static_cast<float>(layout.screen.y)) << "slot " << s.id;
  }
  const auto png = LoadPng(Path("frame.png"));
  ASSERT_TRUE(png) << "no readable screenshot";
  ExpectSlotColors(*png, layout, Solved(layout));
}

INSTANTIATE_TEST_SUITE_P(Shapes, BoardOnScreen,
                         ::testing::Values(ScreenShape{"EasyScene", "486x1080"}, ScreenShape{"EasyScene", "1080x1920"},
                                           ScreenShape{"EasyScene", "1080x1440"}, ScreenShape{"HardScene", "486x1080"},
                                           ScreenShape{"HardScene", "1080x1920"}, ScreenShape{"HardScene", "1080x1440"}),
                         [](const auto& p) {
                           std::string name = std::string(p.param.scene) + "_" + p.param.screen;
                           std::replace(name.begin(), name.end(), 'x', '_');
                           return name;
                         });

class BoardDrag : public BoardRender, public ::testing::WithParamInterface<const char*> {};

// A drag of 1.6 spacings to the right along a row of five rolls that row
// one slot on: each of its slots shows the colour of its left neighbour,
// the last one's wrapping round to the first; the rest stay as they were.
TEST_P(BoardDrag, MovesTheColoursOfTheDraggedRowOneSlot) {
  ASSERT_NO_FATAL_FAILURE(Shoot(GetParam(), "540x960", 0));
  const Layout layout = ReadLayoutDump();
  const std::vector<int>* row = nullptr;
  for (const auto& r : layout.rows)
    if (r.size() == 5) row = &r;
  ASSERT_NE(row, nullptr);
  const glm::vec2 first = layout.slots[static_cast<size_t>(row->front())].screen;
  const glm::vec2 last = layout.slots[static_cast<size_t>(row->back())].screen;
  const float step = (last.x - first.x) / 4;
  const glm::vec2 start = layout.slots[static_cast<size_t>((*row)[2])].screen;
  std::string replay =
      StartTap("540x960") + "0.5 down " + std::to_string(start.x) + " " + std::to_string(start.y) + "\n";
  for (int i = 1; i <= 8; ++i)
    replay += std::to_string(0.5 + 0.05 * i) + " move " + std::to_string(start.x + 0.2f * step * static_cast<float>(i)) +
              " " + std::to_string(start.y) + "\n";
  replay += "0.95 up " + std::to_string(start.x + 1.6f * step) + " " + std::to_string(start.y) + "\n";
  std::ofstream(Path("drag.replay")) << replay;

  // Well after the roll has settled.
  ASSERT_NO_FATAL_FAILURE(Shoot(GetParam(), "540x960", 3, {"--replay", Path("drag.replay")}));
  std::vector<int> expected = Solved(layout);
  const size_t n = row->size();
  for (size_t i = 0; i < n; ++i)
    expected[static_cast<size_t>((*row)[(i + 1) % n])] = layout.slots[static_cast<size_t>((*row)[i])].color;
  ASSERT_NE(expected, Solved(layout)) << "a row of one colour shows no move";
  const auto png = LoadPng(Path("frame.png"));
  ASSERT_TRUE(png);
  SCOPED_TRACE("replay:\n" + replay);
  ExpectSlotColors(*png, layout, expected);
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardDrag, ::testing::Values("EasyScene", "HardScene"),
                         [](const auto& p) { return std::string(p.param); });

// A piece's glyph as the screenshot shows it: which cells of a disc grid
// around the slot's centre (reaching 0.4 spacings out, past the glyph's rim
// and short of the piece's edges) are dark, sampled turned by `degrees` and
// mirrored if asked, so two glyphs compare whichever way their pieces rolled.
class GlyphMask {
 public:
  static constexpr int N = 48;
  static constexpr float REACH = 0.4f;  // spacings

  GlyphMask(const Png& png, glm::vec2 centre, float spacing, float degrees = 0, bool mirror = false) {
    const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    for (int j = 0; j < N; ++j) {
      for (int i = 0; i < N; ++i) {
        glm::vec2 q((static_cast<float>(i) + 0.5f) / N * 2 - 1, (static_cast<float>(j) + 0.5f) / N * 2 - 1);
        if (glm::dot(q, q) > 1) continue;
        if (mirror) q.x = -q.x;
        const glm::vec2 at = centre + REACH * spacing * glm::vec2(c * q.x - s * q.y, s * q.x + c * q.y);
        const glm::vec3 k = png.Mean(at, 0.5f);
        const bool dark = std::max({k.r, k.g, k.b}) < DARK;
        cells_[static_cast<size_t>(j * N + i)] = dark ? 1 : 0;
        ++inDisc_;
        dark_ += dark ? 1 : 0;
      }
    }
  }
  // The dark share of the disc.
  float Dark() const { return static_cast<float>(dark_) / static_cast<float>(std::max(inDisc_, 1)); }
  // Intersection over union with `other` as it stands.
  float Overlap(const GlyphMask& other) const {
    int both = 0, either = 0;
    for (size_t k = 0; k < cells_.size(); ++k) {
      both += cells_[k] & other.cells_[k];
      either += cells_[k] | other.cells_[k];
    }
    return either ? static_cast<float>(both) / static_cast<float>(either) : 0;
  }

 private:
  // The glyph's body is near black; the darkest lit piece colour stays well above.
  static constexpr float DARK = 70;
  std::array<unsigned char, N * N> cells_{};
  int inDisc_ = 0, dark_ = 0;
};

// How alike the glyph at `at` is to `reference`, over every way a roll can
// turn a piece: twelfths of a turn, mirrored or not.
float Likeness(const Png& png, glm::vec2 at, float spacing, const GlyphMask& reference) {
  float best = 0;
  for (const bool mirror : {false, true})
    for (int k = 0; k < 12; ++k)
      best = std::max(best, GlyphMask(png, at, spacing, 30.0f * static_cast<float>(k), mirror).Overlap(reference));
  return best;
}

// Each slot shows a glyph, the one of the colour `expected` puts there: the
// nearest of the references, one per colour, cut from `solved`.
void ExpectSlotGlyphs(const Png& solved, const Png& png, const Layout& layout, const std::vector<int>& expected) {
  std::map<int, GlyphMask> reference;
  for (const Slot& s : layout.slots) reference.try_emplace(s.color, solved, s.screen, layout.spacing);
  for (const Slot& s : layout.slots) {
    const int want = expected[static_cast<size_t>(s.id)];
    SCOPED_TRACE("slot " + std::to_string(s.id) + " of colour " + std::to_string(want));
    EXPECT_GT(GlyphMask(png, s.screen, layout.spacing).Dark(), 0.08f) << "no glyph";
    int nearest = -1;
    float best = -1, own = 0;
    for (const auto& [color, mask] : reference) {
      const float like = Likeness(png, s.screen, layout.spacing, mask);
      if (color == want) own = like;
      if (like > best) best = like, nearest = color;
    }
    EXPECT_EQ(nearest, want) << "its glyph is nearest colour " << nearest << "'s (" << best << " against " << own
                             << ")";
    EXPECT_GT(own, 0.75f);
  }
}

class BoardSymbols : public BoardRender, public ::testing::WithParamInterface<const char*> {};

// The glyphs tell every colour from every other, on the pieces of the
// solved board, and move with their pieces through a step of a row.
TEST_P(BoardSymbols, EveryColourShowsItsOwnGlyphAndAStepCarriesItAlong) {
  const std::string screen = "1080x1920";
  std::ofstream(Path("start.replay")) << StartTap(screen);
  ASSERT_NO_FATAL_FAILURE(Shoot(GetParam(), screen, 2, {"--replay", Path("start.replay")}));
  const auto plain = LoadPng(Path("frame.png"));
  ASSERT_TRUE(plain);
  const Layout layout = ReadLayoutDump();
  ASSERT_NO_FATAL_FAILURE(Shoot(GetParam(), screen, 2, {"--replay", Path("start.replay"), "--set", "v1.0-symbols=1"}));
  const auto solved = LoadPng(Path("frame.png"));
  ASSERT_TRUE(solved);
  // Off, no piece carries one.
  for (const Slot& s : layout.slots) EXPECT_LT(GlyphMask(*plain, s.screen, layout.spacing).Dark(), 0.01f) << s.id;
  // The colours' glyphs are unlike each other whichever way they are turned.
  std::map<int, glm::vec2> firstOf;
  for (const Slot& s : layout.slots) firstOf.try_emplace(s.color, s.screen);
  ASSERT_GE(firstOf.size(), 4u);
  for (const auto& [a, at] : firstOf) {
    for (const auto& [b, other] : firstOf) {
      if (a >= b) continue;
      EXPECT_LT(Likeness(*solved, other, layout.spacing, GlyphMask(*solved, at, layout.spacing)), 0.7f)
          << "colours " << a << " and " << b;
    }
  }
  ExpectSlotGlyphs(*solved, *solved, layout, Solved(layout));

  // One step of the longest row to the right, by a drag of 1.6 spacings from its middle.
  const std::vector<int>* row = &layout.rows.front();
  for (const auto& r : layout.rows)
    if (r.size() > row->size()) row = &r;
  const glm::vec2 first = layout.slots[static_cast<size_t>(row->front())].screen;
  const glm::vec2 last = layout.slots[static_cast<size_t>(row->back())].screen;
  const float step = (last.x - first.x) / static_cast<float>(row->size() - 1);
  const glm::vec2 start = layout.slots[static_cast<size_t>((*row)[row->size() / 2])].screen;
  std::string replay = StartTap(screen) + "0.5 down " + std::to_string(start.x) + " " + std::to_string(start.y) + "\n";
  for (int i = 1; i <= 8; ++i)
    replay += std::to_string(0.5 + 0.05 * i) + " move " +
              std::to_string(start.x + 0.2f * step * static_cast<float>(i)) + " " + std::to_string(start.y) + "\n";
  replay += "0.95 up " + std::to_string(start.x + 1.6f * step) + " " + std::to_string(start.y) + "\n";
  std::ofstream(Path("drag.replay")) << replay;
  ASSERT_NO_FATAL_FAILURE(Shoot(GetParam(), screen, 3, {"--replay", Path("drag.replay"), "--set", "v1.0-symbols=1"}));
  const auto stepped = LoadPng(Path("frame.png"));
  ASSERT_TRUE(stepped);
  std::vector<int> expected = Solved(layout);
  const size_t n = row->size();
  for (size_t i = 0; i < n; ++i)
    expected[static_cast<size_t>((*row)[(i + 1) % n])] = layout.slots[static_cast<size_t>((*row)[i])].color;
  ASSERT_NE(expected, Solved(layout)) << "a row of one colour shows no move";
  SCOPED_TRACE("replay:\n" + replay);
  ExpectSlotGlyphs(*solved, *stepped, layout, expected);
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardSymbols, ::testing::Values("EasyScene", "HardScene"),
                         [](const auto& p) { return std::string(p.param); });

// The window draws the same frame a headless run does, and shoots it too.
TEST_F(BoardRender, TheWindowShowsTheBoardAndSavesItsScreenshot) {
  ASSERT_NO_FATAL_FAILURE(Shoot("EasyScene", "540x960", 0));
  const Layout layout = ReadLayoutDump();
  fs::remove(Path("frame.png"));
  std::ofstream(Path("start.replay")) << StartTap("540x960");
  ASSERT_NO_FATAL_FAILURE(Run({"--scene", "EasyScene", "--prefs", Path("window.sqlite"), "--seconds", "2.5", "--replay",
                               Path("start.replay"), "--screenshot", "2:" + Path("frame.png")}));
  const auto png = LoadPng(Path("frame.png"));
  ASSERT_TRUE(png) << "the window saved no screenshot";
  // The window opens at 540 x 960 when not told otherwise.
  ExpectSlotColors(*png, layout, Solved(layout));
}

}  // namespace
}  // namespace zorvane
