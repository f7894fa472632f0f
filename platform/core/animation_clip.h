// Authored animations: a length, float tracks sampled as curves, and events
// that call an operation by name at set times.
//
// A clip names what it drives; it holds no pointers. The scene builder binds
// each name to a setter or an operation of the scene's components when it
// builds the scene (see animation_player.h), so one clip's data can be
// written down, compared and tested without any scene.
#pragma once

#include <string>
#include <vector>

#include "platform/core/curve.h"
#include "platform/core/game_time.h"

namespace zorvane {

// At `time` seconds into the clip, the operation bound under `operation` is called.
struct AnimationEvent {
  double time = 0;
  std::string operation;
};

// Each frame the clip plays, the setter bound under `property` gets the
// curve's value at the clip's time.
struct AnimationTrack {
  std::string property;
  AnimationCurve curve;
};

struct AnimationClip {
  std::string name;
  double duration = 0;  // seconds
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;
};

// A clip as the player runs it: times in game-time nanoseconds, events in
// time order (authored order within one time), every event inside the clip.
struct PreparedClip {
  struct Event {
    Nanos at;
    std::string operation;
  };
  AnimationClip clip;
  Nanos duration = 0;
  std::vector<Event> events;
};

// Makes a clip playable. Authored data can be wrong, and a wrong length or
// time must not make events fire twice, never or out of order, so: a length
// that is not a finite number >= 0 becomes 0; an event before the start is
// moved to the start and one after the end to the end; an event without a
// time or an operation name is dropped. Each repair is logged with the clip's name.
PreparedClip PrepareClip(AnimationClip clip);

}  // namespace zorvane
