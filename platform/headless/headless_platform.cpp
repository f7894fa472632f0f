// Assembles the headless back end.
#include "platform/headless/headless_platform.h"

#include "platform/core/decimal_text.h"
#include "platform/core/log.h"

namespace zorvane {
namespace {
// The runtime's time is not there yet when the UTC clock is made; this one
// stands in until it is.
const FrameTime kNoTime{};
}  // namespace

HeadlessPlatform::HeadlessPlatform(const HeadlessOptions& options)
    : clock_(options.framesPerSecond),
      display_(options.screenWidth, options.screenHeight),
      ownPrefs_(options.prefs ? nullptr : MakeMemoryPreferenceStore()),
      prefs_(options.prefs ? options.prefs : ownPrefs_.get()) {
  utc_ = std::make_unique<GameTimeUtcClock>(kNoTime, options.utcStart, options.utcJumps);
  runtime_ = std::make_unique<Runtime>(clock_, *prefs_, *utc_, display_, options.seed);
  utc_->Follow(runtime_->Time());
  runtime_->SetAccelerometer(&accelerometer_);
  const std::optional<std::string> separator = LocaleDecimalSeparator(options.locale);
  if (!separator) LogError("headless: no locale '", options.locale, "' on this machine; decimals are written with '.'");
  runtime_->SetDecimalSeparator(separator.value_or(std::string(DEFAULT_DECIMAL_SEPARATOR)));
  haptics_ = std::make_unique<RecordingHaptics>(runtime_->Time());
  Haptics::SetInstance(haptics_.get());
}

HeadlessPlatform::~HeadlessPlatform() {
  runtime_->Scenes().UnloadAll();
  if (&Haptics::Instance() == haptics_.get()) Haptics::SetInstance(nullptr);
}

}  // namespace zorvane
