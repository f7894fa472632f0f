// The soak's player and its checks.
//
// A seeded generator plays gestures the way a restless player would: drags
// along the rows and across them, taps, presses on every UI element the
// scene has (found by walking the scene, so elements added later are pressed
// too), stray input with no press, and scene loads in the middle of a drag;
// when the game reloads a scene itself (the erase command), the soak follows
// the new board. After every event it checks that the board still holds exactly its own
// pieces; after every touch of the board, and after each load, that the
// stored arrangement is the one on the board.
#include "tests/soak/soak_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <random>
#include <set>
#include <string_view>
#include <vector>

#include "board/board_arrangement.h"
#include "board/board_script.h"
#include "board/tutorial_manager.h"
#include "board/slot_script.h"
#include "board/tetra_script.h"
#include "features/armed_button_script.h"
#include "features/game_settings.h"
#include "input/ui_board_script.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "platform/headless/headless_platform.h"
#include "scenes/scene_list.h"

namespace zorvane::soak {
namespace {

// The memory store, counting the arrangements written to it, so the soak
// knows whether a board has saved since it loaded. A board keeps its
// arrangement under the version key followed by its puzzle's; the other
// texts (the timer's records) are no save.
class CountingStore final : public PreferenceStore {
 public:
  bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
  int GetInt(std::string_view key, int defaultValue) const override { return inner_->GetInt(key, defaultValue); }
  std::string GetString(std::string_view key, std::string_view defaultValue) const override {
    return inner_->GetString(key, defaultValue);
  }
  void SetInt(std::string_view key, int value) override { inner_->SetInt(key, value); }
  void SetString(std::string_view key, std::string_view value) override {
    if (key.starts_with(BoardScript::VERSION_KEY)) ++textWrites_;
    inner_->SetString(key, value);
  }
  void DeleteKey(std::string_view key) override { inner_->DeleteKey(key); }
  void DeleteAll() override { inner_->DeleteAll(); }
  void Save() override { inner_->Save(); }
  std::vector<PrefEntry> Entries() const override { return inner_->Entries(); }

  long TextWrites() const { return textWrites_; }
  // What the soak itself puts in the store, which is not the game's save.
  void Plant(std::string_view key, std::string_view value) { inner_->SetString(key, value); }

 private:
  std::unique_ptr<PreferenceStore> inner_ = MakeMemoryPreferenceStore();
  long textWrites_ = 0;
};

struct SoakFailure {
  std::string what;
};

// A UI element that takes presses: an active object with a rectangle and a
// button or an event trigger.
struct Element {
  SceneObject* object = nullptr;
  bool surface = false;  // the board's touch surface
};

class Soak {
 public:
  explicit Soak(const SoakOptions& options) : options_(options), rng_(options.seed) {
    GameSettings::ResetForTests();
    HeadlessOptions h;
    h.seed = options.seed;
    h.prefs = &store_;
    platform_ = std::make_unique<HeadlessPlatform>(h);
    width_ = h.screenWidth;
    height_ = h.screenHeight;
    RegisterScenes(rt().Scenes());
    if (!options.scene.empty()) {
      if (rt().Scenes().IndexOf(options.scene) < 0) throw SoakFailure{"no scene named '" + options.scene + "'"};
      sceneNames_.push_back(options.scene);
    } else {
      // The intro and the difficulty menu have no board to play.
      for (int i = 0; i < rt().Scenes().SceneCount(); ++i) {
        const std::string& name = rt().Scenes().NameAt(i);
        if (name != "IntroScene" && name != "DifficultyScene") sceneNames_.push_back(name);
      }
    }
    resolution_ = rt().GetDisplay().OnResolutionChanged.Subscribe([this](int, int) { relayout_ = true; });
    activated_ = rt().Scenes().OnSceneActivated.Subscribe([this](const std::string& name) { Activated(name); });
  }
  ~Soak() {
    rt().Scenes().OnSceneActivated.Unsubscribe(activated_);
    rt().GetDisplay().OnResolutionChanged.Unsubscribe(resolution_);
  }
  Soak(const Soak&) = delete;
  Soak& operator=(const Soak&) = delete;

