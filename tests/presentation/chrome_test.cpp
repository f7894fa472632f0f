// The chrome on its own: the tap cycle and its block, the alpha's easing
// window, the input gates, and the reference menu's staggered fan with its block flags.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/ui.h"
#include "presentation/reference_menu_script.h"
#include "presentation/ui_button_script.h"
#include "presentation/ui_script.h"
#include "tests/presentation/effects_fixture.h"

namespace zorvane::testing {
namespace {

// Drives the chrome, the reference menu and its four fan buttons in a small hand-built scene with
// no board. Each test makes its own ChromeScene, whose Stage runs two frames, so the scripts have
// started before the first check. Presses go in through the Press helpers or direct calls on the
// scripts. Time moves on only through Tick, which runs a frame and then the chrome's late update,
// and that also moves the menu's buttons. A check right after a press therefore sees the immediate
// changes, and one after a Tick the eased values.
constexpr float DT = 1.0f / 60;

// A chrome with four fan buttons, each laid out at (100 (i + 1), 50) from the
// menu's origin; the frame tick is the test's own (Tick), as the board's would be.
struct ChromeScene {
  // Shared by the chrome and the menu, so `played` holds the sounds of both in the order they were
  // asked for. The scripts keep its address, so a ChromeScene has to stay where it was built.
  RecordingSoundPlayer sound;
  UiScript* ui = nullptr;
  ReferenceMenuScript* menu = nullptr;
  UiButtonScript* buttons[4] = {};
  UiGroup* group = nullptr;
  UiGroup* baseGroup = nullptr;
  // Declared last so that it is destroyed first, while the recorder the scripts point to still
  // exists.
  std::unique_ptr<Stage> stage;

  // `stagger`: each button's StartTime and EndTime; a straight curve from 0 at 0 to 1 at 1.
  explicit ChromeScene(std::vector<std::pair<float, float>> stagger = {{0, 1}, {0, 1}, {0, 1}, {0, 1}}) {
    // The builder runs inside Stage's constructor, before `stage` is assigned, so it has to work
    // through `s`; rt() would dereference a null pointer here.
    stage = std::make_unique<Stage>([this, stagger](Scene& s) {
      SceneObject& canvas = s.CreateObject("Canvas");
      canvas.AddComponent<UiCanvas>();
      canvas.AddComponent<UiRect>();
      auto area = [&](const char* name) -> UiEventTrigger& {
        SceneObject& o = s.CreateObject(name, &canvas);
        o.AddComponent<UiRect>();
        return o.AddComponent<UiEventTrigger>();
      };
      // The two tap areas are siblings of the chrome, not its children, so neither of the chrome's
      // groups is above them.
      UiEventTrigger& hide = area("HideTrigger");
      UiEventTrigger& show = area("ShowTrigger");
      SceneObject& chrome = s.CreateObject("Chrome", &canvas);
      chrome.AddComponent<UiRect>();
      group = &chrome.AddComponent<UiGroup>();
      SceneObject& base = s.CreateObject("Base", &chrome);
      base.AddComponent<UiRect>();
      baseGroup = &base.AddComponent<UiGroup>();
      SceneObject& menuObject = s.CreateObject("Menu", &base);
      menuObject.AddComponent<UiRect>();
      menu = &menuObject.AddComponent<ReferenceMenuScript>();
      for (int i = 0; i < 4; ++i) {
        SceneObject& o = s.CreateObject("Button " + std::to_string(i), &menuObject);
        o.AddComponent<UiRect>();
        o.SetLocalPosition({100.0f * static_cast<float>(i + 1), 50, 0});
        UiButtonScript& b = o.AddComponent<UiButtonScript>();
        b.CanvasGroup = &o.AddComponent<UiGroup>();
        b.RectTransform = &o;
        // With a straight curve a button's alpha is its progress through its own part of the fan.
        // At animation time 0.5 a {0, 1} button has alpha 0.5, a {0, 0.5} button is already at 1
        // and a {0.5, 1} button is still at 0.
        b.Curve = AnimationCurve::Linear(0, 0, 1, 1);
        // The index is unchecked, so `stagger` needs at least four pairs.
        b.StartTime = stagger[static_cast<size_t>(i)].first;
        b.EndTime = stagger[static_cast<size_t>(i)].second;
        buttons[i] = &b;
        menu->UiButtons.push_back(&b);
      }
      SceneObject& reference = s.CreateObject("Reference", &menuObject);
      reference.AddComponent<UiRect>();
      menu->ReferenceButton = &reference.AddComponent<UiButton>();
      // The tests pick buttons by these indices: 0 undo, 1 redo, 2 shuffle, 3 settings.
      menu->UndoButton = buttons[0];
      menu->RedoButton = buttons[1];
      menu->ShuffleButton = buttons[2];
      menu->SettingsButton = buttons[3];
      menu->AudioScript = &sound;
      ui = &chrome.AddComponent<UiScript>();
      ui->HideTrigger = &hide;
      ui->ShowTrigger = &show;
      ui->CanvasGroup = group;
      ui->UiCanvasGroup = baseGroup;
      ui->ReferenceMenuScript = menu;
      ui->AudioScript = &sound;
    });
  }
  Runtime& rt() { return stage->rt(); }
  // One frame, then the chrome's tick, as the board's frame tick runs it.
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      // The frame comes first because it moves game time on; the chrome's tick then eases by that
      // frame's step.
      rt().RunFrame();
      ui->ExplicitLateUpdate();
    }
  }
  SceneObject& HideArea() { return ui->HideTrigger->Owner(); }
  SceneObject& ShowArea() { return ui->ShowTrigger->Owner(); }
  // Fires the trigger directly, so no pointer position or hit test takes part.
  void PressHideArea() { ui->HideTrigger->Fire(UiEventType::PointerDown, {}); }
  void PressShowArea() { ui->ShowTrigger->Fire(UiEventType::PointerDown, {}); }
  void PressReference() { menu->ReferenceButton->onClick.Raise(); }
};

