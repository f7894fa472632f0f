// The intro's layout and its opening. Canvas units, y up, from the screen's
// centre. The triangle is two small triangles a side: three pointing up, at
// the corners, and one pointing down in the middle. The left piece rolls in
// from the left edge, tipping over its corners (a third of a turn a tip), the
// right one from the right, the top one drops from above, and each lands with
// a snap; the middle one flips into the gap, and the name rises with the dong.
#include "scenes/intro_scene.h"

#include <cmath>
#include <memory>
#include <string>

#include "features/intro_script.h"
#include "platform/core/animation_player.h"
#include "platform/core/audio_source.h"
#include "platform/core/camera.h"
#include "platform/core/rotation.h"
#include "platform/core/ui.h"
#include "presentation/sound_bank.h"
#include "scenes/store_notices.h"
#include "scenes/ui_elements.h"

namespace zorvane {
namespace {

// Material Icons' play_arrow: a filled triangle pointing right, 11/24 of its
// size wide and 14/24 tall, its centre 1.5/24 right of the glyph's.
constexpr const char* ICON_TRIANGLE = "\uE037";
constexpr float PIECE_GLYPH = 480;
constexpr float PIECE_WIDTH = PIECE_GLYPH * 14 / 24;
constexpr float PIECE_HEIGHT = PIECE_GLYPH * 11 / 24;
constexpr float GLYPH_SHIFT = PIECE_GLYPH * 1.5f / 24;

// Where each piece settles: the triangle's centre is the screen's, a little high.
constexpr float LIFT = 120;
constexpr float ROW_UP = LIFT + PIECE_HEIGHT / 2;
constexpr float ROW_DOWN = LIFT - PIECE_HEIGHT / 2;
constexpr float NAME_Y = LIFT - PIECE_HEIGHT - 220;

// Pieces point up at a quarter turn (the glyph points right at none).
constexpr float UP = 90;
constexpr float DOWN = -90;

const Color LEFT_COLOR{0.93f, 0.33f, 0.36f, 1};
const Color RIGHT_COLOR{0.3f, 0.62f, 0.98f, 1};
const Color TOP_COLOR{0.98f, 0.8f, 0.3f, 1};
const Color MIDDLE_COLOR{0.4f, 0.85f, 0.5f, 1};
const Color NAME_COLOR{0.92f, 0.94f, 1.0f, 1};

// Fast out of the start, settling onto the end value.
AnimationCurve Arrive(float t0, float v0, float t1, float v1) {
  const float slope = 1.8f * (v1 - v0) / (t1 - t0);
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, 0, 0}});
}

AnimationTrack Track(const char* property, AnimationCurve curve) { return {property, std::move(curve)}; }

SceneObject& Piece(Scene& scene, const char* name, SceneObject& parent, const Color& color) {
  SceneObject& piece = UiElement(scene, name, parent, {0, -4000}, {PIECE_GLYPH, PIECE_GLYPH});
  UiGlyph(piece, ICON_TRIANGLE, PIECE_GLYPH, color);
  return piece;
}

// A piece's glyph centre for the piece's centre at (x, y) pointing at `degrees`.
glm::vec3 GlyphAt(float x, float y, float degrees) {
  const float r = glm::radians(degrees);
  return {x - GLYPH_SHIFT * std::cos(r), y - GLYPH_SHIFT * std::sin(r), 0};
}

}  // namespace

AnimationClip IntroClip() {
  AnimationClip clip;
  clip.name = "Intro";
  clip.duration = 2.0;
  const float side = PIECE_WIDTH / 2;
  // Two tips over on the way in, a third of a turn each.
  clip.tracks.push_back(Track("Left.x", Arrive(0, -1000, 0.35f, -side)));
  clip.tracks.push_back(Track("Left.angle", Arrive(0, UP + 240, 0.35f, UP)));
  clip.tracks.push_back(Track("Right.x", Arrive(0.25f, 1000, 0.6f, side)));
  clip.tracks.push_back(Track("Right.angle", Arrive(0.25f, UP - 240, 0.6f, UP)));
  // Drops, with a small bounce as it lands.
  clip.tracks.push_back(Track("Top.y", AnimationCurve({{0.5f, 1400, 0, -5000},
                                                       {0.8f, ROW_UP, -3000, 800},
                                                       {0.88f, ROW_UP + 24, 0, 0},
                                                       {0.95f, ROW_UP, 0, 0}})));
  // Flips over into the gap: its width runs from nothing through a little too much.
  clip.tracks.push_back(Track("Middle.scale", AnimationCurve({{0.95f, 0, 0, 8},
                                                              {1.15f, 1.08f, 0, 0},
                                                              {1.25f, 1, 0, 0}})));
  // The whole triangle swells a little with the dong, and the name rises into view.
  clip.tracks.push_back(Track("Logo.scale", AnimationCurve({{1.25f, 1, 0, 0}, {1.35f, 1.06f, 0, 0}, {1.7f, 1, 0, 0}})));
  clip.tracks.push_back(Track("Name.alpha", AnimationCurve::EaseInOut(1.3f, 0, 1.7f, 1)));
  clip.tracks.push_back(Track("Name.y", Arrive(1.3f, NAME_Y - 80, 1.7f, NAME_Y)));
  clip.events = {{0.35, "PlaySnap1"}, {0.6, "PlaySnap2"}, {0.8, "PlaySnap1"}, {1.15, "PlaySnap2"}, {1.25, "PlayDong"}};
  return clip;
}

