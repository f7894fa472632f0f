// The board scenes, as the editor would lay them out.
#include "scenes/board_scene.h"

#include <cmath>

#include "board/board_script.h"
#include "features/back_script.h"
#include "features/fade_script.h"
#include "features/menu_script.h"
#include "features/timer_script.h"
#include "input/input_layout_data.h"
#include "input/ui_axis_script.h"
#include "input/ui_board_script.h"
#include "platform/core/camera.h"
#include "platform/core/renderers.h"
#include "platform/core/runtime.h"
#include "platform/core/ui.h"
#include "platform/core/rotation.h"
#include "presentation/audio_script.h"
#include "presentation/scaler_script.h"
#include "presentation/start_script.h"
#include "presentation/ui_script.h"
#include "scenes/back_button.h"
#include "scenes/board_audio.h"
#include "scenes/board_chrome.h"
#include "scenes/board_effects.h"
#include "scenes/board_geometry.h"
#include "scenes/board_keys.h"
#include "scenes/board_palette.h"
#include "scenes/board_rolls.h"
#include "scenes/board_shuffle.h"
#include "scenes/board_view_layout.h"
#include "scenes/fade_cover.h"
#include "scenes/scene_assets.h"
#include "scenes/settings_panel.h"
#include "scenes/start_overlay.h"
#include "scenes/store_notices.h"
#include "scenes/timer_display.h"
#include "scenes/tutorial_display.h"