TEST(ChromeTap, StartsShownWithTheHideAreaActive) {
  ChromeScene c;
  EXPECT_TRUE(c.HideArea().ActiveSelf());
  EXPECT_FALSE(c.ShowArea().ActiveSelf());
  EXPECT_TRUE(c.ui->UiTapEnabled());
  EXPECT_FLOAT_EQ(c.group->alpha, 1);
}

TEST(ChromeTap, HideThenShowSwapTheAreasPlayTheirSoundsAndGateTheBaseControls) {
  ChromeScene c;
  c.PressHideArea();
  EXPECT_FALSE(c.HideArea().ActiveSelf());
  EXPECT_TRUE(c.ShowArea().ActiveSelf());
  EXPECT_FALSE(c.baseGroup->interactable);
  EXPECT_FALSE(c.baseGroup->blocksRaycasts);
  // 90 frames are 1.5 s, longer than the one-second window, so the alpha has had all the easing it
  // will get.
  c.Tick(90);
  EXPECT_NEAR(c.group->alpha, 0, 1e-5);
  c.PressShowArea();
  EXPECT_TRUE(c.HideArea().ActiveSelf());
  EXPECT_FALSE(c.ShowArea().ActiveSelf());
  EXPECT_TRUE(c.baseGroup->interactable);
  EXPECT_TRUE(c.baseGroup->blocksRaycasts);
  c.Tick(90);
  EXPECT_NEAR(c.group->alpha, 1, 1e-5);
  EXPECT_EQ(c.sound.played, (std::vector<SfxType>{SfxType::MenuHide, SfxType::MenuShow}));
}

TEST(ChromeTap, WhileBlockedAPressChangesNothingAndIsSilent) {
  ChromeScene c;
  c.ui->UiTapBlock(true);
  c.PressHideArea();
  EXPECT_TRUE(c.HideArea().ActiveSelf());
  EXPECT_FALSE(c.ShowArea().ActiveSelf());
  // The block is separate from this flag: a blocked chrome still reports taps as enabled, whereas
  // HideUi turns the flag off.
  EXPECT_TRUE(c.ui->UiTapEnabled());
  EXPECT_FLOAT_EQ(c.ui->TargetAlphaTap(), 1);
  EXPECT_TRUE(c.sound.played.empty());
  c.ui->UiTapBlock(false);
  c.PressHideArea();
  EXPECT_TRUE(c.ShowArea().ActiveSelf());
}

TEST(ChromeAlpha, AShowWithinTheWindowTurnsTheAlphaAroundFromWhereItIsAndRestartsTheWindow) {
  ChromeScene c;
  c.PressHideArea();
  // 0.1 s into the window. The two asserts below make sure the alpha is well between its ends, or
  // the turnaround would prove nothing.
  c.Tick(6);
  const float midway = c.group->alpha;
  ASSERT_GT(midway, 0.05f);
  ASSERT_LT(midway, 0.95f);
  const double before = c.ui->ActivityWindow();
  c.PressShowArea();
  EXPECT_GT(c.ui->ActivityWindow(), before);
  c.Tick(1);
  // One frame's step from the midway value toward 1, not a jump.
  EXPECT_NEAR(c.group->alpha, midway + (1 - midway) * DT * UiScript::ALPHA_RATE, 1e-4);
}

TEST(ChromeAlpha, OutsideTheWindowTheAlphaIsNotWritten) {
  ChromeScene c;
  c.PressHideArea();
  c.Tick(70);  // past the one-second window
  // The tap target is 0 here, so a tick that still eased would pull this value down.
  c.group->alpha = 0.4f;
  c.Tick(5);
  EXPECT_FLOAT_EQ(c.group->alpha, 0.4f);
}

