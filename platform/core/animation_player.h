// The keyframed animation player: authored clips started by named triggers,
// whose events call operations of the scene's components at set times.
//
// The scene builder adds the clips, binds each trigger to a clip, and binds
// every operation and property name the clips use to a callback:
//
//   AnimationPlayer& animator = intro.AddComponent<AnimationPlayer>();
//   animator.AddClip(IntroClip());
//   animator.BindTrigger("Go", "Intro");
//   animator.BindOperation("PlaySnap1", [&script] { script.PlaySnap1(); });
//   animator.BindProperty("LogoScale", [&logo](float s) { logo.SetLocalScale(glm::vec3(s)); });
//
// and the game then only sets triggers: animator.SetTrigger("Go").
//
// How a clip plays, exactly:
// - SetTrigger starts the trigger's clip at once, at clip time 0 in the
//   frame it is called in. Nothing is called from inside SetTrigger: the
//   clip's first tick is the player's next tick.
// - The player ticks once a frame in the late pass, so a trigger set in the
//   update pass, by a delayed call or by a sequence has its first tick in the
//   same frame. Each tick first sets every track to its curve's value at the
//   clip's time, then calls, in time order (authored order within a time),
//   every event not called yet whose time has come: one frame that skips past
//   several events calls each of them once. Events at time 0 are called on
//   the first tick.
// - The clip's time moves by each frame's delta, in the frames the player
//   ticks in: while its object is inactive or the player disabled, the clip
//   holds where it is.
// - At the end (clip time >= length) the tracks take their values at the
//   end, every event left is called (those at the very end too), the player
//   goes idle and OnClipEnded is raised with the clip's name. A clip of
//   length 0 does all of that on its first tick.
// - A trigger set while a clip plays cuts that clip off where it stands (its
//   remaining events are never called, its tracks keep their values, no
//   OnClipEnded) and starts the new trigger's clip from 0, even when it is the
//   same clip. If an event's operation sets a trigger, the events after it in
//   that tick belong to the old clip and are not called.
// - Once the player's object is destroyed nothing more is called, not even
//   the rest of the tick during which an operation destroyed it.
// - A name that nothing is bound to is logged when its clip starts and then
//   skipped; the rest of the clip plays.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/animation_clip.h"
#include "platform/core/event.h"
#include "platform/core/game_time.h"
#include "platform/core/scene_object.h"

namespace zorvane {

class AnimationPlayer final : public Component {
 public:
  // ---- set up by the scene builder ---------------------------------------
  // A clip of a name already added replaces it (and stops it if it plays).
  void AddClip(AnimationClip clip);
  // False, and logged, when no clip has that name.
  bool BindTrigger(std::string trigger, std::string_view clipName);
  void BindOperation(std::string name, std::function<void()> call);
  void BindProperty(std::string name, std::function<void(float)> set);

  // ---- played by the game ------------------------------------------------
  // False, and logged, for a trigger that is not bound, or once the player's
  // object is destroyed; the clip playing then plays on.
  bool SetTrigger(std::string_view trigger);
  // Stops the clip where it stands; its remaining events are not called.
  void Stop();
  bool IsPlaying() const { return playing_ >= 0; }
  // The clip playing; empty when idle.
  std::string_view PlayingClip() const;
  // Seconds into the clip playing as of its last tick; 0 when idle.
  double ClipTime() const { return IsPlaying() ? NanosToSeconds(elapsed_) : 0.0; }

  // A clip that played to its end, by name.
  Event<std::string> OnClipEnded;

  void LateUpdate() override;
  void OnDestroy() override;

 private:
  int ClipIndex(std::string_view name) const;
  void Begin(int clip);
  void Tick();
  void ApplyTracks(Nanos at);
  void Call(const std::string& clip, const PreparedClip::Event& e);

  std::vector<PreparedClip> clips_;
  std::unordered_map<std::string, int> triggers_;
  std::unordered_map<std::string, std::function<void()>> operations_;
  std::unordered_map<std::string, std::function<void(float)>> properties_;

  int playing_ = -1;
  size_t nextEvent_ = 0;
  Nanos elapsed_ = 0;
  uint64_t startFrame_ = 0;
  // Grows each time a clip starts or stops, so a tick can tell that an
  // operation it called has started or stopped a clip.
  uint64_t generation_ = 0;
};

}  // namespace zorvane
