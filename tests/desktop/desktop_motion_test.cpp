// The desktop's wish for less motion, asked of a program off the game's
// thread: what its answer means, and that no answer, a failing program or
// one that never answers leaves the game as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/sdl/desktop_motion.h"
#include "tests/support/process.h"
#include "tests/support/test_folder.h"

namespace zorvane::testing {
namespace {

// The setting says whether animations are on, so the result is inverted: a printed false means
// reduced motion is wanted. Surrounding whitespace is ignored but the word must match whole, so "
// false \r\n" gives true while "falsehood" and a quoted 'false' give no value.
TEST(DesktopMotion, WhatTheAnswerMeans) {
  struct Case {
    const char* printed;
    std::optional<bool> reduced;
  };
  const Case cases[] = {
      {"true\n", false}, {"false\n", true}, {"  false \r\n", true}, {"true", false},
      {"", std::nullopt}, {"'false'\n", std::nullopt}, {"No such key “enable-animations”\n", std::nullopt},
      {"falsehood\n", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ReducedMotionFromEnableAnimations(c.printed), c.reduced) << c.printed;
}

TEST(DesktopMotion, TheCommandIsRunWithoutAShell) {
  EXPECT_EQ(DesktopMotionQuery::GnomeCommand(),
            (std::vector<std::string>{"gsettings", "get", "org.gnome.desktop.interface", "enable-animations"}));
}

// Starts the query and polls it every 5 ms, up to 2000 times, so it gives up after at least 10
// seconds. An empty result means no answer came in that time, which stays distinct from an answer
// of false.
std::optional<bool> AnswerOf(DesktopMotionQuery& query) {
  query.Start();
  for (int i = 0; i < 2000; ++i) {
    // The condition tests whether an answer is present, not its value, so an answer of false also
    // ends the wait.
    if (const std::optional<bool> answer = query.Poll()) return answer;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return std::nullopt;
}

std::string Script(const TestFolder& folder, const std::string& name, const std::string& body) {
  const std::string path = (folder / name).string();
  // The temporary stream closes at the end of this statement, so the script is fully written
  // before it is made executable and run.
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  chmod(path.c_str(), 0755);
  return path;
}

TEST(DesktopMotion, AProgramsAnswerIsHeardOnceItEnds) {
  TestFolder folder;
  struct Case {
    const char* body;
    bool reduced;
  };
  // The exit status counts as well as the output: the third script prints false yet fails, so no
  // reduction is reported. The last one prints only a newline.
  const Case cases[] = {
      {"echo false", true},
      {"echo true", false},
      // A desktop that cannot say has no wish.
      {"echo false; exit 1", false},
      {"echo maybe", false},
      {"exec echo", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    DesktopMotionQuery query({Script(folder, "answer" + std::to_string(n++), c.body)});
    EXPECT_EQ(query.Poll(), std::nullopt) << "answered before it was asked";
    EXPECT_EQ(AnswerOf(query), c.reduced) << c.body;
  }
}

TEST(DesktopMotion, NoProgramMeansNoWish) {
  TestFolder folder;
  DesktopMotionQuery missing({(folder / "no-such-program").string()});
  EXPECT_EQ(AnswerOf(missing), false);
  // An empty argument list must still settle on false rather than leave the caller polling.
  DesktopMotionQuery empty(std::vector<std::string>{});
  EXPECT_EQ(AnswerOf(empty), false);
}

TEST(DesktopMotion, AProgramThatNeverAnswersIsStoppedWhenTheGameCloses) {
  TestFolder folder;
  const std::string marker = (folder / "still-running").string();
  {
    // The marker is touched as soon as the sleep ends, so killing the sleep alone would let the
    // shell go on and create it.
    DesktopMotionQuery query({Script(folder, "hang", "sleep 30; touch " + marker)});
    query.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(query.Poll(), std::nullopt);
  }  // must return at once, not after the 30 s
  // Leaves a shell that outlived its sleep time to create the marker before the check.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(std::ifstream(marker).good());
}

// The game's window hears the desktop once its first frame is up, unless
// the command line asked already.
TEST(DesktopMotion, TheWindowHearsTheDesktop) {
  struct Case {
    const char* answer;
    const char* flag;
    bool told;
  };
  const Case cases[] = {{"false", "", true}, {"true", "", false}, {"false", " --reduced-motion", false}};
  for (const Case& c : cases) {
    TestFolder folder;
    Script(folder, "gsettings", std::string("echo ") + c.answer);
    // The folder goes first in PATH so that the stub gsettings is found ahead of an installed one,
    // while the rest of PATH stays usable.
    const std::string command = OwnHome(folder) + "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy PATH=" +
                                ShellQuote(folder.path().string()) + ":\"$PATH\" " + ShellQuote(ZORVANE_BINARY) +
                                " --scene EasyScene --seconds 1" + c.flag + " 2>" + ShellQuote((folder / "stderr").string());
    const int status = std::system(command.c_str());
    const std::string log = ReadFile(folder / "stderr");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
    // With the flag given, the message must be absent even though the stub answers false.
    EXPECT_EQ(log.find("the desktop asks for less motion") != std::string::npos, c.told) << c.answer << c.flag << "\n" << log;
  }
}

}  // namespace
}  // namespace zorvane::testing