TEST(ChromeAlpha, BothTargetsMustBeOneForTheChromeToShow) {
  ChromeScene c;
  // Two targets are at work: HideUi and ShowUi set one, the tap areas the other. After the next
  // three calls they stand at 1 and 0, and the alpha goes to 0.
  c.ui->HideUi();
  c.PressHideArea();
  c.ui->ShowUi();  // the tap target is still 0
  c.Tick(70);
  EXPECT_NEAR(c.group->alpha, 0, 1e-5);
  c.PressShowArea();
  c.Tick(70);
  EXPECT_NEAR(c.group->alpha, 1, 1e-5);
}

TEST(ChromeGates, EachOperationSetsItsFlags) {
  struct Case {
    const char* name;
    void (UiScript::*call)();
    bool interactable, blocksRaycasts;
  };
  // From a chrome whose group is interactable and blocks raycasts, or from one that is neither.
  const Case cases[] = {
      {"DisableUi", &UiScript::DisableUi, false, false},
      {"EnableUi", &UiScript::EnableUi, true, true},
      {"FastDisableUi", &UiScript::FastDisableUi, true, false},
      {"FastEnableUi", &UiScript::FastEnableUi, false, true},
  };
  ChromeScene c;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Each call starts from the opposite of what it sets, so an untouched flag shows.
    // FastDisableUi leaves interactable true and FastEnableUi leaves it false: the fast pair
    // changes only blocksRaycasts.
    const bool from = k.call == &UiScript::FastDisableUi || k.call == &UiScript::DisableUi;
    c.group->interactable = c.group->blocksRaycasts = from;
    (c.ui->*k.call)();
    EXPECT_EQ(c.group->interactable, k.interactable);
    EXPECT_EQ(c.group->blocksRaycasts, k.blocksRaycasts);
  }
}

TEST(ChromeGates, HideUiAndShowUiGateTheBaseControlsAndSetTheTarget) {
  ChromeScene c;
  c.ui->HideUi();
  EXPECT_FALSE(c.ui->UiTapEnabled());
  EXPECT_FALSE(c.baseGroup->interactable);
  EXPECT_FALSE(c.baseGroup->blocksRaycasts);
  EXPECT_FLOAT_EQ(c.ui->TargetAlpha(), 0);
  c.ui->ShowUi();
  EXPECT_TRUE(c.ui->UiTapEnabled());
  EXPECT_TRUE(c.baseGroup->interactable);
  EXPECT_FLOAT_EQ(c.ui->TargetAlpha(), 1);
}

TEST(FanButton, StartsFoldedInvisibleAndDeafAtTheOrigin) {
  ChromeScene c;
  for (UiButtonScript* b : c.buttons) {
    // No Tick has run yet, so the folding comes from the scripts' start. The place given by the
    // layout survives as ExpandedPosition: for button 1, 100 * (1 + 1) = 200 across.
    EXPECT_EQ(b->Owner().LocalPosition(), glm::vec3(0));
    EXPECT_FLOAT_EQ(b->CanvasGroup->alpha, 0);
    EXPECT_FALSE(b->CanvasGroup->interactable);
  }
  EXPECT_EQ(c.buttons[1]->ExpandedPosition(), glm::vec3(200, 50, 0));
}

TEST(FanButton, ALateButtonWaitsForItsStartTimeThenReachesItsPlaceWithTheFan) {
  // At 60 frames a second 0.15 s is 9 frames and the whole 0.3 s 18.
  ChromeScene c({{0, 1}, {0.5f, 1}, {0, 0.5f}, {0, 1}});
  c.PressReference();
  // 8 of 18 frames is an animation time of 0.44, still short of button 1's start at 0.5.
  c.Tick(8);
  EXPECT_FLOAT_EQ(c.buttons[1]->CanvasGroup->alpha, 0);
  EXPECT_EQ(c.buttons[1]->Owner().LocalPosition(), glm::vec3(0));
  // The early one is already home by then, the even one half way.
  c.Tick(1);
  EXPECT_NEAR(c.buttons[2]->CanvasGroup->alpha, 1, 1e-4);
  EXPECT_NEAR(c.buttons[0]->CanvasGroup->alpha, 0.5f, 1e-4);
  c.Tick(9);
  EXPECT_NEAR(c.buttons[1]->CanvasGroup->alpha, 1, 1e-4);
  const glm::vec3 at = c.buttons[1]->Owner().LocalPosition();
  EXPECT_NEAR(at.x, 200, 1e-2);
  EXPECT_NEAR(at.y, 50, 1e-2);
}

