// Replay files: the event lines, comments and blank lines, the flip to y up, ordering by time, and each malformed line.
#include "app/replay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/driver/comma_locale.h"

namespace zorvane {
namespace {

using ::testing::HasSubstr;

constexpr int kHeight = 1920;

std::vector<ReplayEvent> Good(std::string_view text) {
  ParsedReplay r = ParseReplay(text, "r.txt", kHeight);
  EXPECT_TRUE(r.events) << r.error;
  return r.events ? *r.events : std::vector<ReplayEvent>{};
}

TEST(Replay, ReadsEventsCommentsAndBlankLines) {
  const auto events = Good(
      "# a drag along the top row\n"
      "\n"
      "0.5 down 540 100\n"
      "   \t  \n"
      "0.6\tmove  560.5   100  # finger slides right\n"
      "0.75 up 600 -20\r\n"  // a file saved on Windows; released above the screen
      "1e0 down 0 1920");    // no newline at the end
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].time, 0.5);
  EXPECT_EQ(events[0].action, PointerAction::Down);
  EXPECT_EQ(events[0].line, 3);
  EXPECT_EQ(events[1].action, PointerAction::Move);
  EXPECT_EQ(events[1].position.x, 560.5f);
  EXPECT_EQ(events[1].line, 5);
  EXPECT_EQ(events[2].action, PointerAction::Up);
  EXPECT_EQ(events[3].time, 1.0);
  EXPECT_EQ(events[3].line, 7);
}

TEST(Replay, FlipsToYUpFromTheBottomLeft) {
  const auto events = Good("0 down 10 0\n0 move 10 1920\n0 up 10 480.25\n");
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].position, glm::vec2(10, 1920));  // top edge
  EXPECT_EQ(events[1].position, glm::vec2(10, 0));     // bottom edge
  EXPECT_EQ(events[2].position, glm::vec2(10, 1439.75f));
  const ParsedReplay small = ParseReplay("0 down 10 100\n", "r", 400);
  ASSERT_TRUE(small.events);
  EXPECT_EQ(small.events->at(0).position.y, 300.0f);
}

TEST(Replay, AResizeChangesTheScreenThatLaterPositionsFlipOn) {
  const auto events = Good("0 down 10 100\n0.5 resize 720 1280\n0.6 up 10 100\n");
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, ReplayEventKind::Pointer);
  EXPECT_EQ(events[0].position.y, 1820.0f);
  EXPECT_EQ(events[1].kind, ReplayEventKind::Resize);
  EXPECT_EQ(events[1].screen, glm::ivec2(720, 1280));
  EXPECT_EQ(events[1].time, 0.5);
  EXPECT_EQ(events[2].position.y, 1180.0f);
}

TEST(Replay, SortsByTimeKeepingFileOrderWithinATime) {
  const auto events = Good("2 up 0 0\n1 down 0 0\n1 move 1 0\n0.5 move 2 0\n1 move 3 0\n");
  ASSERT_EQ(events.size(), 5u);
  const int lines[] = {4, 2, 3, 5, 1};
  for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].line, lines[i]) << i;
}

TEST(Replay, EmptyOrCommentOnlyFilesHoldNoEvents) {
  EXPECT_TRUE(Good("").empty());
  EXPECT_TRUE(Good("# nothing yet\n\n#\n").empty());
}

TEST(Replay, NumbersIgnoreTheLocale) {
  testing::CommaLocale comma;
  if (!comma.Active()) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  const auto events = Good("0.25 down 1.5 2.5\n");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].time, 0.25);
  EXPECT_EQ(events[0].position.x, 1.5f);
}

struct BadLine {
  std::string text;
  int line;
  std::string problem;
};

TEST(Replay, MalformedLinesNameTheirLine) {
  const BadLine cases[] = {
      {"0 down 1 2\nnonsense\n", 2, "found only 1 field"},
      {"0 down 1\n", 1, "found only 3 field"},
      {"# ok\n\n0 down 1 2 3\n", 3, "unexpected '3'"},
      {"0 down 1 2 # fine\n0 tap 1 2\n", 2, "unknown event 'tap'"},
      {"0 DOWN 1 2\n", 1, "unknown event"},
      {"x down 1 2\n", 1, "time 'x' is not a finite number"},
      {"0,5 down 1 2\n", 1, "time '0,5'"},
      {"-0.1 down 1 2\n", 1, "negative"},
      {"inf down 1 2\n", 1, "not a finite number"},
      {"nan down 1 2\n", 1, "not a finite number"},
      {"+1 down 1 2\n", 1, "time '+1'"},
      {"90000 down 1 2\n", 1, "past the longest run"},
      {"0 down a 2\n", 1, "X 'a'"},
      {"0 down 1 2px\n", 1, "Y '2px'"},
      {"0 move 1e39 2\n", 1, "X '1e39'"},  // beyond a float
      {"0 up 1 nan\n", 1, "Y 'nan'"},
      {"\n\n\n\n0 down 1 2\n0 up 1\n", 6, "found only 3"},
      {"0 resize 720\n", 1, "found only 3"},
      {"0 resize 0 1280\n", 1, "width '0' is not a whole number of pixels from 1 to 16384"},
      {"0 resize 720 1280.5\n", 1, "height '1280.5'"},
      {"0 resize 720 99999\n", 1, "height '99999'"},
      {"0 resize -720 1280\n", 1, "width '-720'"},
      {"0 resize 720 1280 1\n", 1, "unexpected '1'"},
  };
  for (const BadLine& c : cases) {
    SCOPED_TRACE(c.text);
    const ParsedReplay r = ParseReplay(c.text, "play.txt", kHeight);
    EXPECT_FALSE(r.events);
    EXPECT_THAT(r.error, HasSubstr("replay play.txt line " + std::to_string(c.line) + ": "));
    EXPECT_THAT(r.error, HasSubstr(c.problem));
  }
}

TEST(Replay, LoadReadsAFileAndRefusesWhatIsNotOne) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "replay_load_test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto file = dir / "r.txt";
  std::ofstream(file) << "0.1 down 5 10\n0.2 up 5 10\n";
  const ParsedReplay good = LoadReplay(file, kHeight);
  ASSERT_TRUE(good.events) << good.error;
  EXPECT_EQ(good.events->size(), 2u);

  const ParsedReplay missing = LoadReplay(dir / "absent.txt", kHeight);
  EXPECT_FALSE(missing.events);
  EXPECT_THAT(missing.error, HasSubstr("absent.txt"));
  EXPECT_THAT(missing.error, HasSubstr("cannot open"));

  const ParsedReplay folder = LoadReplay(dir, kHeight);
  EXPECT_FALSE(folder.events);
  EXPECT_THAT(folder.error, HasSubstr("folder"));

  std::ofstream(file) << "0.1 down 5 10\n0.2 lift 5 10\n";
  const ParsedReplay bad = LoadReplay(file, kHeight);
  EXPECT_THAT(bad.error, HasSubstr("replay " + file.string() + " line 2: "));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zorvane