  void Run() {
    while (result_.events < options_.events) {
      if (!board_ || eventsInScene_ >= options_.eventsPerScene) LoadNext();
      const long before = result_.events;
      PlayGesture();
      if (options_.progressEvery > 0 && result_.events / options_.progressEvery > before / options_.progressEvery) {
        std::printf("soak: %ld events, %ld scene loads, %ld saves\n", result_.events, result_.sceneLoads,
                    store_.TextWrites());
        std::fflush(stdout);
      }
    }
    if (ui_.PointerIsDown()) Deliver(PointerAction::Up, RandomScreenPoint());
  }

  SoakResult& Result() { return result_; }

 private:
  enum class PointerAction { Down, Move, Up };

  Runtime& rt() { return platform_->GetRuntime(); }
  Scene& scene() { return *rt().Scenes().ActiveScene(); }

  // ---- scenes ----------------------------------------------------------------

  void LoadNext() {
    // A scene that goes away mid-touch takes the touch with it, as in the game.
    ui_.Cancel();
    // A board that saved replaced whatever spoiled text its key held.
    if (board_ && store_.TextWrites() > writesAtLoad_) spoiledKeys_.erase(board_->SaveKey());
    const std::string& name = sceneNames_[static_cast<size_t>(result_.sceneLoads) % sceneNames_.size()];
    // Half the loads come after the tutorial, when the board shows what the store holds.
    const bool regular = Chance(0.5);
    if (regular)
      store_.SetInt(BoardScript::TUTORIAL_KEY, 1);
    else
      store_.DeleteKey(BoardScript::TUTORIAL_KEY);
    // The key is the one the scene's board used when it last loaded.
    const auto known = saveKeys_.find(name);
    const std::string key = known == saveKeys_.end() ? std::string() : known->second;
    const bool spoiledNow = options_.hostileStore && !key.empty() && Chance(0.3);
    if (spoiledNow) {
      store_.Plant(key, Spoiled(store_.GetString(key, "")));
      spoiledKeys_.insert(key);
    }
    // A spoiled text stays until the board's next save, over later loads too.
    const bool spoiled = spoiledKeys_.count(key) > 0;
    if (spoiled) ++result_.spoiledLoads;
    if (options_.trace)
      std::printf("soak: loading %s (%s%s)\n", name.c_str(), regular ? "after the tutorial" : "a first run",
                  spoiled ? ", over a spoiled store" : "");
    if (!rt().Scenes().LoadScene(name)) throw SoakFailure{"scene '" + name + "' does not load"};
    loading_ = true;
    rt().RunFrame();  // loads
    loading_ = false;
    rt().RunFrame();  // starts
    ++result_.sceneLoads;
    eventsInScene_ = 0;
    Follow(name, spoiled);
  }

  // A scene the game loaded itself, not the soak (the reset command reloads
  // its board): the old board went with the old scene, so nothing may touch
  // it from here on, and the touch it was part of is gone too.
  void Activated(const std::string& name) {
    if (loading_) return;
    board_ = nullptr;
    ui_.Cancel();
    reloaded_ = name;
  }

  // Called after every frame the soak runs between its own loads.
  void FollowReload() {
    if (!reloaded_) return;
    const std::string name = *reloaded_;
    reloaded_.reset();
    ++result_.gameLoads;
    rt().RunFrame();  // starts
    if (options_.trace) std::printf("soak: the game reloaded %s\n", name.c_str());
    // What the game erased holds no spoiled text any more.
    std::erase_if(spoiledKeys_, [this](const std::string& key) { return !store_.HasKey(key); });
    const auto known = saveKeys_.find(name);
    Follow(name, known != saveKeys_.end() && spoiledKeys_.count(known->second) > 0);
  }

