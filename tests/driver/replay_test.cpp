// Replay files: the event lines, comments and blank lines, the flip to y up, time order, each malformed line, and the size cap.
#include "app/replay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>

#include "tests/driver/comma_locale.h"
#include "tests/support/test_folder.h"

namespace zorvane {
namespace {

using ::testing::HasSubstr;

// Replay lines count y down from the top edge and events hold y up, so with this height a y of 100
// becomes 1820, until a resize line changes the height.
constexpr int kHeight = 1920;

// A refused text is recorded as a failure with the parser's message, and the caller then gets an
// empty list, so its size assertion stops the test before anything is indexed.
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
  // The carriage return before this line's newline must not stick to the last field, or Y would
  // read as malformed.
  EXPECT_EQ(events[2].action, PointerAction::Up);
  EXPECT_EQ(events[3].time, 1.0);
  EXPECT_EQ(events[3].line, 7);
}

TEST(Replay, FlipsToYUpFromTheBottomLeft) {
  const auto events = Good("0 down 10 0\n0 move 10 1920\n0 up 10 480.25\n");
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].position, glm::vec2(10, 1920));  // top edge
  EXPECT_EQ(events[1].position, glm::vec2(10, 0));     // bottom edge
  // 1920 - 480.25 is 1439.75, which a float holds exactly, so plain equality is enough.
  EXPECT_EQ(events[2].position, glm::vec2(10, 1439.75f));
  // The flip uses the height passed in, not a fixed one: 400 - 100 is 300.
  const ParsedReplay small = ParseReplay("0 down 10 100\n", "r", 400);
  ASSERT_TRUE(small.events);
  EXPECT_EQ(small.events->at(0).position.y, 300.0f);
}

TEST(Replay, AResizeChangesTheScreenThatLaterPositionsFlipOn) {
  // The same written y of 100 gives 1920 - 100 = 1820 before the resize and 1280 - 100 = 1180
  // after it. The first event keeps its own value.
  const auto events = Good("0 down 10 100\n0.5 resize 720 1280\n0.6 up 10 100\n");
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, ReplayEventKind::Pointer);
  EXPECT_EQ(events[0].position.y, 1820.0f);
  EXPECT_EQ(events[1].kind, ReplayEventKind::Resize);
  EXPECT_EQ(events[1].screen, glm::ivec2(720, 1280));
  EXPECT_EQ(events[1].time, 0.5);
  EXPECT_EQ(events[2].position.y, 1180.0f);
}

// A text to be refused, the 1-based line the message must name, and a part of the message that
// tells why.
struct BadLine {
  std::string text;
  int line;
  std::string problem;
};

TEST(Replay, EventsPlayInFileOrderAndMayShareATime) {
  const auto events = Good("0.5 down 0 0\n1 move 1 0\n1 move 2 0\n# a pause\n1 up 3 0\n2 down 4 0\n");
  ASSERT_EQ(events.size(), 5u);
  const int lines[] = {1, 2, 3, 5, 6};
  for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].line, lines[i]) << i;
}

// Sorting a time that goes back into place would play another session
// than the one written: 0.07 for 0.7 would lift the finger before it lands.
TEST(Replay, ATimeThatGoesBackIsRefusedWithItsLine) {
  const BadLine cases[] = {
      {"0.5 down 1 2\n0.6 move 1 2\n0.07 up 1 2\n", 3,
       "time 0.07 comes before the time of line 2 (0.6); events must be in time order"},
      {"1 down 1 2\n# comment\n\n0.999999 up 1 2\n", 4, "comes before the time of line 1 (1)"},
      {"0 down 1 2\n5 move 1 2\n5 move 1 2\n4 up 1 2\n", 4, "comes before the time of line 3 (5)"},
      {"0 down 1 2\n2 resize 720 1280\n1 up 1 2\n", 3, "comes before the time of line 2 (2)"},
      {"0 down 1 2\n2 up 1 2\n1 resize 720 1280\n", 3, "comes before the time of line 2 (2)"},
  };
  for (const BadLine& c : cases) {
    SCOPED_TRACE(c.text);
    const ParsedReplay r = ParseReplay(c.text, "play.txt", kHeight);
    // One bad line refuses the whole replay: no list of the good lines before it is handed back.
    EXPECT_FALSE(r.events);
    EXPECT_THAT(r.error, HasSubstr("replay 'play.txt' line " + std::to_string(c.line) + ": "));
    EXPECT_THAT(r.error, HasSubstr(c.problem));
  }
}

