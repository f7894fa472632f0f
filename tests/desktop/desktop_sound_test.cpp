// The desktop game's sound, heard the way SDL's disk driver hears it: the
// start press and a scripted drag in the window are heard, with silence
// before each, however slow a loaded machine makes the window's frames.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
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

  // A frame too slow for the device's queue leaves a gap of silence in the
  // sound; the game says how long its longest was. Only a quiet longer than
  // that is the game's own, so the test listens for no shorter one. The game
  // keeps a second of quiet between the press's sound and the drag; a
  // machine that stalls for most of that leaves nothing to tell apart.
  const std::string log = ReadFile(root / "out");
  double longestGap = 0;
  if (const size_t at = log.find(" gaps in the sound, "); at != std::string::npos) {
    const size_t number = log.find("for ", at);
    ASSERT_NE(number, std::string::npos) << log;
    longestGap = std::strtod(log.c_str() + number + 4, nullptr);
  }
  const double quietSeconds = std::max(0.5, longestGap + 0.1);
  if (quietSeconds > 0.8)
    GTEST_SKIP() << "the machine stalled the game for " << longestGap
                 << " s, about as long as the quiet the test listens for\n" << log;

  // 48 kHz, stereo, signed 16-bit.
  const std::string bytes = ReadFile(audio);
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  ASSERT_GT(samples.size(), 2u * 48000u) << "the device wrote less than a second";
  // The onsets: loud samples after a stretch of quiet.
  const auto quiet = static_cast<size_t>(quietSeconds * 2 * 48000);  // in stereo samples
  std::vector<size_t> onsets;
  size_t lastLoud = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(samples[i]) <= 200) continue;
    if (onsets.empty() || i - lastLoud > quiet) onsets.push_back(i);
    lastLoud = i;
  }
  std::string heard = "onsets at";
  for (size_t o : onsets) heard += " " + std::to_string(static_cast<double>(o / 2) / 48000.0) + " s";
  heard += " of the device's " + std::to_string(static_cast<double>(samples.size() / 2) / 48000.0) + " s\n" + log;
  ASSERT_FALSE(onsets.empty()) << "nothing was heard: the start press made no sound\n" << log;
  // Before the press the game is silent (music off): a second of game time,
  // which the device plays in no less than that, less the lead it queues.
  EXPECT_GT(static_cast<double>(onsets[0] / 2) / 48000.0, 0.4) << heard;
  // The press's sound, the quiet, the drag's first snap; then the board rests.
  EXPECT_EQ(onsets.size(), 2u) << "the press's sound ran into the drag's, or the step made no snap: " << heard;
}

}  // namespace
}  // namespace zorvane::testing
