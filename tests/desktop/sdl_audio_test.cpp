// The SDL audio device: what it writes through SDL's disk driver (silence
// until a sound starts, then the sound), and a driver that cannot open.
#include "platform/sdl/sdl_audio.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/audio_output.h"
#include "platform/core/audio_source.h"
#include "platform/headless/headless_platform.h"
#include "tests/support/test_folder.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the test's length.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_.empty()) {
      unsetenv(name_);
    } else {
      setenv(name_, old_.c_str(), 1);
    }
  }

 private:
  const char* name_;
  std::string old_;
};

std::shared_ptr<const AudioClip> Tone(double seconds) {
  auto c = std::make_shared<AudioClip>();
  c->name = "tone";
  c->samples.resize(static_cast<size_t>(seconds * AUDIO_SAMPLE_RATE));
  for (size_t i = 0; i < c->samples.size(); ++i)
    c->samples[i] =
        0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * static_cast<double>(i) / AUDIO_SAMPLE_RATE));
  return c;
}

// One source in a scene, heard by a recorder that the device forwards to.
class DeviceTest : public ::testing::Test {
 protected:
  DeviceTest() {
    platform.GetRuntime().Scenes().Register(
        "S", [this](Scene& s) { source = &s.CreateObject("Speaker").AddComponent<AudioSource>(); });
    platform.GetRuntime().Scenes().LoadScene(0);
    platform.GetRuntime().RunFrame();
  }
  // Feeds the device as a frame loop would, every few milliseconds.
  static void PumpFor(SdlAudioDevice& device, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      device.Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  RecordingAudioOutput recorder;
  ScopedAudioOutput scope{recorder};
  HeadlessPlatform platform;
  AudioSource* source = nullptr;
};

TEST_F(DeviceTest, WritesSilenceUntilASoundStartsAndTheSoundRightAfter) {
  const testing::TestFolder folder;
  const fs::path file = folder / "audio.raw";
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv out("SDL_DISKAUDIOFILE", file.string());
  uint32_t queuedBeforeTheSound = 0;
  {
    SdlAudioDevice device;
    ASSERT_TRUE(device.IsOpen());
    EXPECT_EQ(&AudioOutput::Instance(), &device);
    PumpFor(device, 0.2);
    queuedBeforeTheSound = static_cast<uint32_t>(SdlAudioDevice::LEAD_SECONDS * AUDIO_SAMPLE_RATE);
    source->Play(Tone(0.2));
    PumpFor(device, 0.3);
    // Let the device take the rest before it closes.
    for (int i = 0; i < 500 && device.QueuedFrames() > 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(&AudioOutput::Instance(), &recorder);
  // The start still reached the recorder.
  ASSERT_EQ(recorder.Events().size(), 1u);
  EXPECT_EQ(recorder.Events()[0].clip, "tone");

  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<int16_t> pcm(bytes.size() / sizeof(int16_t));
  std::memcpy(pcm.data(), bytes.data(), pcm.size() * sizeof(int16_t));
  size_t firstSound = pcm.size();
  int16_t peak = 0;
  for (size_t i = 0; i < pcm.size(); ++i) {
    if (pcm[i] != 0 && firstSound == pcm.size()) firstSound = i;
    peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(pcm[i])));
  }
  ASSERT_LT(firstSound, pcm.size()) << "the device wrote only silence";
  // At least the lead the mixer had queued before the sound is silent.
  EXPECT_GE(firstSound / 2, queuedBeforeTheSound);
  EXPECT_GT(peak, 0.45 * 32767);
  EXPECT_LT(peak, 0.55 * 32767);
  // Mono clips come out on both sides alike.
  for (size_t i = firstSound - firstSound % 2; i + 1 < pcm.size(); i += 2) ASSERT_EQ(pcm[i], pcm[i + 1]) << i;
}

// A frame slower than the queued lead lets the device run dry; the sound
// then goes on where the game's time has come to, not where it stopped. The
// device's clock is the test's, so the silence is the time it says.
TEST_F(DeviceTest, AfterTheQueueRanDryTheSoundGoesOnWhereTheTimeHasCome) {
  struct Case {
    const char* what;
    double stall;          // seconds between the two top-ups
    bool soundBeforeStall;  // the tone started, and was queued, before the stall
    double position;       // seconds into the tone after the second top-up
    int gaps;
  };
  constexpr double lead = SdlAudioDevice::LEAD_SECONDS;
  const Case cases[] = {
      {"a frame shorter than the lead", 0.01, true, 2 * lead, 0},
      {"a second's stall in the tone", 1.0, true, 1.0 + lead, 1},
      {"a stall longer than a skip goes", 5.0, true, lead + SdlAudioDevice::MAX_SKIP_SECONDS + lead, 1},
      {"a stall before the tone began", 1.0, false, lead, 0},
  };
  const testing::TestFolder folder;
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv out("SDL_DISKAUDIOFILE", (folder / "audio.raw").string());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double now = 100;
    SdlAudioDevice device([&now] { return now; });
    ASSERT_TRUE(device.IsOpen());
    if (c.soundBeforeStall) source->Play(Tone(10));
    device.Pump();
    // The device takes what was queued in its own time.
    for (int i = 0; i < 1000 && device.QueuedFrames() > 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(device.QueuedFrames(), 0u);
    if (!c.soundBeforeStall) source->Play(Tone(10));
    now += c.stall;
    device.Pump();
    ASSERT_TRUE(source->Channel().Position());
    EXPECT_NEAR(*source->Channel().Position(), c.position, 1.0 / AUDIO_SAMPLE_RATE);
    EXPECT_EQ(device.SoundGaps(), c.gaps);
    if (c.gaps > 0) {
      EXPECT_NEAR(device.LongestSoundGapSeconds(), c.stall - lead, 1e-6);
    }
    source->Stop();
  }
}

TEST_F(DeviceTest, ADeviceThatWillNotOpenLeavesTheGameSilentWithOneLogLine) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  ::testing::internal::CaptureStderr();
  {
    SdlAudioDevice device;
    EXPECT_FALSE(device.IsOpen());
    device.Pump();
    source->Play(Tone(0.1));
    EXPECT_EQ(device.QueuedFrames(), 0u);
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(err, ::testing::HasSubstr("runs silent"));
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
  EXPECT_EQ(recorder.Events().size(), 1u);
}

}  // namespace
}  // namespace zorvane