TEST(FanButton, APressWhileMovingReversesFromWhereTheButtonsAre) {
  ChromeScene c;
  c.PressReference();
  c.Tick(6);  // a third of the way
  const float third = c.buttons[0]->AnimationTime();
  ASSERT_NEAR(third, 1.0f / 3, 1e-4);
  c.PressReference();
  c.Tick(1);
  // The time runs back from where it was: one frame is (1/60) / 0.3 = 1/18, so 6/18 becomes 5/18.
  // The button stops being interactable though it is still partly visible.
  EXPECT_NEAR(c.buttons[0]->AnimationTime(), third - DT / UiButtonScript::ANIMATION_DURATION, 1e-4);
  EXPECT_FALSE(c.buttons[0]->CanvasGroup->interactable);
}

TEST(ReferenceMenu, PressesOpenAndFoldWithTheirSoundsAndAreReported) {
  ChromeScene c;
  int reported = 0;
  c.menu->OnReferenceClicked.Subscribe([&] { ++reported; });
  c.PressReference();
  EXPECT_TRUE(c.menu->Expanded());
  for (UiButtonScript* b : c.buttons) EXPECT_EQ(b->Direction(), 1);
  c.PressReference();
  EXPECT_FALSE(c.menu->Expanded());
  for (UiButtonScript* b : c.buttons) EXPECT_EQ(b->Direction(), -1);
  EXPECT_EQ(reported, 2);
  EXPECT_EQ(c.sound.played, (std::vector<SfxType>{SfxType::ReferenceOpen, SfxType::ReferenceClose}));
}

TEST(ReferenceMenu, ABlockWhileFoldedShowsNothingAndKeepsThatButtonFoldedAtTheNextOpening) {
  ChromeScene c;
  c.menu->BlockRedo(true);
  // 20 frames are 0.33 s, a little over the 0.3 s a whole unfolding takes, so a fan that had
  // wrongly begun to open would show.
  c.Tick(20);
  for (UiButtonScript* b : c.buttons) EXPECT_FLOAT_EQ(b->CanvasGroup->alpha, 0);
  c.PressReference();
  c.Tick(20);
  EXPECT_FLOAT_EQ(c.buttons[1]->CanvasGroup->alpha, 0);
  EXPECT_FALSE(c.buttons[1]->CanvasGroup->interactable);
  for (int i : {0, 2, 3}) EXPECT_NEAR(c.buttons[i]->CanvasGroup->alpha, 1, 1e-4) << i;
}

TEST(ReferenceMenu, UnblockingWhileOpenUnfoldsThatButtonAtOnceWithoutASound) {
  ChromeScene c;
  c.menu->BlockSettings(true);
  c.PressReference();
  // Drops the opening sound, so that anything recorded afterwards could only come from the
  // unblocking.
  c.sound.played.clear();
  c.menu->BlockSettings(false);
  EXPECT_EQ(c.buttons[3]->Direction(), 1);
  // Checked with no Tick in between: the button takes input as soon as it starts to unfold, not
  // when it arrives.
  EXPECT_TRUE(c.buttons[3]->CanvasGroup->interactable);
  EXPECT_TRUE(c.sound.played.empty());
  // Blocking it again while open folds it.
  c.menu->BlockSettings(true);
  EXPECT_EQ(c.buttons[3]->Direction(), -1);
}

TEST(ReferenceMenu, CloseOnAFoldedMenuStillPlaysTheCloseSoundAndFoldsEveryButton) {
  ChromeScene c;
  // Close does not look at whether the menu is open; a caller that wants silence has to check
  // Expanded first.
  c.menu->Close();
  EXPECT_FALSE(c.menu->Expanded());
  for (UiButtonScript* b : c.buttons) EXPECT_EQ(b->Direction(), -1);
  EXPECT_EQ(c.sound.played, std::vector<SfxType>{SfxType::ReferenceClose});
}

TEST(ReferenceMenu, WithUndoRedoAndSettingsBlockedOnlyTheShuffleUnfolds) {
  ChromeScene c;
  c.menu->BlockUndo(true);
  c.menu->BlockRedo(true);
  c.menu->BlockSettings(true);
  c.PressReference();
  c.Tick(20);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(c.buttons[i]->CanvasGroup->alpha, i == 2 ? 1 : 0, 1e-4) << i;
}

TEST(ReferenceMenu, TheChromeTicksTheMenuAndReportsItsPresses) {
  ChromeScene c;
  // The chrome hands out the menu's own event, not a copy, so subscribing through either one
  // reaches the same listeners.
  ASSERT_EQ(c.ui->ReferenceClicked(), &c.menu->OnReferenceClicked);
  c.PressReference();
  // The test never ticks the menu itself, so the buttons can only have arrived because the
  // chrome's late update passed the tick on.
  c.Tick(18);
  EXPECT_NEAR(c.buttons[0]->AnimationTime(), 1, 1e-4);
}

}  // namespace
}  // namespace zorvane::testing