  // Takes the active scene's board as the one to play and check, and checks
  // what it shows against what the store held when it loaded.
  void Follow(const std::string& name, bool spoiled) {
    resetPending_ = false;
    SceneObject* boardObject = scene().Find("Board");
    board_ = boardObject ? boardObject->GetComponent<BoardScript>() : nullptr;
    if (!board_) throw SoakFailure{"scene '" + name + "' has no board"};
    // Leaving for the menu is a scene change the soak makes itself, between
    // boards; a stray tap in the corner must not make one behind its back.
    if (SceneObject* back = scene().Find("BackButton")) back->SetActive(false);
    saveKeys_[name] = board_->SaveKey();
    // The solve command shows the solved board without saving it; the store
    // catches up at the board's next save (a touch's end, a shuffle, an
    // undo). A stray tap can press it as well as an aimed one.
    if (board_->SolveButton) board_->SolveButton->onClick.Subscribe([this] { writesAtSolve_ = store_.TextWrites(); });
    // The reset command erases the store at once and reloads the scene at
    // the frame's end; until then the old board still shows what was erased.
    if (board_->ResetButton) board_->ResetButton->OnConfirmed.Subscribe([this] { resetPending_ = true; });
    ui_.LayoutCanvases(scene(), width_, height_);
    relayout_ = false;

    std::vector<int32_t> solved(board_->Slots.size(), 0);
    expectedColors_.clear();
    for (const SlotScript* slot : board_->Slots) {
      expectedColors_.push_back(static_cast<int32_t>(slot->DefaultColor));
      if (static_cast<size_t>(slot->Id) < solved.size())
        solved[static_cast<size_t>(slot->Id)] = static_cast<int32_t>(slot->DefaultColor);
    }
    std::sort(expectedColors_.begin(), expectedColors_.end());
    solvedText_ = FormatArrangement(solved);
    writesAtLoad_ = store_.TextWrites();
    writesAtSolve_.reset();
    spoiledAtLoad_ = spoiled;
    CheckPieces(std::string(spoiled ? "after loading a spoiled store: " : "after loading ") + name);
    const std::string shown = board_->ArrangementText();
    if (board_->GetState() == BoardScript::State::Tutorial) {
      if (shown != solvedText_)
        Fail("the first run of " + name + " shows " + Quoted(shown) + ", not the solved board");
    } else if (spoiled) {
      // A stored text the board cannot use leaves it solved, and the text
      // stays in the store until the next save replaces it.
      const std::string stored = store_.GetString(board_->SaveKey(), "");
      if (shown != stored && shown != solvedText_)
        Fail("over the spoiled store " + Quoted(stored) + " " + name + " shows " + Quoted(shown) +
             ", neither that nor the solved board");
    } else if (store_.HasKey(board_->SaveKey())) {
      CheckStored("after loading " + name);
    }
  }

  // What a store could hold instead of the board's last save.
  std::string Spoiled(const std::string& text) {
    static const char* const kinds[] = {"0", "1", "5", "7", "-1", "00000000000000000001", "2147483648", "", "x", " "};
    std::string out = text;
    switch (UniformInt(0, 5)) {
      case 0: {
        // Every piece one colour (as many pieces as the board before this one has).
        const std::string c = kinds[UniformInt(0, 3)];
        out.clear();
        for (size_t i = 0; i < board_->Slots.size(); ++i) out += (i ? "-" : "") + c;
        break;
      }
      case 1:
        out = text.substr(0, static_cast<size_t>(UniformInt(0, static_cast<int>(text.size()))));
        break;
      case 2:
        out = text + "-" + kinds[UniformInt(0, 9)];
        break;
      case 3:
        if (!out.empty()) {
          static constexpr std::string_view replacements{"0123456789-x\n\0", 14};
          out[static_cast<size_t>(UniformInt(0, static_cast<int>(out.size()) - 1))] =
              replacements[static_cast<size_t>(UniformInt(0, static_cast<int>(replacements.size()) - 1))];
        }
        break;
      case 4:
        out = std::string(kinds[UniformInt(0, 9)]) + "-" + text;
        break;
      default: {
        // One piece swapped for another's colour: the right length, the wrong multiset.
        const size_t dash = text.find('-');
        out = dash == std::string::npos ? "3" : "3" + text.substr(dash);
        break;
      }
    }
    return out;
  }

  // ---- gestures ------------------------------------------------------------

  void PlayGesture() {
    ++result_.gestures;
    const std::vector<Element> elements = Elements();
    const Element* surface = nullptr;
    for (const Element& e : elements)
      if (e.surface) surface = &e;
    const double pick = Uniform(0, 1);
    if (surface && pick < 0.55) {
      Drag(*surface);
    } else if (surface && pick < 0.65) {
      Tap(PointIn(*surface->object));
    } else if (!elements.empty() && pick < 0.85) {
      Press(elements[static_cast<size_t>(UniformInt(0, static_cast<int>(elements.size()) - 1))]);
    } else if (pick < 0.93) {
      // Anywhere: on any element the scene draws (a label, an image), or on nothing.
      const std::vector<SceneObject*> rects = Rects();
      Tap(!rects.empty() && Chance(0.5)
              ? PointIn(*rects[static_cast<size_t>(UniformInt(0, static_cast<int>(rects.size()) - 1))])
              : RandomScreenPoint());
    } else {
      Stray();
    }
  }