TEST(Replay, TheEdgesOfTheRangesAreTaken) {
  // Both limits are inclusive and apply to the numbers as written. The flip comes afterwards, so a
  // y of -1000000 is taken although it ends up at 1920 + 1000000 = 1001920.
  const auto events = Good("0 down -1000000 1e6\n86400 up 1000000 -1000000\n");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].position, glm::vec2(-1e6f, kHeight - 1e6f));
  EXPECT_EQ(events[1].time, 86400.0);
  EXPECT_EQ(events[1].position, glm::vec2(1e6f, kHeight + 1e6f));
}

// The smallest numbers each type holds above 0: a time (a double) down to
// 4.9e-324, a coordinate (a float) down to 1e-45.
TEST(Replay, TheSmallestNumbersAboveZeroAreTaken) {
  const auto events = Good("4.9e-324 down 1e-45 2\n");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].time, std::numeric_limits<double>::denorm_min());
  EXPECT_EQ(events[0].position.x, std::numeric_limits<float>::denorm_min());
}

TEST(Replay, EmptyOrCommentOnlyFilesHoldNoEvents) {
  // Good also checks that the parse succeeded, so an empty list here means no events and not a
  // refusal.
  EXPECT_TRUE(Good("").empty());
  EXPECT_TRUE(Good("# nothing yet\n\n#\n").empty());
}

TEST(Replay, NumbersIgnoreTheLocale) {
  // Where the decimal mark is a comma, number reading that follows the locale would stop at the
  // point and take 0.25 for 0.
  testing::CommaLocale comma;
  if (!comma.Active()) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  const auto events = Good("0.25 down 1.5 2.5\n");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].time, 0.25);
  EXPECT_EQ(events[0].position.x, 1.5f);
}

TEST(Replay, KeyLinesNameTheKeyAsTheDesktopDoes) {
  // A key's name may hold a space or be a punctuation mark, so the last field is the state and
  // what lies between it and the word key is the name. A trailing comment is cut off first.
  const std::vector<ReplayEvent> events =
      Good("0.5 key Escape down\n0.6 key Escape up\n0.7 key Left Shift down\n0.8 key , up # a comma\n0.9 down 1 2\n");
  ASSERT_EQ(events.size(), 5u);
  const struct {
    const char* key;
    bool down;
  } want[] = {{"Escape", true}, {"Escape", false}, {"Left Shift", true}, {",", false}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(events[i].kind, ReplayEventKind::Key);
    EXPECT_EQ(events[i].key, want[i].key);
    EXPECT_EQ(events[i].keyDown, want[i].down);
  }
  EXPECT_DOUBLE_EQ(events[2].time, 0.7);
  EXPECT_EQ(events[4].kind, ReplayEventKind::Pointer);
}

