// The desktop game's sound, heard the way SDL's disk driver hears it: the
// start press and a scripted drag in the window are heard, with silence before each.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/driver/json_reader.h"
#include "tests/support/process.h"
#include "tests/support/start_tap.h"

namespace zorvane::testing {
namespace {

namespace fs = std::filesystem;

int Shell(const std::string& command) {
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(DesktopSound, TheWindowIsSilentUntilTheStartPressAndAgainUntilADragsFirstStep) {
  const TestFolder root;
  const std::string bin = OwnHome(root) + ShellQuote(ZORVANE_BINARY);
  const std::string common = " --scene EasyScene --screen 540x960 --set v1.0-tutorial=1 --set v1.0-bgm=0";

  // Where the bottom row's slots are drawn on this screen.
  ASSERT_EQ(Shell(bin + " --headless --seconds 0" + common + " --dump-layout " + ShellQuote((root / "layout.json").string()) +
                " >/dev/null 2>&1"),
            0);
  const auto layout = JsonReader::Parse(ReadFile(root / "layout.json"));
  ASSERT_TRUE(layout);
  std::vector<int> ring;
  for (const Json& c : layout->Find("chains")->Array())
    if (c.Find("type")->Str() == "LeftRight" && c.Find("ring")->Array().size() == 7)
      for (const Json& id : c.Find("ring")->Array()) ring.push_back(static_cast<int>(id.Number()));
  ASSERT_EQ(ring.size(), 7u);
  auto screenOf = [&](int id) {
    for (const Json& s : layout->Find("slots")->Array())
      if (static_cast<int>(s.Find("id")->Number()) == id) return s.Find("screen")->Array();
    return JsonArray{};
  };
  const double x0 = screenOf(ring[3])[0].Number(), x1 = screenOf(ring[5])[0].Number();
  const double y = screenOf(ring[2])[1].Number();

  // One second of nothing, the start press (its sound dies away within two
  // seconds), two more seconds of nothing, then a drag two slots to the right.
  std::ofstream replay(root / "drag.txt");
  replay << StartTapReplay(540, 960, 1.0);
  char line[96];
  std::snprintf(line, sizeof line, "4.0 down %.1f %.1f\n", x0, y);
  replay << line;
  for (int k = 1; k <= 8; ++k) {
    std::snprintf(line, sizeof line, "%.2f move %.1f %.1f\n", 4.0 + 0.04 * k, x0 + (x1 - x0) * k / 8.0, y);
    replay << line;
  }
  std::snprintf(line, sizeof line, "4.5 up %.1f %.1f\n", x1, y);
  replay << line;
  replay.close();

  const fs::path audio = root / "audio.raw";
  const std::string env = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + ShellQuote(audio.string());
  ASSERT_EQ(Shell(env + " " + bin + " --seconds 6" + common + " --prefs " + ShellQuote((root / "prefs.sqlite").string()) +
                " --replay " + ShellQuote((root / "drag.txt").string()) + " >" + ShellQuote((root / "out").string()) + " 2>&1"),
            0)
      << ReadFile(root / "out");

  // 48 kHz, stereo, signed 16-bit.
  const std::string bytes = ReadFile(audio);
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  ASSERT_GT(samples.size(), 2u * 48000u) << "the device wrote less than a second";
  // The onsets: loud samples after a stretch of at least half a second of quiet.
  constexpr size_t QUIET = 48000;  // half a second of stereo samples
  std::vector<size_t> onsets;
  size_t lastLoud = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(samples[i]) <= 200) continue;
    if (onsets.empty() || i - lastLoud > QUIET) onsets.push_back(i);
    lastLoud = i;
  }
  ASSERT_FALSE(onsets.empty()) << "nothing was heard: the start press made no sound";
  // Before the press the game is silent (music off); the audio thread's pace
  // under load is not exact, so only the first part of that second is
  // required to be silent.
  EXPECT_GT(static_cast<double>(onsets[0] / 2) / 48000.0, 0.4);
  // The press's sound, the quiet, and then the drag's first snap.
  ASSERT_GE(onsets.size(), 2u) << "the step made no snap after the quiet";
  EXPECT_GT(static_cast<double>((onsets[1] - onsets[0]) / 2) / 48000.0, 1.5);
}

}  // namespace
}  // namespace zorvane::testing