  // Down on the board, a few moves along a row or across the rows, up.
  void Drag(const Element& surface) {
    const glm::vec2 start = PointIn(*surface.object);
    const glm::vec2 size = ScreenSize(*surface.object);
    const double along = 60.0 * UniformInt(0, 5);
    double angle = Chance(0.75) ? along + Uniform(-6, 6) : Uniform(0, 360);
    double length = Uniform(0, 1.1) * std::max(size.x, size.y);
    if (Chance(0.1)) length = Uniform(0, 12);  // barely past the drag threshold, or not at all
    Deliver(PointerAction::Down, start);
    glm::vec2 at = start;
    const int moves = UniformInt(1, 8);
    for (int i = 0; i < moves; ++i) {
      // Now and then the finger turns, or goes back the way it came.
      if (i > 0 && Chance(0.08)) angle += Chance(0.5) ? 180 : Uniform(-90, 90);
      const double radians = angle * std::numbers::pi / 180;
      const double step = length / moves;
      at += glm::vec2(static_cast<float>(std::cos(radians) * step + Uniform(-4, 4)),
                      static_cast<float>(std::sin(radians) * step + Uniform(-4, 4)));
      Deliver(PointerAction::Move, at);
      // A scene that loads mid-drag: nothing of the unfinished drag is saved.
      if (Chance(0.002)) {
        LoadNext();
        return;
      }
    }
    // Mostly released where the finger stopped, sometimes far off the board.
    Deliver(PointerAction::Up, Chance(0.95) ? at : RandomScreenPoint());
    CheckStoredAfterTouch("after a drag on the board");
  }

  void Tap(const glm::vec2& at) {
    Deliver(PointerAction::Down, at);
    if (Chance(0.3)) Deliver(PointerAction::Move, at + glm::vec2(Uniform(-3, 3), Uniform(-3, 3)));
    Deliver(PointerAction::Up, at);
    CheckStoredAfterTouch("after a tap");
  }

  // A press on one named element: released on it (a click) or dragged off it.
  void Press(const Element& element) {
    if (!element.surface) ++result_.elementsPressed;
    // The press may reload the scene (the reset command), and the element goes with it.
    const std::string name = element.object->Name();
    if (options_.trace) std::printf("soak: pressing '%s'\n", name.c_str());
    const glm::vec2 at = PointIn(*element.object);
    // A button that asks for a second press rarely gets one from presses
    // picked at random; now and then the player means it and confirms at
    // once, so the erase and the board's reload under the soak come often.
    // Only a press that arms is followed up: one that confirms may take the
    // scene, and the button, away.
    const ArmedButtonScript* armable = element.object->GetComponent<ArmedButtonScript>();
    if (armable && armable->Armed()) armable = nullptr;
    Deliver(PointerAction::Down, at);
    Deliver(PointerAction::Up, Chance(0.85) ? at : RandomScreenPoint());
    if (armable && armable->Armed() && Chance(0.2)) {
      if (options_.trace) std::printf("soak: confirming '%s'\n", name.c_str());
      Deliver(PointerAction::Down, at);
      Deliver(PointerAction::Up, at);
    }
    if (element.surface) {
      CheckStoredAfterTouch("after a press on the board");
      return;
    }
    // What a button sets off (an undo, a shuffle) finishes and saves within
    // a few seconds; then the store must hold the board again.
    Frames(UniformInt(60, 240));
    CheckPieces("after pressing '" + name + "'");
    CheckStoredAfterTouch("after pressing '" + name + "'");
  }

  // Input no game would get from a well-behaved pointer.
  void Stray() {
    switch (UniformInt(0, 3)) {
      case 0:
        Deliver(PointerAction::Move, RandomScreenPoint());
        break;
      case 1:
        Deliver(PointerAction::Up, RandomScreenPoint());
        break;
      case 2: {
        // Off the screen, far off it, and back.
        const glm::vec2 off(static_cast<float>(Uniform(-3, 3) * width_), static_cast<float>(Uniform(-3, 3) * height_));
        Deliver(PointerAction::Down, off);
        Deliver(PointerAction::Move, RandomScreenPoint());
        Deliver(PointerAction::Up, off);
        break;
      }
      default:
        // A second press while the first is held.
        Deliver(PointerAction::Down, RandomScreenPoint());
        Deliver(PointerAction::Down, RandomScreenPoint());
        Deliver(PointerAction::Up, RandomScreenPoint());
        break;
    }
    CheckStoredAfterTouch("after stray input");
  }

