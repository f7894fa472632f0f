// The solve timer: times how long the player takes to solve the board after
// a shuffle, shows the running time, remembers the last solve and keeps a
// personal best, a solve history and its trimmed averages per puzzle.
//
// Everything it needs after a restart is in the preference store, under keys
// made of the puzzle's key and a suffix, so a solve interrupted by closing
// the game goes on at the next start, measured in wall-clock time. The board
// drives it (shuffles, steps, moves, the frame tick) and the settings panel
// switches its display on and off.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "board/board_timer.h"
#include "platform/core/datetime.h"
#include "platform/core/scene_object.h"
#include "platform/core/ui.h"

namespace zorvane {

// How a time is shown: "1d 01h", "1h 00m", "1m 00s", or the seconds with two
// decimals and `separator` ("12.34s", "-3,20s"). The larger unit is never
// padded and the smaller one is cut, not rounded; only the seconds form rounds.
std::string TimeText(TimeSpan time, std::string_view separator);

class TimerScript final : public Component, public BoardTimer {
 public:
  static constexpr const char* FEATURE_KEY = "Timer-V1.0";
  static constexpr const char* START_TIME_KEY_SUFFIX = "-ST-Key-V1.0";
  static constexpr const char* LAST_SOLVE_KEY_SUFFIX = "-LS-Key-V1.0";
  static constexpr const char* PERSONAL_BEST_KEY_SUFFIX = "-PB-Key-V1.0";
  static constexpr const char* HISTORY_KEY_SUFFIX = "-History-V1.0";
  static constexpr float MAX_SCALE_PERSONAL = 3.0f;
  static constexpr float MAX_SCALE_ELAPSED = 2.0f;
  // How fast a popped text settles back to its size, per second.
  static constexpr float SCALE_RATE = 7.0f;

  enum class State { WaitingForScramble = 0, WaitingForStart = 1, Active = 2 };

  // ---- set in the scene -------------------------------------------------
  UiText* PersonalBestText = nullptr;
  UiText* ElapsedTimeText = nullptr;
  SceneObject* PersonalBestTransform = nullptr;
  SceneObject* ElapsedTimeTransform = nullptr;
  SceneObject* TimerToggle = nullptr;  // active exactly while the timer setting is on
  // The trimmed averages beneath the personal best, each shown once there are enough solves.
  UiText* Ao5Text = nullptr;
  UiText* Ao12Text = nullptr;

  // ---- the board's calls ---------------------------------------------------
  void InitRegular(const std::string& prefixKey) override;
  void InitPostTutorial(const std::string& prefixKey) override;
  void ExplicitLateUpdate() override;
  void Reset() override;
  void Ready() override;
  void StepMade() override;
  void MoveMade(bool isSolved) override;
  const Component* AsComponent() const override { return this; }

  // ---- the settings panel's ----------------------------------------------------
  void ToggleTimer(bool enabled);

  // ---- read-outs ------------------------------------------------------------------
  State GetState() const { return state; }
  bool TimerEnabled() const { return timerEnabled; }
  TimeSpan PersonalBest() const { return personalBest; }
  DateTime StartTime() const { return startTime; }
  const std::vector<TimeSpan>& Solves() const { return solves; }
  float CurrentPersonalScale() const { return currentPersonalScale; }
  float CurrentElapsedScale() const { return currentElapsedScale; }

 private:
  void InitBase(const std::string& prefixKey);
  void StartTimer();
  void StopTimer();
  void UpdateElapsedTime();
  void ShowTimeText(UiText* text, TimeSpan time);
  void UpdateTextScales();
  void UpdateTextScale(SceneObject* textTransform, float newScale);
  void ScaleElapsed(float newScale) { currentElapsedScale = newScale; }
  void ScalePersonal(float newScale) { currentPersonalScale = newScale; }
  // The history and the averages: read at the start of regular play, added
  // to by every solve that is not negative.
  void LoadHistory();
  void RecordSolve(TimeSpan elapsed);
  void ShowAverages();
  void ShowAverage(UiText* text, const char* label, size_t count);

  State state = State::WaitingForScramble;
  DateTime startTime;
  TimeSpan personalBest = TimeSpan::Max();
  std::string startTimeKey;
  std::string personalBestKey;
  std::string lastSolveKey;
  std::string historyKey;
  float currentPersonalScale = 1;
  float currentElapsedScale = 1;
  bool timerEnabled = false;
  std::vector<TimeSpan> solves;
  bool historyLoaded = false;  // for this puzzle's key
};

}  // namespace zorvane
