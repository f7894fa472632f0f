// Building the layout and state dumps from the running scene.
#include "app/dumps.h"

#include <algorithm>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "app/input_layout.h"
#include "app/json_writer.h"
#include "app/ui_elements.h"
#include "board/board_script.h"
#include "board/board_types.h"
#include "board/tutorial_manager.h"
#include "input/key_play_script.h"
#include "features/shuffle_script.h"
#include "features/timer_script.h"
#include "platform/core/audio_output.h"
#include "platform/core/audio_source.h"
#include "platform/core/camera.h"
#include "platform/core/picture_tracker.h"
#include "platform/core/prefs.h"
#include "platform/core/renderers.h"
#include "platform/core/runtime.h"
#include "platform/headless/headless_platform.h"
#include "presentation/audio_script.h"
#include "presentation/bloom_script.h"
#include "presentation/board_grow_script.h"
#include "presentation/board_shake_script.h"
#include "presentation/scan_line_script.h"
#include "presentation/trail_script.h"

namespace zorvane {
namespace {

// The one way both dumps reach the board. No active scene, no object named "Board" and a "Board"
// without a BoardScript all come back as nullptr, so callers have a single case to test.
BoardScript* FindBoard(Scene* scene) {
  if (!scene) return nullptr;
  SceneObject* object = scene->Find("Board");
  return object ? object->GetComponent<BoardScript>() : nullptr;
}

// One of the board's parts as the script the dump reads, or nullptr if it is
// another (a test's stand-in) or missing.
template <typename T, typename Part>
const T* ScriptOf(const Part* part) {
  // The null test has to come first, because AsComponent() is called through the part. A part of
  // another type then fails in ComponentAs, so callers get nullptr for both cases.
  return part ? ComponentAs<T>(part->AsComponent()) : nullptr;
}

// Sorted by id, so the dump does not depend on the order the scene built them in.
template <typename T>
std::vector<T*> ById(const std::vector<T*>& items) {
  // A copy, so sorting leaves the scene's own list in its order. Null entries are dropped here,
  // which is what lets the comparator below, and the callers' loops, dereference every item.
  std::vector<T*> out;
  for (T* item : items)
    if (item) out.push_back(item);
  // Stable, so items that share an id keep their relative order and the dump stays repeatable. A
  // list with ids 3, null, 1, 2 comes out as 1, 2, 3.
  std::stable_sort(out.begin(), out.end(), [](const T* a, const T* b) { return a->Id < b->Id; });
  return out;
}

// Writes exactly one value either way, so it fits after a Key() as well as inside an array, where
// a missing chain still takes up its place.
void ChainId(JsonWriter& out, const ChainScript* chain) {
  if (chain) {
    out.Int(chain->Id);
  } else {
    out.Null();
  }
}

// Writes one object for one slot. A missing camera or missing touch coordinates turn into null
// values instead of dropped keys, so every slot has the same keys.
void WriteSlotLayout(JsonWriter& out, const SlotScript& slot, const Camera* camera, const InputLayout& input,
                     int screenWidth, int screenHeight) {
  out.BeginObject();
  out.Key("id").Int(slot.Id);
  out.Key("default").Int(static_cast<int32_t>(slot.DefaultColor));
  out.Key("flipped").Bool(slot.Flipped);
  const glm::vec3 world = slot.GetPosition();
  out.Key("world").Vec(world);
  out.Key("screen");
  if (camera) {
    // With a screen 600 pixels high, a point the camera puts at y = 150 is written as 600 - 150 =
    // 450. The depth in p.z is not written.
    const glm::vec3 p = camera->WorldToScreenPoint(world, screenWidth, screenHeight);
    // The camera counts from the bottom-left; replays and dumps from the top-left.
    out.Vec(glm::vec2(p.x, static_cast<float>(screenHeight) - p.y));
  } else {
    out.Null();
  }
  out.Key("ui").Vec(slot.GetUiPosition());
  out.Key("tri");
  // ReadInputLayout adds an entry only for slots the touch surface has coordinates for, so this
  // lookup can miss, and misses for every slot when the board has no such surface. The three
  // numbers are in the order T, L, R.
  if (const auto it = input.tri.find(slot.Id); it != input.tri.end()) {
    out.BeginArray();
    for (int32_t v : it->second) out.Int(v);
    out.EndArray();
  } else {
    out.Null();
  }
  // Three entries in a fixed order: left-right, top-left to bottom-right, top-right to
  // bottom-left. A reader can tell the direction from the position alone, because ChainId writes
  // null for a chain the slot lacks.
  out.Key("chains").BeginArray();
  ChainId(out, slot.GetLeftRightChain());
  ChainId(out, slot.GetTopLeftBotRightChain());
  ChainId(out, slot.GetTopRightBotLeftChain());
  out.EndArray();
  out.EndObject();
}

void WriteChainLayout(JsonWriter& out, const ChainScript& chain) {
  out.BeginObject();
  out.Key("id").Int(chain.Id);
  out.Key("type").String(ChainTypeName(chain.ChainType));
  out.Key("ring").BeginArray();
  // Ring order carries meaning, so the slots are written as the chain holds them, neither sorted
  // nor filtered by ById. An empty place becomes null, which keeps the later slots at their true
  // positions.
  for (const SlotScript* slot : chain.Slots) {
    if (slot) {
      out.Int(slot->Id);
    } else {
      out.Null();
    }
  }
  out.EndArray();
  out.Key("loop").Bool(chain.LoopInput);
  out.EndObject();
}

void WritePrefs(JsonWriter& out, const PreferenceStore& prefs) {
  out.BeginObject();
  for (const PrefEntry& e : prefs.Entries()) {
    out.Key(e.key);
    // Integers stay JSON numbers and text stays JSON strings. Anything that is not an int is taken
    // as a string, and std::get throws on another alternative, so a new kind of preference value
    // needs its own branch here.
    if (const int* n = std::get_if<int>(&e.value)) {
      out.Int(*n);
    } else {
      out.String(std::get<std::string>(e.value));
    }
  }
  out.EndObject();
}

void WriteBoardState(JsonWriter& out, const BoardScript& board) {
  out.BeginObject();
  out.Key("puzzleKey").String(board.PuzzleKey);
  // Only Regular is tested: every other state is written as "Tutorial", so a state added to the
  // enum would need its own name here.
  out.Key("state").String(board.GetState() == BoardScript::State::Regular ? "Regular" : "Tutorial");
  out.Key("solved").Bool(board.IsSolved());
  out.Key("slots").BeginArray();
  for (const SlotScript* slot : ById(board.Slots)) {
    out.BeginObject();
    out.Key("id").Int(slot->Id);
    out.Key("color");
    // A slot may hold no piece. It still gets its entry, with a null color, so the list of ids
    // does not change with the pieces.
    if (slot->Tetra) {
      out.Int(static_cast<int32_t>(slot->Tetra->ElementColor));
    } else {
      out.Null();
    }
    out.EndObject();
  }
  out.EndArray();
  out.EndObject();
}

// For each effect started, the time the game stopped it, if it did before
// the effect's source started anything else (a release that silences the
// shuffle's charge, say).
std::unordered_map<size_t, double> StopTimes(const std::deque<AudioEvent>& events) {
  std::unordered_map<size_t, double> stops;
  // A later play from the same source replaces the earlier one. If source 7 plays at indexes 0 and
  // 2 and stops at index 3, only index 2 gets a stop time. One-shot events match neither branch,
  // so they leave a pending play as it is.
  std::unordered_map<uint64_t, size_t> playing;  // source id -> index of its latest play
  for (size_t i = 0; i < events.size(); ++i) {
    const AudioEvent& e = events[i];
    if (e.kind == AudioEventKind::Play) {
      playing[e.sourceId] = i;
    } else if (e.kind == AudioEventKind::Stop) {
      if (const auto it = playing.find(e.sourceId); it != playing.end()) {
        stops[it->second] = e.time;
        // Forgetting the play once it is stopped keeps a second stop from the same source from
        // overwriting the first stop's time.
        playing.erase(it);
      }
    }
  }
  return stops;
}

// What the board's sound player started, in order: each effect by its name,
// each snap by its group's, and for an effect the game stopped, when. The
// recorder is the process's (a sound device passes everything on to it); its
// events carry source ids that are never reused, so only this scene's
// sources count.
void WriteSounds(JsonWriter& out, const BoardScript* board, const SoundNames* known) {
  out.BeginArray();
  const AudioScript* audio = board ? ScriptOf<AudioScript>(board->AudioScript) : nullptr;
  const auto* recorder = AudioOutput::Instance().AsRecorder();
  if (!recorder) recorder = &StandInAudioRecorder();
  // Without the run's names, the active board's own.
  SoundNames names;
  // Copied because the active board's names are merged in below. The caller's map stays unchanged,
  // and where both name the same source the board's name wins.
  if (known) names = *known;
  if (audio) {
    for (const AudioScript::AudioEntry& e : audio->AudioEntries)
      if (e.AudioSource) names.plays[e.AudioSource->Id()] = SfxTypeName(e.SfxType);
    if (audio->SfxAudioSource && audio->SnapClipGroup)
      names.oneShots[audio->SfxAudioSource->Id()] = SfxGroupTypeName(audio->SnapClipGroup->SfxGroupType);
  }
  const std::deque<AudioEvent>& events = recorder->Events();
  // Keyed by index into the full event list. The loop below therefore has to count over that same
  // unfiltered list, skipping unwanted events without renumbering them, or stop times would land
  // on the wrong sounds.
  const std::unordered_map<size_t, double> stops = StopTimes(events);
  for (size_t i = 0; i < events.size(); ++i) {
    const AudioEvent& e = events[i];
    // One-shots and plays have separate name maps, so one source can carry a snap group's name for
    // the first and an effect's name for the second. Stop events get no map and are skipped,
    // having been used already by StopTimes.
    const std::unordered_map<uint64_t, std::string>* by =
        e.kind == AudioEventKind::OneShot ? &names.oneShots : e.kind == AudioEventKind::Play ? &names.plays : nullptr;
    if (!by) continue;
    const auto it = by->find(e.sourceId);
    if (it == by->end()) continue;
    out.BeginObject();
    out.Key("time").Number(e.time);
    out.Key("sfx").String(it->second);
    // The key is left out, not null, when no stop was found. An effect started at 2.0 and stopped
    // at 2.5 carries both times. One-shots never have it, since StopTimes records only plays.
    if (const auto stop = stops.find(i); stop != stops.end()) out.Key("stopped").Number(stop->second);
    out.EndObject();
  }
  out.EndArray();
}

// The board's shuffler: where its run is, and how many moves the latest one made.
void WriteShuffle(JsonWriter& out, const BoardScript* board) {
  const auto* shuffle = board ? ScriptOf<ShuffleScript>(board->ShuffleScript) : nullptr;
  // No board, no shuffler and a shuffler of another type all end here as null.
  if (!shuffle) {
    out.Null();
    return;
  }
  out.BeginObject();
  out.Key("state").String(ShufflePhaseName(shuffle->GetPhase()));
  out.Key("moves").Int(shuffle->MovesMade());
  out.EndObject();
}

const char* TimerStateName(TimerScript::State state) {
  // Without a default label, compilers that check enum switches can point out a state that has no
  // name yet. A value outside the enum falls through to the empty string.
  switch (state) {
    case TimerScript::State::WaitingForScramble:
      return "WaitingForScramble";
    case TimerScript::State::WaitingForStart:
      return "WaitingForStart";
    case TimerScript::State::Active:
      return "Active";
  }
  return "";
}

// The solve timer's state and whether its setting is on; null without a timer.
void WriteTimerState(JsonWriter& out, const BoardScript* board) {
  const auto* timer = board ? ScriptOf<TimerScript>(board->TimerScript) : nullptr;
  if (!timer) return out.Null();
  out.BeginObject();
  out.Key("state").String(TimerStateName(timer->GetState()));
  out.Key("enabled").Bool(timer->TimerEnabled());
  out.EndObject();
}

// The keyboard's highlighted chain (null until play starts), whether its ring
// shows and whether the list of keys shows; null without a board that plays
// by keys.
void WriteKeyPlay(JsonWriter& out, Scene* scene) {
  SceneObject* object = scene ? scene->Find("Keys") : nullptr;
  const KeyPlayScript* keys = object ? object->GetComponent<KeyPlayScript>() : nullptr;
  if (!keys) return out.Null();
  out.BeginObject();
  out.Key("highlight");
  // HighlightShown() decides, not the chain pointer: a chain that is selected but not yet shown is
  // written as null.
  ChainId(out, keys->HighlightShown() ? keys->Highlighted() : nullptr);
  out.Key("ring").Bool(keys->RingShown());
  // Asks the whole hierarchy, so a key list that is itself active under an inactive parent counts
  // as hidden. A missing list gives false.
  out.Key("help").Bool(keys->Help && keys->Help->ActiveInHierarchy());
  out.EndObject();
}

// The tutorial's stage, the current lesson's chain, and its hand (alpha and
// fingertip on screen); null without a board.
void WriteTutorial(JsonWriter& out, const BoardScript* board, const Scene* scene, int screenWidth, int screenHeight) {
  if (!board) return out.Null();
  const TutorialManager* tutorial = board->GetTutorialManager();
  out.BeginObject();
  // A board without a tutorial manager reads the same as one whose tutorial has not begun.
  out.Key("stage").String(tutorial ? TutorialStageName(tutorial->GetStage()) : "NotStarted");
  out.Key("chain");
  ChainId(out, tutorial ? tutorial->LessonChain() : nullptr);
  out.Key("hand");
  const auto* trail = ScriptOf<TrailScript>(board->TrailScript);
  // The hand needs its transform for the position and its renderer for the alpha, so lacking
  // either one, or the trail script itself, makes the whole value null. A missing camera, below,
  // nulls only "screen".
  if (!trail || !trail->HandTransform || !trail->HandRenderer) {
    out.Null();
  } else {
    out.BeginObject();
    out.Key("alpha").Number(trail->HandRenderer->color.a);
    out.Key("screen");
    const SceneObject* cameraObject = scene ? scene->Find("Main Camera") : nullptr;
    const Camera* camera = cameraObject ? cameraObject->GetComponent<Camera>() : nullptr;
    if (camera) {
      // The hand stands in world space and goes through the same projection and vertical flip as
      // the slots in the layout dump, so the two can be compared when the screen sizes match.
      const glm::vec3 p = camera->WorldToScreenPoint(trail->HandTransform->Position(), screenWidth, screenHeight);
      out.Vec(glm::vec2(p.x, static_cast<float>(screenHeight) - p.y));
    } else {
      out.Null();
    }
    out.EndObject();
  }
  out.EndObject();
}

}  // namespace

// Fills only what the tracker knows. boardFarthest and boardScaleFarthest stay empty, and the
// state dump writes them as null unless the caller sets them afterwards.
RenderState RenderStateOf(const PictureTracker& pictures) {
  const FramePicture& p = pictures.Current();
  RenderState r;
  r.bloom = p.bloom;
  r.postProcessing = p.postProcessing;
  r.framesDrawn = pictures.FramesDrawn();
  r.renderWidth = p.renderWidth;
  r.renderHeight = p.renderHeight;
  return r;
}

std::string LayoutDump(HeadlessPlatform& platform, int screenWidth, int screenHeight) {
  return LayoutDump(platform.GetRuntime(), screenWidth, screenHeight);
}

std::string LayoutDump(Runtime& runtime, int screenWidth, int screenHeight) {
  Scene* scene = runtime.Scenes().ActiveScene();
  const BoardScript* board = FindBoard(scene);
  // Slots are passed only when there is a board. Without one, the canvas can still be found from
  // the scene, while the touch coordinates stay empty.
  const InputLayout input =
      scene ? ReadInputLayout(*scene, board ? board->Slots : std::vector<SlotScript*>{}) : InputLayout{};
  const Camera* camera = nullptr;
  if (scene)
    if (SceneObject* object = scene->Find("Main Camera")) camera = object->GetComponent<Camera>();

  JsonWriter out;
  out.BeginObject();
  out.Key("scene").String(scene ? scene->Name() : std::string());
  out.Key("screen").BeginArray();
  out.Int(screenWidth);
  out.Int(screenHeight);
  out.EndArray();
  // Writes its own "canvas" key, so no Key() call goes before it. Most helpers here write just a
  // value and rely on the caller for the key.
  WriteInputLayout(out, input);
  out.Key("slots").BeginArray();
  // Without a board the loops are skipped but the arrays are still opened and closed, so "slots"
  // and "chains" are empty lists, not missing keys.
  if (board)
    for (const SlotScript* slot : ById(board->Slots))
      WriteSlotLayout(out, *slot, camera, input, screenWidth, screenHeight);
  out.EndArray();
  out.Key("chains").BeginArray();
  if (board)
    for (const ChainScript* chain : ById(board->Chains)) WriteChainLayout(out, *chain);
  out.EndArray();
  WriteUiElements(out, scene ? ReadUiElements(*scene, screenWidth, screenHeight) : std::vector<UiElementState>{});
  out.EndObject();
  return out.Text() + "\n";
}

std::string StateDump(HeadlessPlatform& platform, const RenderState& render,
                      const std::vector<SceneActivation>& sceneLoads, const SoundNames* sounds) {
  const Display& display = platform.GetRuntime().GetDisplay();
  // Passes the display's current size for the interface measurements and only the number of haptic
  // entries, not their contents.
  return StateDump(platform.GetRuntime(), platform.Prefs(), platform.Haptic().Entries().size(), render, sceneLoads,
                   display.Width(), display.Height(), sounds);
}

// Whether every component of type T in the scene holds the reduced-motion flag set; null without one.
template <typename T>
void ReducedFlagOf(JsonWriter& out, const Scene* scene) {
  // Two flags because there are three outcomes: `all` starts true, so on its own it could not tell
  // "none found" from "all set". With two components, one set and one not, the result is false;
  // with none, it is null.
  bool any = false, all = true;
  if (scene) {
    for (const auto& object : scene->Objects()) {
      if (const T* c = object->GetComponent<T>()) {
        any = true;
        // ReducedMotion is a pointer, and a component that was never given one counts as not set,
        // which makes the whole result false.
        all = all && c->ReducedMotion && *c->ReducedMotion;
      }
    }
  }
  if (any) {
    out.Bool(all);
  } else {
    out.Null();
  }
}

void WriteMotion(JsonWriter& out, const Display& display, const Scene* scene, const RenderState& render) {
  out.BeginObject();
  // The display's flag is written next to what the components hold, so a component that did not
  // receive the setting shows up as a difference between the two.
  out.Key("reduced").Bool(display.ReducedMotion());
  out.Key("components").BeginObject();
  out.Key("shake");
  ReducedFlagOf<BoardShakeScript>(out, scene);
  out.Key("grow");
  ReducedFlagOf<BoardGrowScript>(out, scene);
  out.Key("scanLines");
  ReducedFlagOf<ScanLineScript>(out, scene);
  out.Key("bloom");
  ReducedFlagOf<BloomScript>(out, scene);
  out.EndObject();
  out.Key("boardPosition");
  if (const SceneObject* boardObject = scene ? scene->Find("Board") : nullptr) {
    out.Vec(boardObject->Position());
  } else {
    out.Null();
  }
  // Both values are optional, and null differs from 0 here: null means the run did not follow the
  // board, 0 that it was followed and never strayed.
  for (const auto& [key, value] :
       {std::pair{"boardFarthest", render.boardFarthest}, std::pair{"boardScaleFarthest", render.boardScaleFarthest}}) {
    out.Key(key);
    if (value) {
      out.Number(*value);
    } else {
      out.Null();
    }
  }
  out.EndObject();
}

std::string StateDump(Runtime& rt, const PreferenceStore& prefs, uint64_t hapticRequests, const RenderState& render,
                      const std::vector<SceneActivation>& sceneLoads, int uiWidth, int uiHeight,
                      const SoundNames* sounds) {
  Scene* scene = rt.Scenes().ActiveScene();
  const BoardScript* board = FindBoard(scene);
  // Stays null without a board, and the counts below are then 0, the same as for a board with no
  // moves to undo or redo.
  const UndoManager* undo = board ? board->GetUndoManager() : nullptr;

  JsonWriter out;
  out.BeginObject();
  out.Key("scene").String(scene ? scene->Name() : std::string());
  out.Key("time").Number(rt.Now());
  out.Key("frames").UInt(rt.FrameCount());
  out.Key("board");
  if (board) {
    WriteBoardState(out, *board);
  } else {
    out.Null();
  }
  out.Key("undo").UInt(undo ? undo->UndoMoves.size() : 0);
  out.Key("redo").UInt(undo ? undo->RedoMoves.size() : 0);
  out.Key("prefs");
  WritePrefs(out, prefs);
  out.Key("sounds");
  WriteSounds(out, board, sounds);
  out.Key("haptics").UInt(hapticRequests);
  out.Key("render").BeginObject();
  out.Key("bloom").Number(render.bloom);
  out.Key("postProcessing").Bool(render.postProcessing);
  out.Key("framesDrawn").UInt(render.framesDrawn);
  out.Key("size").BeginArray();
  out.Int(render.renderWidth);
  out.Int(render.renderHeight);
  out.EndArray();
  out.EndObject();
  out.Key("locale").BeginObject();
  out.Key("decimalSeparator").String(rt.DecimalSeparator());
  out.EndObject();
  // Measured with the same width and height as the tutorial hand further down, so positions in
  // "ui" and "hand" share one pixel space.
  WriteUiElements(out, scene ? ReadUiElements(*scene, uiWidth, uiHeight) : std::vector<UiElementState>{});
  out.Key("frameRate").Int(rt.GetDisplay().TargetFrameRate());
  out.Key("sceneLoads").BeginArray();
  for (const SceneActivation& load : sceneLoads) {
    out.BeginObject();
    out.Key("time").Number(load.time);
    out.Key("scene").String(load.scene);
    out.EndObject();
  }
  out.EndArray();
  out.Key("shuffle");
  WriteShuffle(out, board);
  out.Key("timer");
  WriteTimerState(out, board);
  out.Key("tutorial");
  WriteTutorial(out, board, scene, uiWidth, uiHeight);
  out.Key("keys");
  // The scene is withheld when there is no board, which makes "keys" null even if the scene has an
  // object named "Keys".
  WriteKeyPlay(out, board ? scene : nullptr);
  out.Key("motion");
  WriteMotion(out, rt.GetDisplay(), scene, render);
  out.EndObject();
  return out.Text() + "\n";
}

}  // namespace zorvane
