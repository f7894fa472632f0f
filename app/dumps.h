// The driver's JSON dumps: the board's layout after start-up, and the game's state at the end of a run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/scene_load_log.h"

namespace zorvane {

class HeadlessPlatform;
class PictureTracker;
class PreferenceStore;
class Runtime;

// What the run's drawing came to: the post-processing of the last frame, how
// many frames had a new picture, and the size the scene was drawn at.
struct RenderState {
  float bloom = 0;
  bool postProcessing = false;
  uint64_t framesDrawn = 0;
  int renderWidth = 0, renderHeight = 0;
  // Followed frame by frame where the run can: the farthest the board's
  // object stood from the world origin, and its scale from 1 (any axis).
  std::optional<float> boardFarthest, boardScaleFarthest;
};

// What the picture tracker last drew, as the state dump reports it.
RenderState RenderStateOf(const PictureTracker& pictures);

// screenWidth x screenHeight is the screen the replay's pixels refer to.
// Both end in a newline. Fields are only ever added, after those before.
//
// Both dumps end with "ui": one entry for each named element of the active
// scene, in the order the scene created them (elements sharing a name get one
// entry each). A named element is an object under a canvas, with a UiRect,
// whose name is in the table of app/ui_names.cpp. Each entry holds:
//   name          the object's name.
//   rect          [x, y, w, h] in screen pixels from the top-left corner: the
//                 bounding box of the rectangle's four corners as drawn now
//                 (every scale and rotation on the way to the canvas
//                 included), converted from canvas units at the screen's
//                 width over CANVAS_REFERENCE_WIDTH pixels a unit. The layout
//                 dump measures against the screen it is given, the state
//                 dump against the display's size at the end of the run.
//   active        the object is active in the hierarchy.
//   alpha         the product of the alphas of every enabled UiGroup on the
//                 object and its ancestors.
//   interactable  its own UiButton's interactable flag (true without a
//                 button) and the interactable flag of every enabled group on
//                 it and its ancestors.
//   reachable     a tap at the rect's centre would reach it now: the centre
//                 lies on the screen (edges included), the element is active,
//                 its groups all block raycasts, and the event system's hit
//                 test at that point (the walk that decides what is on top)
//                 finds the element itself or a descendant of it with no
//                 enabled UiButton or UiEventTrigger on the objects from that
//                 descendant up to, not including, the element. Whether the
//                 element itself takes taps (interactable) does not enter.
//                 A rectangle thinner as drawn than MIN_TAPPABLE_THICKNESS
//                 (a menu choice still edge-on) is hit by nothing, a tap's
//                 nor the dump's, so a reachable element is one a tap at its
//                 centre lands on.
//   text          only for an element with a UiText: its text.
//   fill          only for an element with a UiImage: its fill amount (1 for
//                 an image that is not filled).
std::string LayoutDump(HeadlessPlatform& platform, int screenWidth, int screenHeight);
// After "ui", the state dump adds:
//   frameRate     the display's target frame rate at the end of the run (0
//                 or less: as fast as the back end can).
//   sceneLoads    the activations given, in order, each {"time": game
//                 seconds of the frame whose end activated the scene,
//                 "scene": its name}; the run's first load and every reload
//                 count.
// Last, "tutorial" (null without a board): "stage" ("NotStarted", "Opening",
// "Step1", "Step2", "Step3", "Reference", "MenuOpen", "Shuffling" or
// "Finished"), "chain" (the current chain lesson's chain id, or null) and
// "hand" ({"alpha", "screen" [x, y] in pixels from the top-left}, or null
// for a scene without the hand). After it, "keys" (null without a board):
// "highlight" (the id of the chain the keys turn, null before play starts),
// "ring" (whether its ring is drawn: from a start by key or the first key
// after a tapped start, aside from a touch on the board until the next key) and "help" (whether the list of
// keys shows).
// After "keys", "motion": "reduced" (the display's flag: the player
// asked for less motion), "components" (that flag as the active scene's
// board shake, board grow, scan lines and bloom flash hold it: "shake",
// "grow", "scanLines", "bloom", each true when every one of that kind holds
// it set, null when the scene has none), "boardPosition" (the board's
// object in the world now, [x, y, z], or null), "boardFarthest" and
// "boardScaleFarthest" (as RenderState has them; null where not followed).
// `sounds` names the sounds of every scene the run has shown; without it,
// only the active board's are listed.
std::string StateDump(HeadlessPlatform& platform, const RenderState& render = {},
                      const std::vector<SceneActivation>& sceneLoads = {}, const SoundNames* sounds = nullptr);

// The same dumps from any back end: its runtime, its store, and how many
// haptic requests it has had. The state dump's "ui" is measured against a
// screen of uiWidth x uiHeight (the page measures in its CSS pixels, the
// driver against the display); the layout dump against the screen it is given.
std::string LayoutDump(Runtime& runtime, int screenWidth, int screenHeight);
std::string StateDump(Runtime& runtime, const PreferenceStore& prefs, uint64_t hapticRequests,
                      const RenderState& render, const std::vector<SceneActivation>& sceneLoads, int uiWidth,
                      int uiHeight, const SoundNames* sounds = nullptr);

}  // namespace zorvane
