// The board scene's effects and their authored values.
#include "scenes/board_effects.h"

#include <string>

#include "board/board_script.h"
#include "platform/core/renderers.h"
#include "platform/core/runtime.h"
#include "platform/core/ui.h"
#include "presentation/bloom_script.h"
#include "presentation/board_grow_script.h"
#include "presentation/board_shake_script.h"
#include "presentation/scan_line_script.h"
#include "presentation/scan_script.h"
#include "presentation/solve_effect_script.h"
#include "scenes/board_view_layout.h"
#include "scenes/safe_area_anchor.h"

namespace zorvane {
namespace {

// Above the pieces' tips, so the board never hides the pulse.
constexpr float PULSE_HEIGHT = 2.0f;
// The ring's bright band lies at this share of the sprite's half size (the sprite shader's).
constexpr float PULSE_BAND_SHARE = 0.82f;
// The band starts inside the board and runs out past its corners.
constexpr float PULSE_START_SHARE_OF_CORNER = 0.6f;
const Color PULSE_COLOR{1.0f, 0.95f, 0.82f, 0};  // invisible until played

const Color SCAN_LINE_COLOR{0.55f, 0.95f, 1.0f, 0.85f};
constexpr float SCAN_LINE_HEIGHT = 10;  // canvas units, before the flicker
// The reference button's place: bottom centre, where a thumb reaches it.
constexpr float REFERENCE_SIZE = 160;
constexpr float REFERENCE_LIFT = 200;

BloomScript& BuildBloom(PostProcessVolume& volume, const bool& reducedMotion) {
  BloomScript& bloom = volume.Owner().AddComponent<BloomScript>();
  bloom.Volume = &volume;
  bloom.ReducedMotion = &reducedMotion;
  // Down fast from the peak, then a soft landing on the resting glow.
  bloom.Curve = AnimationCurve({{0, 0, 3.0f, 3.0f}, {1, 1, 0, 0}});
  return bloom;
}

SolveEffectScript& BuildSolvePulse(Scene& scene, const BoardGeometry& geometry, BloomScript& bloom,
                                   SoundPlayer& audio) {
  SceneObject& effectObject = scene.CreateObject("Solve Effect");
  effectObject.SetPosition(geometry.centre + glm::vec3(0, PULSE_HEIGHT, 0));
  SolveEffectScript& effect = effectObject.AddComponent<SolveEffectScript>();
  effect.BloomScript = &bloom;
  effect.AudioScript = &audio;
  // The wave runs out quickly and slows as it goes; it stays bright for its
  // first part and fades as it leaves.
  effect.ScaleCurve = AnimationCurve({{0, 0, 2.0f, 2.0f}, {1, 1, 0, 0}});
  effect.AlphaCurve = AnimationCurve({{0, 0, 0, 0}, {1, 1, 2.0f, 2.0f}});
  const float cornerDistance = glm::length(geometry.topCorner - geometry.centre);
  const float size = 2.0f * PULSE_START_SHARE_OF_CORNER * cornerDistance / PULSE_BAND_SHARE;
  for (int i = 0; i < SOLVE_PULSE_POOL_SIZE; ++i) {
    SceneObject& pulse = scene.CreateObject("Pulse " + std::to_string(i), &effectObject);
    SpriteRenderer& sprite = pulse.AddComponent<SpriteRenderer>("solve-pulse");
    sprite.size = {size, size};
    sprite.color = PULSE_COLOR;
    sprite.sortingOrder = 10;  // over the chain hints
    effect.Effects.push_back({&sprite, &pulse});
  }
  return effect;
}

UiImage& AddImage(SceneObject& object, const Color& color) {
  UiImage& image = object.AddComponent<UiImage>();
  image.color = color;
  image.raycastTarget = false;  // the scan shows; it never takes a touch
  return image;
}

// A path's end, anchored to a point of its parent's rectangle.
SceneObject& PathEnd(Scene& scene, const std::string& name, SceneObject& parent, const glm::vec2& anchor) {
  SceneObject& end = scene.CreateObject(name, &parent);
  end.AddComponent<UiRect>().SetAnchored(anchor, {0, 0});
  return end;
}

}  // namespace

ScanScript& BuildBoardEffects(Scene& scene, const BoardGeometry& geometry, BoardViewLayout& view,
                              PostProcessVolume& volume, SoundPlayer& audio, BoardScript& board) {
  // The player's wish for less motion, as the platform keeps it.
  const bool& reducedMotion = scene.GetRuntime().GetDisplay().ReducedMotion();
  BloomScript& bloom = BuildBloom(volume, reducedMotion);
  board.SolveEffectScript = &BuildSolvePulse(scene, geometry, bloom, audio);

  // The board shakes about the world origin, where it rests, and grows in place.
  SceneObject& boardObject = board.Owner();
  BoardShakeScript& shake = boardObject.AddComponent<BoardShakeScript>();
  shake.Transform = &boardObject;
  shake.ReducedMotion = &reducedMotion;
  board.BoardShakeScript = &shake;
  BoardGrowScript& grow = boardObject.AddComponent<BoardGrowScript>();
  grow.Transform = &boardObject;
  grow.ReducedMotion = &reducedMotion;
  board.BoardGrowScript = &grow;

  // The scan. Its reference button's image holds both lines, so they show
  // from the scan's start until the tutorial's first lesson hides the image;
  // the board's line is placed in canvas space, wherever its parent is.
  SceneObject& canvasObject = view.CanvasRect->Owner();
  SceneObject& boardRectObject = view.BoardRect->Owner();
  SceneObject& scanObject = scene.CreateObject("Scan Effect");
  ScanScript& scan = scanObject.AddComponent<ScanScript>();
  scan.AudioScript = &audio;
  // The board line sweeps down the board at an even pace; the button's line
  // crosses the button in the middle second.
  scan.LineCurve = AnimationCurve::Linear(0, 0, 3, 1);
  scan.RefCurve = AnimationCurve::EaseInOut(1, 0, 2, 1);

  SceneObject& referenceObject = scene.CreateObject("Fake Reference", &canvasObject);
  UiRect& referenceRect = referenceObject.AddComponent<UiRect>();
  referenceRect.size = {REFERENCE_SIZE, REFERENCE_SIZE};
  referenceRect.SetAnchored({0.5f, 0.0f}, {0, REFERENCE_LIFT});
  // It rises with the chrome, so the real button still takes its place.
  SafeAreaAnchor& clear = referenceObject.AddComponent<SafeAreaAnchor>();
  clear.Rect = &referenceRect;
  clear.Edges = SAFE_EDGE_BOTTOM;
  AddImage(referenceObject, {0.24f, 0.26f, 0.33f, 1});
  referenceObject.SetActive(false);
  scan.FakeReference = &referenceObject;
  SceneObject& referenceFill = scene.CreateObject("Fill", &referenceObject);
  referenceFill.AddComponent<UiRect>().size = {REFERENCE_SIZE, REFERENCE_SIZE};
  UiImage& fill = AddImage(referenceFill, {SCAN_LINE_COLOR.r, SCAN_LINE_COLOR.g, SCAN_LINE_COLOR.b, 0.3f});
  fill.fillAmount = 0;

  auto line = [&](const std::string& name, SceneObject& under, const glm::vec2& size) -> ScanLineScript& {
    SceneObject& lineObject = scene.CreateObject(name, &under);
    UiRect& rect = lineObject.AddComponent<UiRect>();
    rect.size = size;
    AddImage(lineObject, SCAN_LINE_COLOR);
    ScanLineScript& script = lineObject.AddComponent<ScanLineScript>();
    script.ScanLineTransform = &rect;
    script.ReducedMotion = &reducedMotion;
    return script;
  };
  // Across the whole canvas width, down the board's rectangle from top to bottom.
  ScanLineScript& mainLine = line("Main Scan Line", referenceObject, {CANVAS_REFERENCE_WIDTH, SCAN_LINE_HEIGHT});
  mainLine.LineStartTransform = &PathEnd(scene, "Scan Start", boardRectObject, {0.5f, 1.0f});
  mainLine.LineEndTransform = &PathEnd(scene, "Scan End", boardRectObject, {0.5f, 0.0f});
  scan.MainScanLine = &mainLine;
  // Standing upright, left to right across the button, filling it behind it.
  ScanLineScript& refLine = line("Reference Scan Line", referenceObject, {SCAN_LINE_HEIGHT, REFERENCE_SIZE * 1.1f});
  refLine.LineStartTransform = &PathEnd(scene, "Start", referenceObject, {0.0f, 0.5f});
  refLine.LineEndTransform = &PathEnd(scene, "End", referenceObject, {1.0f, 0.5f});
  refLine.FillImage = &fill;
  scan.RefScanLine = &refLine;
  return scan;
}

}  // namespace zorvane
