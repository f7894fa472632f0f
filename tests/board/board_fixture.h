// Test scaffolding for the board: a real board scene on the headless back
// end, and a bare ring of slots for the chain's own rules.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/board_script.h"
#include "board/chain_script.h"
#include "features/game_settings.h"
#include "platform/core/prefs.h"
#include "platform/headless/headless_platform.h"
#include "scenes/board_palette.h"
#include "scenes/board_scene.h"
#include "scenes/scene_list.h"

namespace zorvane::testing {

// A board scene ("EasyScene" or "HardScene") started on a headless platform
// whose store the test fills first. Start() has run once the constructor returns.
class BoardRun {
 public:
  explicit BoardRun(const std::string& sceneName, PreferenceStore* prefs = nullptr, int fps = 60) {
    GameSettings::ResetForTests();
    HeadlessOptions o;
    o.framesPerSecond = fps;
    o.prefs = prefs;
    platform_ = std::make_unique<HeadlessPlatform>(o);
    RegisterScenes(rt().Scenes());
    rt().Scenes().LoadScene(sceneName);
    rt().RunFrame();  // loads
    rt().RunFrame();  // starts
    board_ = rt().Scenes().ActiveScene()->Find("Board")->GetComponent<BoardScript>();
  }
  Runtime& rt() { return platform_->GetRuntime(); }
  PreferenceStore& prefs() { return platform_->Prefs(); }
  HeadlessPlatform& platform() { return *platform_; }
  BoardScript& board() { return *board_; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt().RunFrame();
  }

 private:
  std::unique_ptr<HeadlessPlatform> platform_;
  BoardScript* board_ = nullptr;
};

// A straight row of `n` slots one unit apart along +x, each with a piece of
// colour i % 7, and one chain over them, initialised and ready: no board
// controller, so the test drives the frame tick itself (Tick()).
class Ring {
 public:
  explicit Ring(int n, int fps = 60) : n_(n) {
    HeadlessOptions o;
    o.framesPerSecond = fps;
    platform_ = std::make_unique<HeadlessPlatform>(o);
    rt().Scenes().Register("Ring", [this](Scene& s) { Build(s); });
    rt().Scenes().LoadScene(0);
    rt().RunFrame();
    rt().RunFrame();
  }
  Runtime& rt() { return platform_->GetRuntime(); }
  HeadlessPlatform& platform() { return *platform_; }
  ChainScript& chain() { return *chain_; }
  SlotScript& slot(int i) { return *slots_[static_cast<size_t>(i)]; }
  const std::vector<SlotScript*>& slots() const { return slots_; }
  // The colours by ring index.
  std::vector<int> Colors() const {
    std::vector<int> out;
    for (SlotScript* s : slots_) out.push_back(static_cast<int>(s->Tetra->ElementColor));
    return out;
  }
  // One frame with the per-frame work the board would do.
  void Tick() {
    rt().RunFrame();
    for (SlotScript* s : slots_) s->ExplicitLateUpdate();
    chain_->ExplicitLateUpdate();
  }
  // Canvas positions for drags: slot i's input point lies at (100 * i, 0).
  static constexpr float UI_SPACING = 100.0f;

 private:
  void Build(Scene& s) {
    palette_ = MakeBoardPalette();
    SceneObject& chainObject = s.CreateObject("Chain");
    chain_ = &chainObject.AddComponent<ChainScript>();
    hint_ = &chainObject.AddComponent<SpriteRenderer>("hint");
    hint_->color.a = 0;
    chain_->ChainRenderer = hint_;
    chain_->DefaultRotationData = &rolls_;
    auto material = std::make_shared<const Material>();
    for (int i = 0; i < n_; ++i) {
      SceneObject& so = s.CreateObject("Slot " + std::to_string(i));
      so.SetLocalPosition({static_cast<float>(i), 0, 0});
      SceneObject& holder = s.CreateObject("PivotHolder", &so);
      SceneObject& pivot = s.CreateObject("PivotTransform", &holder);
      SceneObject& spin = s.CreateObject("SpinTransform", &pivot);
      SlotScript& slot = so.AddComponent<SlotScript>();
      slot.PivotHolder = &holder;
      slot.PivotTransform = &pivot;
      slot.SpinTransform = &spin;
      slot.Id = i;
      slot.Flipped = i % 2 == 1;
      slot.DefaultColor = static_cast<ElementColor>(i % ELEMENT_COLOR_COUNT);
      SceneObject& piece = s.CreateObject("Piece " + std::to_string(i));
      piece.SetPosition({static_cast<float>(i), 0, 0});
      SceneObject& scale = s.CreateObject("Scale", &piece);
      MeshRenderer& r = scale.AddComponent<MeshRenderer>("tetrahedron", material);
      slot.Tetra = &piece.AddComponent<TetraScript>(&scale, &r);
      slot.Init(slot.DefaultColor, palette_);
      slot.SetUiPosition({UI_SPACING * static_cast<float>(i), 0, 0});
      slots_.push_back(&slot);
    }
    chain_->Slots = slots_;
    chain_->AllSlots = slots_;
    chain_->Init(nullptr);
  }

  int n_;
  std::unique_ptr<HeadlessPlatform> platform_;
  BoardColorObject palette_;
  RotationDataObject rolls_;
  ChainScript* chain_ = nullptr;
  SpriteRenderer* hint_ = nullptr;
  std::vector<SlotScript*> slots_;
};

}  // namespace zorvane::testing
