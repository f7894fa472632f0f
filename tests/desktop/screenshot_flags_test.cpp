// The window's and the screenshots' command-line flags: how they read, what a run refuses, and when runs draw at all.
#include <sys/wait.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/driver_options.h"
#include "tests/support/process.h"
#include "tests/desktop/desktop_env.h"
#include "tests/driver/json_reader.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using ::zorvane::testing::ReadFile;
using ::zorvane::testing::ShellQuote;
using ::testing::HasSubstr;

// Checks the command-line flags at two levels. The parser tests hand argument lists, with no
// program name in front, to ParseDriverOptions and look at the options or the error that comes
// back. The ScreenshotRun tests start the real binary through a shell and judge it by exit status,
// stderr and the files in its work folder. In those runs status 2 goes with a refused command
// line, 1 with a picture that could not be drawn or written. Parse passes pointers into the
// strings of `args`, so these must outlive the call.
ParsedOptions Parse(const std::vector<std::string>& args) {
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return ParseDriverOptions(argv);
}

TEST(ScreenshotFlags, ReadInCommandLineOrder) {
  const ParsedOptions p = Parse({"--screenshot", "1.5:a.png", "--screenshot", "0:shots/b:c.png", "--record",
                                 "play.replay"});
  ASSERT_TRUE(p.options) << p.error;
  // The shots stay as typed, 1.5 before 0, and are not sorted by time.
  ASSERT_EQ(p.options->screenshots.size(), 2u);
  EXPECT_EQ(p.options->screenshots[0].seconds, 1.5);
  EXPECT_EQ(p.options->screenshots[0].path, "a.png");
  // The path is everything after the first colon.
  EXPECT_EQ(p.options->screenshots[1].seconds, 0);
  EXPECT_EQ(p.options->screenshots[1].path, "shots/b:c.png");
  EXPECT_EQ(p.options->recordPath, "play.replay");
  // Tells a size asked for with --screen from one that was merely left at its default.
  EXPECT_FALSE(p.options->screenGiven);
  EXPECT_TRUE(Parse({"--screen", "600x800"}).options->screenGiven);
}

TEST(ScreenshotFlags, RefuseWhatCannotBeAScreenshot) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // "2.png" has no colon to split at, while ":a.png" splits but leaves the seconds empty. -1 and
  // 86401 do read as numbers, so they are refused for their range and not for their form.
  const Case cases[] = {
      {{"--screenshot"}, "--screenshot needs a value"},
      {{"--screenshot", "2.png"}, "is not SECONDS:PATH"},
      {{"--screenshot", ":a.png"}, "is not a number of seconds"},
      {{"--screenshot", "soon:a.png"}, "'soon' is not a number of seconds"},
      {{"--screenshot", "-1:a.png"}, "out of range"},
      {{"--screenshot", "86401:a.png"}, "out of range"},
      {{"--screenshot", "1:"}, "has no path"},
      {{"--screenshot", "1:-"}, "cannot go to stdout"},
      {{"--record"}, "--record needs a value"},
  };
  for (const Case& c : cases) {
    const ParsedOptions p = Parse(c.args);
    EXPECT_FALSE(p.options) << c.args.back();
    EXPECT_THAT(p.error, HasSubstr(c.message)) << c.args.back();
  }
}

// The status stays -1 unless the shell exited normally; stdout is thrown away, so only stderr is
// kept.
struct RunResult {
  int status = -1;
  std::string err;
};

class ScreenshotRun : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(work()); }
  fs::path work() const { return root_ / "work"; }
  std::string Out(const std::string& file) const { return (work() / file).string(); }
  // Lists bare names at any depth, folders and links included, so a count of them has to allow for
  // the folders too.
  std::vector<std::string> WorkFiles() const {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(work())) out.push_back(e.path().filename().string());
    return out;
  }

  // `env` goes in front of the command, e.g. "SDL_VIDEODRIVER=none". A
  // windowed run opens the store in the test's own home folder.
  RunResult Run(const std::vector<std::string>& args, const std::string& env = "") {
    // The assignments stand before the binary in the same command, so they hold for that one
    // process and not for the test's own.
    std::string command =
        ::zorvane::testing::OwnHome(root_) + env + (env.empty() ? "" : " ") + ShellQuote(ZORVANE_BINARY);
    for (const std::string& a : args) command += " " + ShellQuote(a);
    // The log lies in root_, outside work(), so WorkFiles never counts it. Each run overwrites it,
    // and a second Run in one test reads only its own messages. With stdin empty the game cannot
    // wait for the terminal.
    command += " >/dev/null 2>" + ShellQuote((root_ / "stderr").string()) + " </dev/null";
    // system returns a wait status, from which the exit code has to be unpacked.
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(root_ / "stderr")};
  }

  ::zorvane::testing::TestFolder root_;
};