namespace zorvane {

// The board spans about 85 % of the width the camera always shows (twice
// ScalerScript::BASE_WIDTH), leaving the room above and below it free.
BoardSceneSettings EasyBoardSettings() { return {"Easy", 4, 1.53f}; }
// The hard board fits the same tray: more, smaller slots.
BoardSceneSettings HardBoardSettings() { return {"Hard", 6, 1.53f * 4.0f / 6.0f}; }

InputLayoutData LayoutOf(const BoardGeometry& g) {
  auto rows = [](const std::vector<std::vector<int>>& from) {
    std::vector<SlotRow> out;
    for (const auto& ids : from) out.push_back({ids});
    return out;
  };
  auto chains = [](const std::vector<int>& from) {
    std::vector<ChainRow> out;
    for (int id : from) out.push_back({id});
    return out;
  };
  InputLayoutData d;
  d.TopRows = rows(g.topRows);
  d.LeftRows = rows(g.leftRows);
  d.RightRows = rows(g.rightRows);
  d.TopChains = chains(g.topChains);
  d.LeftChains = chains(g.leftChains);
  d.RightChains = chains(g.rightChains);
  return d;
}

namespace {

// The glow of the board at rest; the bloom flash rises from and falls back to it.
constexpr float BOARD_REST_BLOOM = 0.3f;
// The piece model's flat faces lie this far above and below its middle
// plane, in its own units; its glyph spans a little more than the face, over
// the top of the sloped sides.
constexpr float PIECE_FACE_HEIGHT = 0.21f;
constexpr float PIECE_SYMBOL_SIZE = 0.46f;

ChainType TypeOf(int family) { return static_cast<ChainType>(family); }

// A slot and its roll rig: slot -> PivotHolder -> PivotTransform -> SpinTransform.
SlotScript& BuildSlot(Scene& scene, SceneObject& parent, const SlotGeometry& g, ElementColor defaultColor) {
  SceneObject& slotObject = scene.CreateObject("Slot " + std::to_string(g.id), &parent);
  slotObject.SetLocalPosition(g.position);
  SceneObject& holder = scene.CreateObject("PivotHolder", &slotObject);
  SceneObject& pivot = scene.CreateObject("PivotTransform", &holder);
  SceneObject& spin = scene.CreateObject("SpinTransform", &pivot);
  SlotScript& slot = slotObject.AddComponent<SlotScript>();
  slot.PivotHolder = &holder;
  slot.PivotTransform = &pivot;
  slot.SpinTransform = &spin;
  slot.Flipped = g.flipped;
  slot.DefaultColor = defaultColor;
  slot.Id = g.id;
  return slot;
}

TetraScript& BuildPiece(Scene& scene, SceneObject& parent, const SlotGeometry& g, float edgeLength,
                        const std::shared_ptr<const Material>& material) {
  SceneObject& piece = scene.CreateObject("Piece " + std::to_string(g.id), &parent);
  piece.SetPosition(g.position);
  piece.SetRotation(g.flipped ? SlotScript::flippedRotation : SlotScript::defaultRotation);
  // The piece model has unit edges; the scale child fits it to the slot,
  // a little smaller so neighbours never touch while they roll.
  SceneObject& scaleObject = scene.CreateObject("Scale", &piece);
  SceneObject& model = scene.CreateObject("Model", &scaleObject);
  model.SetLocalScale(glm::vec3(edgeLength * 0.86f));
  MeshRenderer& renderer = model.AddComponent<MeshRenderer>("tetrahedron", material);
  TetraScript& tetra = piece.AddComponent<TetraScript>(&scaleObject, &renderer);
  // A glyph just above each flat face of the model, so the one facing up
  // shows whichever way the piece has rolled; the model's own depth hides
  // the other. Clear until symbols are switched on.
  for (const float side : {1.0f, -1.0f}) {
    SceneObject& face = scene.CreateObject(side > 0 ? "Top Symbol" : "Bottom Symbol", &model);
    face.SetLocalPosition({0, side * (PIECE_FACE_HEIGHT + 0.012f), 0});
    if (side < 0) face.SetLocalRotation(AngleAxis(180, {1, 0, 0}));
    SpriteRenderer& symbol = face.AddComponent<SpriteRenderer>("");
    symbol.size = glm::vec2(PIECE_SYMBOL_SIZE);
    symbol.color = {1, 1, 1, 0};
    tetra.Symbols.push_back(&symbol);
  }
  return tetra;
}

// The camera looks straight down on the board, the top corner up on screen.
// The camera looks straight down on the board; its post-processing stage
// draws the glow that the scene's volume sets (at rest, a soft halo on the
// bright pieces).
Camera& BuildCamera(Scene& scene) {
  SceneObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.SetPosition({0, 50, 0});
  cameraObject.LookAlong({0, -1, 0}, {0, 0, 1});
  Camera& camera = cameraObject.AddComponent<Camera>();
  cameraObject.AddComponent<PostProcessLayer>();
  SceneObject& volumeObject = scene.CreateObject("Post-process Volume");
  volumeObject.AddComponent<PostProcessVolume>().bloom = BloomSettings{BOARD_REST_BLOOM};
  return camera;
}

// The canvas over the board: its touch surface and the axis markers the
// touch coordinates are measured from, and the view layout that keeps them
// over the drawn board.
BoardViewLayout& BuildTouchSurface(Scene& scene, const BoardGeometry& geometry, const InputLayoutData& layout,
                                   Camera& camera, BoardScript& board) {
  SceneObject& canvasObject = scene.CreateObject("Canvas");
  canvasObject.AddComponent<UiCanvas>();
  UiRect& canvasRect = canvasObject.AddComponent<UiRect>();

  SceneObject& boardRectObject = scene.CreateObject("Board Surface", &canvasObject);
  UiRect& boardRect = boardRectObject.AddComponent<UiRect>();
  UiImage& surfaceImage = boardRectObject.AddComponent<UiImage>();
  surfaceImage.color = {0, 0, 0, 0};  // takes touches, draws nothing
  UiEventTrigger& trigger = boardRectObject.AddComponent<UiEventTrigger>();

  SceneObject& axisObject = scene.CreateObject("Axis", &canvasObject);
  UiAxisScript& axis = axisObject.AddComponent<UiAxisScript>();
  axis.TopOrigin = &scene.CreateObject("Top Origin", &canvasObject);
  axis.LeftOrigin = &scene.CreateObject("Left Origin", &canvasObject);
  axis.RightOrigin = &scene.CreateObject("Right Origin", &canvasObject);
  axis.Origin = &scene.CreateObject("Origin", &canvasObject);
  // A row is one small triangle high, and the corner-to-centre distance is
  // two thirds of the board's n rows.
  axis.OriginDistanceFactor = 3.0f / (2.0f * static_cast<float>(geometry.side));
  axis.MinValue = 0;
  axis.MaxValue = geometry.side - 1;

  UiBoardScript& surface = boardRectObject.AddComponent<UiBoardScript>();
  surface.CanvasRect = &canvasRect;
  surface.BoardRect = &boardRect;
  surface.AxisScript = &axis;
  surface.EventTrigger = &trigger;
  surface.InputLayoutData = &layout;
  surface.MainCamera = &camera;
  board.UiBoardScript = &surface;

  BoardViewLayout& view = canvasObject.AddComponent<BoardViewLayout>();
  view.MainCamera = &camera;
  view.CanvasRect = &canvasRect;
  view.BoardRect = &boardRect;
  view.AxisScript = &axis;
  view.Surface = &surface;
  view.TopCorner = geometry.topCorner;
  view.LeftCorner = geometry.leftCorner;
  view.RightCorner = geometry.rightCorner;
  view.Centre = geometry.centre;
  return view;
}

// Fits the camera when it is created, so the touch surface is laid out before
// the board starts, and again whenever the screen or the zoom changes. Until
// the chrome exists, the camera change goes straight to the board's surface.
ScalerScript& BuildScaler(Scene& scene, Camera& camera, BoardViewLayout& view) {
  SceneObject& scalerObject = scene.CreateObject("Scaler");
  ScalerScript& scaler = scalerObject.AddComponent<ScalerScript>();
  scaler.CameraTransform = &camera.Owner();
  scaler.MainCamera = &camera;
  Runtime& rt = scene.GetRuntime();
  scaler.UpdateScale = [&view, &rt](const glm::vec3&) {
    const Display& display = rt.GetDisplay();
    view.Apply(display.Width(), display.Height());
  };
  return scaler;
}

}  // namespace

BoardScript& BuildBoardScene(Scene& scene, const BoardSceneSettings& settings) {
  const BoardGeometry geometry = MakeBoardGeometry(settings.side, settings.edgeLength);

  SceneObject& assetsObject = scene.CreateObject("Assets");
  SceneAssets& assets = assetsObject.AddComponent<SceneAssets>();
  BoardColorObject& palette = assets.Add<BoardColorObject>(MakeBoardPalette());
  const BoardRollAssets& rolls = assets.Add<BoardRollAssets>();
  auto pieceMaterial = assets.AddShared(std::make_shared<const Material>(Material{"Piece", {1, 1, 1, 1}}));
  auto trayMaterial = assets.AddShared(std::make_shared<const Material>(Material{"Tray", {0.16f, 0.17f, 0.22f, 1}}));
  auto hintMaterial = std::string("chain-hint");

  SceneObject& boardObject = scene.CreateObject("Board");
  SceneObject& tray = scene.CreateObject("Tray", &boardObject);
  // The tray model spans the easy board's triangle; bigger boards scale it.
  tray.SetLocalScale(glm::vec3(settings.edgeLength * static_cast<float>(settings.side) / 4.0f));
  tray.AddComponent<MeshRenderer>("board", trayMaterial);

  SceneObject& slotsObject = scene.CreateObject("Slots", &boardObject);
  SceneObject& piecesObject = scene.CreateObject("Pieces", &boardObject);
  SceneObject& chainsObject = scene.CreateObject("Chains", &boardObject);

  BoardScript& board = boardObject.AddComponent<BoardScript>();
  board.PuzzleKey = settings.puzzleKey;
  board.BoardColor = &palette;

  std::vector<TetraScript*> pieces;
  for (const SlotGeometry& g : geometry.slots) {
    SlotScript& slot = BuildSlot(scene, slotsObject, g, DefaultColorOf(g, geometry.side));
    // The piece starts loose; the slot takes it under its rig when the board starts.
    slot.Tetra = &BuildPiece(scene, piecesObject, g, settings.edgeLength, pieceMaterial);
    pieces.push_back(slot.Tetra);
    board.Slots.push_back(&slot);
  }

  for (const ChainGeometry& c : geometry.chains) {
    SceneObject& chainObject = scene.CreateObject("Chain " + std::to_string(c.id), &chainsObject);
    ChainScript& chain = chainObject.AddComponent<ChainScript>();
    chain.Id = c.id;
    chain.ChainType = TypeOf(c.type);
    for (int id : c.ring) chain.Slots.push_back(board.Slots[static_cast<size_t>(id)]);
    chain.AllSlots = board.Slots;
    const RingRolls ringRolls = rolls.ForRing(c.ring.size());
    chain.DefaultRotationData = ringRolls.defaults;
    chain.RotationData = ringRolls.perIndex;
    // The rows are straight: joining a ring's ends for the drag's neighbour
    // look-ups would pull an end slot's input position toward the far end of
    // the row, onto or past its neighbour's, and send drags near the ends the
    // wrong way. Full steps still wrap.
    chain.LoopInput = false;

    // The hint is a bar under the row, from its first slot to its last.
    const glm::vec3 first = geometry.slots[static_cast<size_t>(c.ring.front())].position;
    const glm::vec3 last = geometry.slots[static_cast<size_t>(c.ring.back())].position;
    SceneObject& hint = scene.CreateObject("Hint", &chainObject);
    hint.SetLocalPosition(0.5f * (first + last) + glm::vec3(0, -0.01f, 0));
    const glm::vec3 along = last - first;
    const float angle = glm::degrees(std::atan2(along.z, along.x));
    // Sprites face up (+y) and run along their x axis.
    hint.SetLocalRotation(AngleAxis(-angle, {0, 1, 0}));
    SpriteRenderer& sprite = hint.AddComponent<SpriteRenderer>(hintMaterial);
    sprite.size = {glm::length(along) + geometry.spacing * 1.5f, geometry.spacing * 0.9f};
    sprite.color = {1, 1, 1, 0};
    chain.ChainRenderer = &sprite;
    board.Chains.push_back(&chain);
  }

  for (const SlotGeometry& g : geometry.slots) {
    board.Slots[static_cast<size_t>(g.id)]->SetChains(board.Chains[static_cast<size_t>(g.chains[0])],
                                                      board.Chains[static_cast<size_t>(g.chains[1])],
                                                      board.Chains[static_cast<size_t>(g.chains[2])]);
  }
  Camera& camera = BuildCamera(scene);
  const InputLayoutData& layout = assets.Add<InputLayoutData>(LayoutOf(geometry));
  BoardViewLayout& view = BuildTouchSurface(scene, geometry, layout, camera, board);
  ScalerScript& scaler = BuildScaler(scene, camera, view);
  AudioScript& audio = BuildBoardAudio(scene, assets);
  board.AudioScript = &audio;
  ScanScript& scan = BuildBoardEffects(
      scene, geometry, view, *scene.Find("Post-process Volume")->GetComponent<PostProcessVolume>(), audio, board);

  // The timer's texts lie under the chrome and the settings panel.
  TimerScript& timer = BuildTimerDisplay(scene, view.Owner());
  board.TimerScript = &timer;
  // The tutorial's line of text takes the timer's place while the tutorial runs; its hand lies over the board.
  BuildTutorialText(scene, view.Owner(), board);
  BuildTutorialTrail(scene, geometry, board);
  // The chrome, under the settings panel; the board binds its command buttons.
  UiScript& chrome = BuildBoardChrome(scene, view.Owner(), *view.Surface, audio, scan, board);
  // The shuffle, its gauge under the chrome's shuffle button, and the shake detector.
  BuildBoardShuffle(scene, geometry, chrome, audio, board);
  // The settings panel lies over everything else on the board's canvas. It
  // opens from the chrome's settings button.
  const SettingsPanel panel = BuildSettingsPanel(scene, view.Owner(), scaler, *board.AudioScript,
                                                 *camera.Owner().GetComponent<PostProcessLayer>());
  board.MenuScript = panel.menu;
  panel.menu->TimerScript = &timer;
  panel.menu->OnSymbolsChange.Subscribe([pieces](bool shown) {
    for (TetraScript* piece : pieces) piece->ShowSymbols(shown);
  });
  board.SolveButton = panel.solveButton;
  board.ResetButton = panel.resetButton;
  // The start overlay covers the board, and everything else, until play
  // starts; its focus rings are the chrome's, which ticks them.
  const StartOverlayParts start = BuildStartOverlay(scene);
  board.StartScript = start.overlay;
  chrome.ButtonFocusScript = start.focusRings;
  // The keys play the board as touches do, through the same board, chrome and start button.
  BuildKeyPlay(scene, board, *view.Surface, chrome, *start.overlay);
  // The board comes up out of the dark the menu closed to.
  FadeScript& fade = BuildFadeCover(scene);
  // The way back to the menu closes the same cover again; the board is left
  // as the way back starts, so a finger still on it lets go there.
  BuildBackButton(scene, *fade.FadeImage).OnLeaving.Subscribe([&board] { board.Leave(); });
  // Over all of it, whatever another game does to the store.
  BuildStoreNotices(view.Owner(), BOARD_TROUBLE_FROM_TOP);

  board.LrChain = board.Chains[static_cast<size_t>(geometry.lrChain)];
  board.TlbrChain = board.Chains[static_cast<size_t>(geometry.tlbrChain)];
  board.TrblChain = board.Chains[static_cast<size_t>(geometry.trblChain)];
  return board;
}

}  // namespace zorvane