TEST(Replay, MalformedLinesNameTheirLine) {
  // The cases also fix which complaint wins. A negative time is called negative even when it
  // overflows (-1e400) or is infinite, while 1e400 and inf are past the longest run. A coordinate
  // too big for a float, such as 1e39, gets the same message as 1000001. A number must fill its
  // field, so 2px is refused, and event words are matched by case.
  const BadLine cases[] = {
      {"0 down 1 2\nnonsense\n", 2, "found only 1 field"},
      {"0 down 1\n", 1, "found only 3 field"},
      {"# ok\n\n0 down 1 2 3\n", 3, "unexpected '3'"},
      {"0 down 1 2 # fine\n0 tap 1 2\n", 2, "unknown event 'tap'"},
      {"0 DOWN 1 2\n", 1, "unknown event"},
      {"x down 1 2\n", 1, "time 'x' is not a number of seconds"},
      {"0,5 down 1 2\n", 1, "time '0,5'"},
      {"-0.1 down 1 2\n", 1, "time '-0.1' is negative"},
      {"-1e400 down 1 2\n", 1, "negative"},
      {"-inf down 1 2\n", 1, "negative"},
      {"inf down 1 2\n", 1, "time 'inf' is past the longest run (86400 s)"},
      {"1e400 down 1 2\n", 1, "past the longest run"},
      {"nan down 1 2\n", 1, "time 'nan' is not a number of seconds"},
      {"+1 down 1 2\n", 1, "time '+1'"},
      {"90000 down 1 2\n", 1, "past the longest run"},
      {"0 down a 2\n", 1, "X 'a' is not a number (-1000000 to 1000000 pixels)"},
      // Inside the range, but nearer 0 than the type holds: not "out of range".
      {"0 down 4.9e-324 2\n", 1, "X '4.9e-324' is too near 0 for a 32-bit float (the nearest it has is 0, and the "
                                  "smallest above 0 is 1e-45); write 0"},
      {"1e-400 down 1 2\n", 1, "time '1e-400' is too near 0 for a 64-bit float"},
      {"0 down 1 2px\n", 1, "Y '2px' is not a number"},
      {"0 move 1e39 2\n", 1, "X '1e39' is out of range (-1000000 to 1000000 pixels)"},  // beyond a float
      {"0 move 1000001 2\n", 1, "X '1000001' is out of range"},
      {"0 move 1 -1e7\n", 1, "Y '-1e7' is out of range"},
      {"0 move 1 -inf\n", 1, "Y '-inf' is out of range"},
      {"0 up 1 nan\n", 1, "Y 'nan' is not a number"},
      {"0 up 1\x1b[2J 2\n", 1, "X '1\\x1b[2J' is not a number"},  // an escape sequence reaches no terminal
      {"\n\n\n\n0 down 1 2\n0 up 1\n", 6, "found only 3"},
      {"0 resize 720\n", 1, "found only 3"},
      {"0 resize 0 1280\n", 1, "width '0' is not a whole number of pixels from 1 to 8192"},
      {"0 resize 8193 1280\n", 1, "width '8193' is not a whole number of pixels from 1 to 8192"},
      {"0 resize 720 1280.5\n", 1, "height '1280.5'"},
      {"0 resize 720 99999\n", 1, "height '99999'"},
      {"0 resize -720 1280\n", 1, "width '-720'"},
      {"0 resize 720 1280 1\n", 1, "unexpected '1'"},
      {"0 key Escape\n", 1, "expected 'T key NAME down|up', found only 3"},
      {"0 key Escape pressed\n", 1, "key event 'pressed' after the key's name (expected down or up)"},
      {"0 key Escape DOWN\n", 1, "expected down or up"},
      {"x key Escape down\n", 1, "time 'x' is not a number"},
      {"-1 key Escape down\n", 1, "negative"},
  };
  for (const BadLine& c : cases) {
    SCOPED_TRACE(c.text);
    const ParsedReplay r = ParseReplay(c.text, "play.txt", kHeight);
    EXPECT_FALSE(r.events);
    EXPECT_THAT(r.error, HasSubstr("replay 'play.txt' line " + std::to_string(c.line) + ": "));
    EXPECT_THAT(r.error, HasSubstr(c.problem));
  }
}

// What a message repeats from the file reaches a terminal: no byte of it raw.
TEST(Replay, MessagesRepeatNoControlBytesFromTheFile) {
  using namespace std::string_literals;
  // The s suffix keeps the whole literal: as a plain C string, the third text would end at its NUL
  // byte and lose the fields after it.
  for (const std::string& text : {"1 up\x1b[2J 1 1 1\n"s, "1 \x1b]0;x\x07 1 1\n"s, "1 down\0 1 1 1\n"s, "1 down 1 2 \x9b\n"s}) {
    const ParsedReplay r = ParseReplay(text, "play.txt", kHeight);
    ASSERT_FALSE(r.events) << r.error;
    for (char c : r.error) {
      // Plain char may be signed, which would make 0x9b negative; the cast lets the range check
      // see the byte's real value.
      const auto byte = static_cast<unsigned char>(c);
      EXPECT_TRUE(byte >= 0x20 && byte < 0x7F) << r.error;
    }
  }
}

class ReplayLoad : public ::testing::Test {
 protected:
  ::zorvane::testing::TestFolder dir_;
};

TEST_F(ReplayLoad, ReadsAFileAndRefusesWhatIsNotOne) {
  const auto file = dir_ / "r.txt";
  // The temporary stream is closed at the end of the statement, so the text is on disk before
  // LoadReplay opens the file.
  std::ofstream(file) << "0.1 down 5 10\n0.2 up 5 10\n";
  const ParsedReplay good = LoadReplay(file, kHeight);
  ASSERT_TRUE(good.events) << good.error;
  EXPECT_EQ(good.events->size(), 2u);

  const ParsedReplay missing = LoadReplay(dir_ / "absent.txt", kHeight);
  EXPECT_FALSE(missing.events);
  EXPECT_THAT(missing.error, HasSubstr("absent.txt"));
  EXPECT_THAT(missing.error, HasSubstr("cannot open"));

  const ParsedReplay folder = LoadReplay(dir_, kHeight);
  EXPECT_FALSE(folder.events);
  EXPECT_THAT(folder.error, HasSubstr("folder"));

  // Opening the stream again truncates the file, so these two lines replace the earlier ones.
  std::ofstream(file) << "0.1 down 5 10\n0.2 lift 5 10\n";
  const ParsedReplay bad = LoadReplay(file, kHeight);
  EXPECT_THAT(bad.error, HasSubstr("replay '" + file.string() + "' line 2: "));
}