TEST_F(ScreenshotRun, RefusesRunsThatCannotDoWhatTheyAsk) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Each command line parses into flags that clash with each other or with the disk: a shot at 2 s
  // in a run of 1 s, a folder that does not exist, or two shots at different times sharing one
  // path.
  const Case cases[] = {
      {{"--headless", "--seconds", "1", "--screenshot", "2:" + Out("late.png")}, "past the end of the run"},
      {{"--headless", "--screenshot", "1:" + Out("no/such/folder/shot.png")}, "--screenshot"},
      {{"--headless", "--record", Out("r.replay")}, "--record needs the window"},
      {{"--record", Out("no/such/folder/r.replay")}, "--record"},
      {{"--replay", Out("missing.replay")}, "missing.replay"},
      {{"--dump-state", "-"}, "need --headless"},
      {{"--headless", "--screenshot", "1:" + Out("a.png"), "--screenshot", "2:" + Out("a.png")},
       "is also where --screenshot writes"},
  };
  for (const Case& c : cases) {
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_THAT(r.err, HasSubstr(c.message));
    // The cases share one work folder, so a file left by an early case fails the later ones as
    // well.
    EXPECT_THAT(WorkFiles(), ::testing::IsEmpty()) << r.err;
  }
}

// A run lasts at least until its last screenshot; shots due at one time
// come from one frame.
TEST_F(ScreenshotRun, AHeadlessRunLastsUntilItsLastShot) {
  // No --seconds is given and the times are out of order, so the length must come from the largest
  // of them, 3.
  const RunResult r = Run({"--headless", "--screen", "270x480", "--fps", "10", "--screenshot", "3:" + Out("a.png"),
                           "--screenshot", "0.5:" + Out("early.png"), "--screenshot", "3:" + Out("b.png"),
                           "--dump-state", Out("state.json")});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto state = testing::JsonReader::Parse(ReadFile(Out("state.json")));
  ASSERT_TRUE(state);
  EXPECT_GE(state->Find("time")->Number(), 3.0);
  for (const char* shot : {"a.png", "b.png", "early.png"}) EXPECT_TRUE(fs::exists(Out(shot))) << shot;
  EXPECT_EQ(ReadFile(Out("a.png")), ReadFile(Out("b.png")));
}

// A shot goes where its path leads: through a link, which stays one; and a
// write that fails says why.
TEST_F(ScreenshotRun, AShotIsWrittenThroughALinkAndAFailedOneSaysWhy) {
  fs::create_directories(work() / "shots");
  // The link's target is relative to the link's own folder, and does not exist yet: the run has to
  // create it.
  fs::create_symlink("shots/frame.png", work() / "frame.png");
  const RunResult r = Run({"--headless", "--screen", "90x160", "--seconds", "0.1", "--screenshot",
                           "0:" + Out("frame.png")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(work() / "frame.png"));
  EXPECT_EQ(ReadFile(work() / "shots/frame.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
  // The three are the shots folder, the picture in it and the link.
  EXPECT_EQ(WorkFiles().size(), 3u) << "no temporary file is left";

  // /dev/full fails every write for lack of space. The link has been checked by now, so a system
  // without the device misses just the second half.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const RunResult full = Run({"--headless", "--screen", "90x160", "--seconds", "0.1", "--screenshot", "0:/dev/full"});
  EXPECT_EQ(full.status, 1);
  EXPECT_THAT(full.err, HasSubstr("png: cannot write '/dev/full' (No space left on device)"));
}

// Without screenshots a headless run never touches SDL or GL, so it runs
// where neither can; asked for a screenshot there, it says it cannot draw.
TEST_F(ScreenshotRun, OnlyRunsThatShootNeedADriver) {
  const std::string noDriver = "SDL_VIDEODRIVER=no-such-driver";
  const RunResult plain = Run({"--headless", "--seconds", "0.1", "--dump-state", Out("state.json")}, noDriver);
  EXPECT_EQ(plain.status, 0) << plain.err;
  // Same environment as the plain run, so the screenshot alone makes the difference. The command
  // line is valid, hence status 1 and not 2.
  const RunResult shooting = Run({"--headless", "--seconds", "0.1", "--screenshot", "0:" + Out("shot.png")}, noDriver);
  EXPECT_EQ(shooting.status, 1);
  EXPECT_THAT(shooting.err, HasSubstr("cannot draw offscreen"));
  EXPECT_FALSE(fs::exists(Out("shot.png")));
}

}  // namespace
}  // namespace zorvane
