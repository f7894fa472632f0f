// Every component of every scene of the game, found by its class
// (ComponentAs, GetComponent) as dynamic_cast, which that replaces, finds it,
// asked as each of the game's component classes; and each of the board's
// parts that the state dumps read as its script names the component it is.
#include <gtest/gtest.h>

#include <string>

#include "board/board_script.h"
#include "board/chain_script.h"
#include "board/slot_script.h"
#include "board/tetra_script.h"
#include "features/armed_button_script.h"
#include "features/back_script.h"
#include "features/difficulty_script.h"
#include "features/fade_script.h"
#include "features/hold_fill_script.h"
#include "features/intro_script.h"
#include "features/menu_item_script.h"
#include "features/menu_script.h"
#include "features/personal_best_label.h"
#include "features/shake_script.h"
#include "features/shuffle_script.h"
#include "features/store_notices_script.h"
#include "features/timer_script.h"
#include "input/key_play_script.h"
#include "input/ui_axis_script.h"
#include "input/ui_board_script.h"
#include "platform/core/animation_player.h"
#include "platform/core/audio_source.h"
#include "platform/core/camera.h"
#include "platform/core/renderers.h"
#include "platform/core/ui.h"
#include "presentation/audio_script.h"
#include "presentation/bloom_script.h"
#include "presentation/board_grow_script.h"
#include "presentation/board_shake_script.h"
#include "presentation/button_focus_script.h"
#include "presentation/reference_menu_script.h"
#include "presentation/scaler_script.h"
#include "presentation/scan_line_script.h"
#include "presentation/scan_script.h"
#include "presentation/solve_effect_script.h"
#include "presentation/start_script.h"
#include "presentation/trail_script.h"
#include "presentation/tutorial_text_script.h"
#include "presentation/ui_button_script.h"
#include "presentation/ui_script.h"
#include "scenes/board_view_layout.h"
#include "scenes/safe_area_anchor.h"
#include "scenes/scene_assets.h"
#include "features/game_settings.h"
#include "platform/core/scene.h"
#include "platform/headless/headless_platform.h"
#include "scenes/scene_list.h"

namespace zorvane {
namespace {

// Compares the pointers themselves, so a class the component is not must give null on both sides,
// and a class it is must give the same address. A false match fails as surely as a missed one.
template <typename T>
void ExpectAsDynamicCast(Component* c, const std::string& where) {
  EXPECT_EQ(ComponentAs<T>(c), dynamic_cast<T*>(c)) << where;
  // The const form of the lookup is a separate call with its own result type, so it is checked
  // through a const pointer too.
  const Component* constant = c;
  EXPECT_EQ(ComponentAs<T>(constant), dynamic_cast<const T*>(constant)) << where;
}

// The first fold runs the comparison once for each listed class; the second adds 1 for each class
// the cast accepts. A component whose class is not listed gives 0, and one that matches both a
// listed class and its listed base gives 2.
template <typename... Classes>
int ExpectEveryClassAsDynamicCast(Component* c, const std::string& where) {
  (ExpectAsDynamicCast<Classes>(c, where), ...);
  // How many of the classes it is: one, or the test is missing its class.
  return ((dynamic_cast<Classes*>(c) != nullptr ? 1 : 0) + ...);
}

// A part that is a script of that class reads as it; one that is not (none here) reads as nothing.
template <typename T, typename Part>
void ExpectPartNamesItsScript(const Part* part, const std::string& where) {
  // Leaves only this helper when the part is null, before the call through it below; the caller
  // still goes on to its next part.
  ASSERT_NE(part, nullptr) << where;
  // Needed before the comparison below, which would also hold if both sides were null.
  EXPECT_NE(dynamic_cast<const T*>(part), nullptr) << where;
  EXPECT_EQ(ComponentAs<T>(part->AsComponent()), dynamic_cast<const T*>(part)) << where;
}

TEST(ComponentAsScenes, EveryComponentOfEverySceneIsFoundAsDynamicCastFindsIt) {
  // The settings are static and outlive a test, so they are put back both here and at the end.
  GameSettings::ResetForTests();
  HeadlessPlatform platform;
  Runtime& rt = platform.GetRuntime();
  RegisterScenes(rt.Scenes());
  ASSERT_GT(rt.Scenes().SceneCount(), 0);
  int boards = 0;
  for (int i = 0; i < rt.Scenes().SceneCount(); ++i) {
    const std::string name(rt.Scenes().NameAt(i));
    ASSERT_TRUE(rt.Scenes().LoadScene(name)) << name;
    // The active scene is fetched only after both frames, since the load takes effect while a
    // frame runs; a reference taken earlier could be to the scene being replaced.
    rt.RunFrame();  // loads
    rt.RunFrame();  // starts
    Scene& scene = *rt.Scenes().ActiveScene();
    // Counts through the whole scene, not per object, so the number in a failure message is the
    // component's place in the scene, from 0.
    int components = 0;
    for (const auto& object : scene.Objects()) {
      for (const auto& c : object->Components()) {
        const std::string where = name + ": " + object->Name() + "'s component " + std::to_string(components++);
        // The extra parentheses keep the commas of the class list from splitting the macro's
        // arguments. A new component class used in a scene has to be added to this list, or its
        // count comes out as 0.
        EXPECT_EQ((ExpectEveryClassAsDynamicCast<BoardScript, ChainScript, SlotScript, TetraScript, ArmedButtonScript, BackScript,
                                 DifficultyScript, FadeScript, HoldFillScript, IntroScript, MenuItemScript, MenuScript,
                                 PersonalBestLabel, ShakeScript, ShuffleScript, StoreNoticesScript, TimerScript, KeyPlayScript, UiAxisScript,
                                 UiBoardScript, AnimationPlayer, AudioSource, Camera, MeshRenderer, SpriteRenderer,
                                 PostProcessLayer, PostProcessVolume, UiRect, UiGroup, UiImage, UiText,
                                 UiEventTrigger, UiButton, UiCanvas, AudioScript, BloomScript, BoardGrowScript,
                                 BoardShakeScript, ButtonFocusScript, ReferenceMenuScript, ScalerScript, ScanLineScript, ScanScript,
                                 SolveEffectScript, StartScript, TrailScript, TutorialTextScript, UiButtonScript, UiScript,
                                 BoardViewLayout, SafeAreaAnchor, SceneAssets>(c.get(), where)),
                  1)
            << where;
      }
    }
    // A scene without components would skip the loops above and pass with nothing checked.
    EXPECT_GT(components, 0) << name;
    // Scenes without a board are passed over here; the total after the loop catches a board that
    // goes unfound.
    if (const SceneObject* o = scene.Find("Board"); o && o->GetComponent<BoardScript>()) {
      ++boards;
      const BoardScript& board = *o->GetComponent<BoardScript>();
      // The template argument is the class expected; the member of the same name is the pointer
      // being checked.
      ExpectPartNamesItsScript<UiBoardScript>(board.UiBoardScript, name + ": the touch surface");
      ExpectPartNamesItsScript<AudioScript>(board.AudioScript, name + ": the sound player");
      ExpectPartNamesItsScript<TimerScript>(board.TimerScript, name + ": the timer");
      ExpectPartNamesItsScript<ShuffleScript>(board.ShuffleScript, name + ": the shuffler");
      ExpectPartNamesItsScript<TrailScript>(board.TrailScript, name + ": the hand trail");
    }
  }
  // Exactly two of the registered scenes hold a board, so adding or removing a board scene means
  // changing this number.
  EXPECT_EQ(boards, 2);
  GameSettings::ResetForTests();
}

}  // namespace
}  // namespace zorvane
