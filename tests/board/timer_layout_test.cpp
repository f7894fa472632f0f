// Where the timer's texts sit on the board screen: inside the safe area at
// the top, above the board's touch surface, on every portrait phone from
// 9:21 to 3:4, with every text showing.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "board/board_script.h"
#include "features/game_settings.h"
#include "platform/core/prefs.h"
#include "platform/core/ui.h"
#include "platform/headless/headless_platform.h"
#include "scenes/scene_list.h"

namespace zorvane {
namespace {

// An axis-aligned rectangle with y growing upward: lo is the bottom-left corner and hi the
// top-right, so "above" means a larger y.
struct Box {
  glm::vec2 lo, hi;
};

// Corners 0 and 2 are diagonally opposite; taking the min and max of each axis keeps lo at or
// below hi whichever of them comes first. The object must carry a UiRect, since the result is
// dereferenced unchecked.
Box BoxOf(const SceneObject& o) {
  glm::vec3 c[4];
  o.GetComponent<UiRect>()->WorldCorners(c);
  return {glm::min(glm::vec2(c[0]), glm::vec2(c[2])), glm::max(glm::vec2(c[0]), glm::vec2(c[2]))};
}

TEST(TimerLayout, TheTextsSitInTheSafeAreaAboveTheBoardOnEveryPortraitScreen) {
  const glm::ivec2 screens[] = {{1080, 2520}, {1080, 2400}, {1080, 1920}, {1440, 2560}, {1200, 1600}, {1536, 2048}};
  for (const char* sceneName : {"EasyScene", "HardScene"}) {
    for (const glm::ivec2 screen : screens) {
      SCOPED_TRACE(std::string(sceneName) + " " + std::to_string(screen.x) + "x" + std::to_string(screen.y));
      // Settings are static state, so each scene and screen pair starts from a reset and its own
      // store.
      GameSettings::ResetForTests();
      auto prefs = MakeMemoryPreferenceStore();
      const std::string puzzle = std::string(sceneName) == "EasyScene" ? "Easy" : "Hard";
      prefs->SetInt("v1.0-tutorial", 1);
      prefs->SetInt("v1.0-timer", 1);
      prefs->SetInt("Timer-V1.0", 1);
      // The widest texts of each form: days, and averages of a day.
      prefs->SetString(puzzle + "-LS-Key-V1.0", "123.23:59:59");
      prefs->SetString(puzzle + "-PB-Key-V1.0", "99.23:59:59");
      std::string history;
      // Twelve entries joined by semicolons, enough for the average of twelve. The modulo keeps
      // the last seconds digit single: entry 10 ends in 50, not 510.
      for (int i = 0; i < 12; ++i) history += (i ? ";" : "") + std::string("99.23:59:5") + std::to_string(i % 10);
      prefs->SetString(puzzle + "-History-V1.0", history);
      HeadlessOptions options;
      // The platform gets a raw pointer, so the store is declared first and outlives it.
      options.prefs = prefs.get();
      options.screenWidth = screen.x;
      options.screenHeight = screen.y;
      HeadlessPlatform platform(options);
      Runtime& rt = platform.GetRuntime();
      RegisterScenes(rt.Scenes());
      rt.Scenes().LoadScene(sceneName);
      rt.RunFrame();
      rt.RunFrame();
      Scene& scene = *rt.Scenes().ActiveScene();
      scene.Find("Board")->GetComponent<BoardScript>()->StartClicked();
      rt.RunFor(1.0);
      // Lays the canvases out for this screen size before any corners are read.
      UiEventSystem().LayoutCanvases(scene, screen.x, screen.y);

      const glm::vec2 canvas = UiEventSystem::CanvasSize(screen.x, screen.y);
      const Box surface = BoxOf(*scene.Find("Board Surface"));
      for (const char* name : {"ElapsedTimeText", "PersonalBestText", "Best Label", "Ao5Text", "Ao12Text"}) {
        SCOPED_TRACE(name);
        const SceneObject* o = scene.Find(name);
        // Stops the whole test, remaining screens included, before a null object is dereferenced.
        ASSERT_TRUE(o);
        EXPECT_TRUE(o->ActiveInHierarchy());
        const Box box = BoxOf(*o);
        // The top 4% of the canvas must stay free: at a height of 1000, no text may reach above
        // 960.
        EXPECT_LE(box.hi.y, 0.96f * canvas.y);
        EXPECT_GT(box.lo.y, surface.hi.y);
        EXPECT_GE(box.lo.x, 0.0f);
        EXPECT_LE(box.hi.x, canvas.x);
        EXPECT_FALSE(o->GetComponent<UiText>()->raycastTarget);
      }
    }
  }
}

}  // namespace
}  // namespace zorvane
