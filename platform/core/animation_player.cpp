// Playing authored clips on game time, one tick a frame.
#include "platform/core/animation_player.h"

#include <algorithm>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace zorvane {

// Plays one clip at a time by keeping an index into clips_ and a count of elapsed nanoseconds. A
// trigger only resets that state; the late update then advances the time, feeds curve values to
// the bound setters and calls the events that have come due, until the clip's length is reached.
// Callbacks may restart, stop or destroy the player, so each start or stop raises generation_, and
// the tick compares it after each setter or operation it calls. Clips are never removed, which
// keeps the indices in triggers_ and playing_ valid.
int AnimationPlayer::ClipIndex(std::string_view name) const {
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].clip.name == name) return static_cast<int>(i);
  return -1;
}

void AnimationPlayer::AddClip(AnimationClip clip) {
  PreparedClip prepared = PrepareClip(std::move(clip));
  const int existing = ClipIndex(prepared.clip.name);
  if (existing < 0) {
    clips_.push_back(std::move(prepared));
    return;
  }
  LogWarn("animation '", prepared.clip.name, "' is added twice; the later one replaces the first");
  // Stopped before the overwrite, since nextEvent_ counts into the old clip's events. Reusing the
  // slot keeps triggers bound to it working.
  if (existing == playing_) Stop();
  clips_[existing] = std::move(prepared);
}

bool AnimationPlayer::BindTrigger(std::string trigger, std::string_view clipName) {
  const int clip = ClipIndex(clipName);
  if (clip < 0) {
    LogError("animation trigger '", trigger, "': there is no clip '", clipName, "' (add the clip before its trigger)");
    return false;
  }
  triggers_[std::move(trigger)] = clip;
  return true;
}

void AnimationPlayer::BindOperation(std::string name, std::function<void()> call) {
  operations_[std::move(name)] = std::move(call);
}

void AnimationPlayer::BindProperty(std::string name, std::function<void(float)> set) {
  properties_[std::move(name)] = std::move(set);
}

bool AnimationPlayer::SetTrigger(std::string_view trigger) {
  if (Owner().Destroyed()) return false;
  const auto it = triggers_.find(std::string(trigger));
  if (it == triggers_.end()) {
    std::string known;
    for (const auto& [name, clip] : triggers_) known += (known.empty() ? "'" : ", '") + name + "'";
    LogError("animation trigger '", trigger, "' is not bound on '", Owner().Name(),
             "' (bound: ", known.empty() ? "none" : known, ")");
    return false;
  }
  Begin(it->second);
  return true;
}

void AnimationPlayer::Begin(int clip) {
  ++generation_;
  playing_ = clip;
  nextEvent_ = 0;
  elapsed_ = 0;
  startFrame_ = GetRuntime().FrameCount();
  // Said once here rather than at every tick or call.
  const PreparedClip& c = clips_[clip];
  for (const AnimationTrack& t : c.clip.tracks)
    if (!properties_.contains(t.property))
      LogError("animation '", c.clip.name, "': nothing is bound to its property '", t.property, "'");
  for (const PreparedClip::Event& e : c.events)
    if (!operations_.contains(e.operation))
      LogError("animation '", c.clip.name, "': nothing is bound to its operation '", e.operation, "'");
}

void AnimationPlayer::Stop() {
  if (playing_ < 0) return;
  ++generation_;
  playing_ = -1;
  nextEvent_ = 0;
  elapsed_ = 0;
}

// The view points into clips_, so it holds only until clips are added or replaced.
std::string_view AnimationPlayer::PlayingClip() const {
  return IsPlaying() ? std::string_view(clips_[playing_].clip.name) : std::string_view();
}

void AnimationPlayer::LateUpdate() { Tick(); }

void AnimationPlayer::OnDestroy() { Stop(); }

void AnimationPlayer::ApplyTracks(Nanos at) {
  const float t = static_cast<float>(NanosToSeconds(at));
  // By index and with copies of the setters: a setter may bind or add anything.
  const int clip = playing_;
  const uint64_t generation = generation_;
  for (size_t i = 0; i < clips_[clip].clip.tracks.size(); ++i) {
    const AnimationTrack& track = clips_[clip].clip.tracks[i];
    const auto it = properties_.find(track.property);
    if (it == properties_.end() || !it->second) continue;
    const std::function<void(float)> set = it->second;
    set(track.curve.Evaluate(t));
    if (generation != generation_ || Owner().Destroyed()) return;
  }
}

void AnimationPlayer::Call(const std::string& clip, const PreparedClip::Event& e) {
  const auto it = operations_.find(e.operation);
  // Calling an empty std::function would throw, so a name bound to a null callback is skipped like
  // an unbound one.
  if (it == operations_.end() || !it->second) return;
  LogDebug("animation '", clip, "' calls '", e.operation, "' at ", NanosToSeconds(e.at), " s");
  const std::function<void()> call = it->second;
  call();
}

void AnimationPlayer::Tick() {
  if (playing_ < 0 || Owner().Destroyed()) return;
  const FrameTime& time = GetRuntime().Time();
  // The starting frame's delta is not counted: a clip triggered in frame 10 ticks at 0 in that
  // frame and gains its first delta in frame 11.
  if (time.frame > startFrame_) elapsed_ += time.delta;
  const uint64_t generation = generation_;
  const Nanos duration = clips_[playing_].duration;
  const Nanos at = std::min(elapsed_, duration);
  // Anything an operation does to this player shows in the generation or
  // the owner: the tick then ends, so no event of a clip that is no longer
  // playing is called.
  auto interrupted = [&] { return generation != generation_ || Owner().Destroyed(); };

  ApplyTracks(at);
  if (interrupted()) return;
  while (nextEvent_ < clips_[playing_].events.size() && clips_[playing_].events[nextEvent_].at <= at) {
    // Copies: the operation may replace this clip.
    const std::string clip = clips_[playing_].clip.name;
    // The index moves on before the call, so the 0 that a restart sets is left alone.
    const PreparedClip::Event e = clips_[playing_].events[nextEvent_++];
    Call(clip, e);
    if (interrupted()) return;
  }
  // elapsed_ itself is not capped: a 1 s clip at 1.02 s has used 1 s for its tracks and events and
  // ends here. A length of 0 gets past this on the first tick.
  if (elapsed_ < duration) return;
  std::string ended = clips_[playing_].clip.name;
  // The player is idle before the handlers run, so a trigger set by one of them starts a clip that
  // nothing here stops again.
  Stop();
  OnClipEnded.Raise(ended);
}

}  // namespace zorvane