  // ---- delivery and the checks ---------------------------------------------

  void Deliver(PointerAction action, const glm::vec2& screen) {
    if (relayout_) {
      relayout_ = false;
      ui_.LayoutCanvases(scene(), width_, height_);
    }
    if (options_.trace) {
      static constexpr const char* names[] = {"down", "move", "up"};
      std::printf("soak: event %ld: %s %.2f %.2f\n", result_.events, names[static_cast<int>(action)], screen.x,
                  screen.y);
    }
    switch (action) {
      case PointerAction::Down:
        ui_.PointerDown(scene(), screen, width_, height_);
        break;
      case PointerAction::Move:
        ui_.PointerMove(scene(), screen, width_, height_);
        break;
      case PointerAction::Up:
        ui_.PointerUp(scene(), screen, width_, height_);
        break;
    }
    ++result_.events;
    ++eventsInScene_;
    // Mostly the next frame; now and then the player pauses and the rolls play out.
    Frames(Chance(0.05) ? UniformInt(10, 40) : UniformInt(0, 2));
    CheckPieces("after the event");
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      rt().RunFrame();
      FollowReload();
    }
  }

  // Every slot holds a piece, no piece sits in two slots, and the colours
  // are the board's own: a drag may move pieces, never make or lose one.
  void CheckPieces(const std::string& when) {
    std::set<const TetraScript*> pieces;
    std::vector<int32_t> colors;
    for (const SlotScript* slot : board_->Slots) {
      if (!slot->Tetra) Fail("slot " + std::to_string(slot->Id) + " holds no piece " + when);
      if (!pieces.insert(slot->Tetra).second)
        Fail("slot " + std::to_string(slot->Id) + " holds a piece another slot holds too " + when);
      colors.push_back(static_cast<int32_t>(slot->Tetra->ElementColor));
    }
    std::sort(colors.begin(), colors.end());
    if (colors != expectedColors_)
      Fail("the board's colours became " + FormatArrangement(colors) + " (sorted), not its own " +
           FormatArrangement(expectedColors_) + ", " + when);
  }

  // Once the board has saved since it loaded (or showed what was stored),
  // the store holds exactly what the board shows whenever no touch is held.
  void CheckStoredAfterTouch(const std::string& when) {
    if (ui_.PointerIsDown()) return;
    CheckStored(when);
  }

  void CheckStored(const std::string& when) {
    result_.saves = store_.TextWrites();
    const bool saved = store_.TextWrites() > writesAtLoad_;
    // Until its first save the board may show what the store does not hold:
    // the solved board of a first run, or of a store it could not use.
    const bool showsStore = board_->GetState() == BoardScript::State::Regular && !spoiledAtLoad_;
    if (!showsStore && !saved) return;
    if (resetPending_) return;
    if (writesAtSolve_ && store_.TextWrites() == *writesAtSolve_) return;
    // An undo, a redo or a shuffle under way (a stray tap can start one) saves when it ends.
    if (rt().Sequences().RunningCount() > 0) return;
    // In a lesson of the tutorial the board shows the game's step until the
    // player turns it back; that step is never saved (an unfinished tutorial
    // starts again from the solved board), so the store lags until the
    // player's drag ends and saves.
    if (const TutorialManager* tutorial = board_->GetTutorialManager();
        tutorial && board_->GetState() == BoardScript::State::Tutorial && tutorial->LessonChain())
      return;
    writesAtSolve_.reset();
    const std::string onBoard = board_->ArrangementText();
    if (!store_.HasKey(board_->SaveKey())) {
      // Nothing stored yet: the board must still be as it loaded, solved.
      if (saved || onBoard != solvedText_)
        Fail("the store holds no arrangement but the board shows " + Quoted(onBoard) + " " + when);
      return;
    }
    const std::string stored = store_.GetString(board_->SaveKey(), "");
    if (stored != onBoard)
      Fail("the store holds " + Quoted(stored) + " but the board shows " + Quoted(onBoard) + " " + when);
  }

  [[noreturn]] void Fail(const std::string& what) {
    throw SoakFailure{"event " + std::to_string(result_.events) + " (scene " + rt().Scenes().ActiveSceneName() +
                      "): " + what};
  }