TEST_F(ReplayLoad, AFileNameIsQuotedInItsMessages) {
  const auto file = dir_ / "two\nlines\x1b[0m.txt";
  std::ofstream(file) << "0 tap 1 2\n";
  const ParsedReplay bad = LoadReplay(file, kHeight);
  // The newline and the escape byte in the name must appear as visible escapes. The match starts
  // at the file's own name because the folder before it varies.
  EXPECT_THAT(bad.error, HasSubstr("two\\nlines\\x1b[0m.txt' line 1: unknown event 'tap'"));
  EXPECT_EQ(bad.error.find('\n'), std::string::npos);
}

// The cap is on what is read, not on the size a file reports: devices and
// pipes report none. Sparse files of NUL bytes stand in for big ones.
TEST_F(ReplayLoad, ReadsUpToTheCapAndRefusesMore) {
  const auto atCap = dir_ / "at-cap.txt";
  // resize_file works on an existing file, so an empty one is created first.
  std::ofstream(atCap).close();
  std::filesystem::resize_file(atCap, MAX_REPLAY_BYTES);
  const ParsedReplay read = LoadReplay(atCap, kHeight);
  EXPECT_FALSE(read.events);
  EXPECT_THAT(read.error, HasSubstr("line 1: "));  // read whole, then found not to be events

  for (const std::filesystem::path& input : {dir_ / "past-cap.txt", std::filesystem::path("/dev/zero")}) {
    SCOPED_TRACE(input);
    // Just the regular file is created and sized, one byte past the cap; the device is read as it
    // is.
    if (input.filename() == "past-cap.txt") {
      std::ofstream(input).close();
      std::filesystem::resize_file(input, MAX_REPLAY_BYTES + 1);
    }
    const ParsedReplay big = LoadReplay(input, kHeight);
    EXPECT_FALSE(big.events);
    EXPECT_THAT(big.error, HasSubstr("replay '" + input.string() + "': more than 64 MiB"));
  }
}

// A pipe whose writer never stops, as `--replay <(yes '0 move 1 2')` gives.
TEST_F(ReplayLoad, AnEndlessPipeStopsAtTheCap) {
  const auto fifo = dir_ / "endless";
  // This is asserted before the thread starts, since leaving the test with an unjoined thread
  // would end the program.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
  std::atomic<bool> done{false};
  std::thread writer([&] {
    // The reader leaves first; the write that finds it gone must fail, not kill the test.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    // The signal mask belongs to this thread, and a failed write raises SIGPIPE in the thread that
    // wrote. With it blocked, write returns -1 and the loop below ends.
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    int fd = -1;
    // Opened without blocking, so the thread can still end if the reader never comes.
    while (fd < 0 && !done) {
      // With no reader yet, a non-blocking open for writing fails at once, so the loop retries
      // until LoadReplay opens the pipe or done is set.
      fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd < 0) std::this_thread::yield();
    }
    if (fd < 0) return;
    // Back to blocking writes: otherwise a full pipe would make write fail, the loop would end,
    // and the reader would see the end of the input before the cap.
    fcntl(fd, F_SETFL, 0);
    // The lines are valid and share one time, so the size is the one reason to refuse them. At 11
    // bytes a line the block grows to 65538 bytes, and about 1024 such writes reach 64 MiB.
    std::string lines;
    while (lines.size() < 65536) lines += "0 move 1 2\n";
    while (write(fd, lines.data(), lines.size()) > 0) {
    }
    close(fd);
  });
  const ParsedReplay endless = LoadReplay(fifo, kHeight);
  // This matters if LoadReplay returned without opening the pipe: the writer would still be
  // retrying, and join would wait forever.
  done = true;
  writer.join();
  EXPECT_FALSE(endless.events);
  EXPECT_THAT(endless.error, HasSubstr("more than 64 MiB"));
}

}  // namespace
}  // namespace zorvane