void BuildIntroScene(Scene& scene) {
  scene.CreateObject("Main Camera").AddComponent<Camera>();

  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<UiCanvas>();
  canvas.AddComponent<UiRect>();
  SceneObject& centre = UiElement(scene, "Centre", canvas, {0, 0}, {0, 0});
  centre.GetComponent<UiRect>()->SetAnchored({0.5f, 0.5f}, {0, 0});

  SceneObject& logo = UiElement(scene, "Logo", centre, {0, 0}, {0, 0});
  SceneObject& left = Piece(scene, "Left", logo, LEFT_COLOR);
  SceneObject& right = Piece(scene, "Right", logo, RIGHT_COLOR);
  SceneObject& top = Piece(scene, "Top", logo, TOP_COLOR);
  SceneObject& middle = Piece(scene, "Middle", logo, MIDDLE_COLOR);
  // Out of sight until its track places it; laid over the others' edges.
  middle.SetLocalPosition(GlyphAt(0, ROW_DOWN, DOWN));
  middle.SetLocalRotation(AngleAxis(DOWN, {0, 0, 1}));
  middle.SetLocalScale({1, 0, 1});

  SceneObject& name = UiElement(scene, "Name", centre, {0, NAME_Y}, {900, 200});
  UiText& nameText = name.AddComponent<UiText>();
  nameText.text = "Zorvane";
  nameText.fontSize = 150;
  nameText.color = Color(glm::vec3(NAME_COLOR), 0);

  const SoundBank& bank = GameSoundBank();
  SceneObject& audio = scene.CreateObject("Audio");
  auto source = [&scene, &audio](const char* sourceName, std::shared_ptr<const AudioClip> clip) -> AudioSource& {
    AudioSource& s = scene.CreateObject(sourceName, &audio).AddComponent<AudioSource>();
    s.Clip = std::move(clip);
    return s;
  };

  SceneObject& introObject = scene.CreateObject("Intro");
  IntroScript& intro = introObject.AddComponent<IntroScript>();
  intro.AudioSource1 = &source("Snap1", bank.introSnap1);
  intro.AudioSource2 = &source("Snap2", bank.introSnap2);
  intro.AudioSource3 = &source("Dong", bank.introDong);

  AnimationPlayer& animator = introObject.AddComponent<AnimationPlayer>();
  animator.AddClip(IntroClip());
  animator.BindTrigger("Go", "Intro");
  intro.Animator = &animator;
  animator.BindOperation("PlaySnap1", [&intro] { intro.PlaySnap1(); });
  animator.BindOperation("PlaySnap2", [&intro] { intro.PlaySnap2(); });
  animator.BindOperation("PlayDong", [&intro] { intro.PlayDong(); });
  // A rolling piece turns about its own centre, so its glyph is placed from
  // both its centre and its angle; each track sets one of the two.
  struct Roll {
    SceneObject* piece;
    float x, y, angle;
    void Place() const {
      piece->SetLocalPosition(GlyphAt(x, y, angle));
      piece->SetLocalRotation(AngleAxis(angle, {0, 0, 1}));
    }
  };
  auto bindRoll = [&animator](const std::string& track, SceneObject& piece, float x, float y) {
    auto roll = std::make_shared<Roll>(Roll{&piece, x, y, UP});
    roll->Place();
    animator.BindProperty(track + ".x", [roll](float v) { roll->x = v, roll->Place(); });
    animator.BindProperty(track + ".y", [roll](float v) { roll->y = v, roll->Place(); });
    animator.BindProperty(track + ".angle", [roll](float v) { roll->angle = v, roll->Place(); });
  };
  bindRoll("Left", left, -4000, ROW_DOWN);
  bindRoll("Right", right, 4000, ROW_DOWN);
  bindRoll("Top", top, 0, 4000);
  animator.BindProperty("Middle.scale", [&middle](float v) { middle.SetLocalScale({1, v, 1}); });
  animator.BindProperty("Logo.scale", [&logo](float v) { logo.SetLocalScale(glm::vec3(v, v, 1)); });
  animator.BindProperty("Name.alpha", [&nameText](float v) { nameText.color.a = v; });
  animator.BindProperty("Name.y", [&name](float v) { name.SetLocalPosition({0, v, 0}); });
  BuildStoreNotices(canvas, MENU_TROUBLE_FROM_TOP);
}

}  // namespace zorvane