  static std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

  // ---- where to touch ----------------------------------------------------------

  std::vector<Element> Elements() {
    std::vector<Element> out;
    for (const auto& o : scene().Objects()) {
      if (o->Destroyed() || !o->ActiveInHierarchy() || !o->GetComponent<UiRect>()) continue;
      if (!o->GetComponent<UiButton>() && !o->GetComponent<UiEventTrigger>()) continue;
      out.push_back({o.get(), o->GetComponent<UiBoardScript>() != nullptr});
    }
    return out;
  }

  std::vector<SceneObject*> Rects() {
    std::vector<SceneObject*> out;
    for (const auto& o : scene().Objects())
      if (!o->Destroyed() && o->ActiveInHierarchy() && o->GetComponent<UiRect>()) out.push_back(o.get());
    return out;
  }

  glm::vec2 PixelsPerCanvasUnit() const {
    return glm::vec2(static_cast<float>(width_), static_cast<float>(height_)) /
           UiEventSystem::CanvasSize(width_, height_);
  }

  // The element's rectangle as the screen shows it, in pixels.
  void ScreenBounds(const SceneObject& element, glm::vec2& lo, glm::vec2& hi) const {
    glm::vec3 corners[4];
    element.GetComponent<UiRect>()->WorldCorners(corners);
    lo = hi = glm::vec2(corners[0]);
    for (const glm::vec3& c : corners) {
      lo = glm::min(lo, glm::vec2(c));
      hi = glm::max(hi, glm::vec2(c));
    }
    lo *= PixelsPerCanvasUnit();
    hi *= PixelsPerCanvasUnit();
  }

  glm::vec2 ScreenSize(const SceneObject& element) const {
    glm::vec2 lo, hi;
    ScreenBounds(element, lo, hi);
    return hi - lo;
  }

  glm::vec2 PointIn(const SceneObject& element) {
    glm::vec2 lo, hi;
    ScreenBounds(element, lo, hi);
    return {static_cast<float>(Uniform(lo.x, hi.x)), static_cast<float>(Uniform(lo.y, hi.y))};
  }

  glm::vec2 RandomScreenPoint() {
    return {static_cast<float>(Uniform(0, width_)), static_cast<float>(Uniform(0, height_))};
  }

  // ---- random numbers ----------------------------------------------------------

  double Uniform(double lo, double hi) { return lo + (hi - lo) * std::uniform_real_distribution<double>(0, 1)(rng_); }
  int UniformInt(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(double p) { return Uniform(0, 1) < p; }

  SoakOptions options_;
  std::mt19937_64 rng_;
  CountingStore store_;
  std::unique_ptr<HeadlessPlatform> platform_;
  int width_ = 0, height_ = 0;
  std::vector<std::string> sceneNames_;
  std::map<std::string, std::string> saveKeys_;  // by scene name
  std::set<std::string> spoiledKeys_;            // keys holding a spoiled text no save has replaced
  UiEventSystem ui_;
  Subscription resolution_;
  Subscription activated_;
  bool relayout_ = false;
  bool loading_ = false;                  // the soak's own load is under way
  std::optional<std::string> reloaded_;  // a scene the game loaded itself, not yet followed
  bool resetPending_ = false;             // the reset erased the store; its reload is still to come

  BoardScript* board_ = nullptr;
  std::vector<int32_t> expectedColors_;  // sorted
  long writesAtLoad_ = 0;
  // Set by a press on the solve button, until the board saves again.
  std::optional<long> writesAtSolve_;
  bool spoiledAtLoad_ = false;
  std::string solvedText_;  // the board's solved arrangement
  long eventsInScene_ = 0;
  SoakResult result_;
};

}  // namespace

SoakResult RunSoak(const SoakOptions& options) {
  SoakResult result;
  try {
    Soak soak(options);
    try {
      soak.Run();
    } catch (const SoakFailure& f) {
      soak.Result().failure = f.what;
    }
    result = soak.Result();
    if (result.failure.empty() && result.gameLoads < options.minGameLoads)
      result.failure = "the end: the game reloaded its scene " + std::to_string(result.gameLoads) +
                       " times, not the " + std::to_string(options.minGameLoads) +
                       " asked for; play more events or pick a seed that reaches the reset";
  } catch (const SoakFailure& f) {
    result.failure = f.what;
  }
  return result;
}

}  // namespace zorvane::soak
