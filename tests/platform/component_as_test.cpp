// Finding a component by its class without run-time type information
// (ComponentAs, and GetComponent through it) answers as dynamic_cast, which
// it replaces, answers: for components of every shape the game has (on
// Component alone, with an interface after it or before it), const and not,
// through an interface, and for the sound output asked whether it is the
// recorder.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/audio_output.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/headless/headless_platform.h"

namespace zorvane {
namespace {

// An interface that a component implements, as the board's parts are.
class Part {
 public:
  virtual ~Part() = default;
  virtual const Component* AsComponent() const { return nullptr; }
  int mark = 7;
};

class Plain final : public Component {};
class Other final : public Component {
 public:
  int value = 3;
};
class PartAfter final : public Component, public Part {
 public:
  const Component* AsComponent() const override { return this; }
};
// Component is not its first base: its address is not the object's.
class PartBefore final : public Part, public Component {
 public:
  const Component* AsComponent() const override { return this; }
};
// An interface implemented by something that is no component: a test's stand-in.
class PartStandIn final : public Part {};
// A part whose class forgot to say which component it is.
class PartUnsaid final : public Component, public Part {};

template <typename T>
void ExpectAsDynamicCast(Component* c, const std::string& what) {
  EXPECT_EQ(ComponentAs<T>(c), dynamic_cast<T*>(c)) << what;
  const Component* constant = c;
  EXPECT_EQ(ComponentAs<T>(constant), dynamic_cast<const T*>(constant)) << what;
  EXPECT_EQ(ComponentAs<const T>(c), dynamic_cast<const T*>(c)) << what;
}

template <typename... Classes>
void ExpectEveryClassAsDynamicCast(Component* c, const std::string& what) {
  (ExpectAsDynamicCast<Classes>(c, what), ...);
}

class ComponentAsTest : public ::testing::Test {
 protected:
  ComponentAsTest() {
    rt().Scenes().Register("Shapes", [this](Scene& s) {
      SceneObject& o = s.CreateObject("shapes");
      made.push_back({"Plain", &o.AddComponent<Plain>()});
      made.push_back({"Other", &o.AddComponent<Other>()});
      made.push_back({"PartAfter", &o.AddComponent<PartAfter>()});
      made.push_back({"PartBefore", &o.AddComponent<PartBefore>()});
      made.push_back({"PartUnsaid", &o.AddComponent<PartUnsaid>()});
      made.push_back({"a second Other", &o.AddComponent<Other>()});
      object = &o;
    });
    rt().Scenes().LoadScene("Shapes");
    rt().RunFrame();
    rt().RunFrame();
  }
  Runtime& rt() { return platform.GetRuntime(); }

  struct Made {
    std::string what;
    Component* component;
  };
  HeadlessPlatform platform;
  std::vector<Made> made;
  SceneObject* object = nullptr;
};

TEST_F(ComponentAsTest, EveryComponentAnswersAsDynamicCast) {
  ASSERT_EQ(made.size(), 6u);
  for (const Made& m : made) ExpectEveryClassAsDynamicCast<Plain, Other, PartAfter, PartBefore, PartUnsaid>(m.component, m.what);
  ExpectEveryClassAsDynamicCast<Plain, Other, PartAfter, PartBefore, PartUnsaid>(nullptr, "no component");
}

TEST_F(ComponentAsTest, TheAnswerIsTheComponentItself) {
  // Not only the same as dynamic_cast's, but the object that was added, at the address of its class.
  EXPECT_EQ(static_cast<Component*>(ComponentAs<PartBefore>(made[3].component)), made[3].component);
  EXPECT_EQ(ComponentAs<PartBefore>(made[3].component)->mark, 7);
  EXPECT_EQ(ComponentAs<Other>(made[1].component)->value, 3);
  EXPECT_EQ(ComponentAs<Other>(made[0].component), nullptr);
}

TEST_F(ComponentAsTest, GetComponentFindsTheFirstOfItsClassAsDynamicCastFindsIt) {
  const auto first = [this](auto* none) {
    using T = std::remove_pointer_t<decltype(none)>;
    for (const auto& c : object->Components())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return none;
  };
  EXPECT_EQ(object->GetComponent<Other>(), first(static_cast<Other*>(nullptr)));
  EXPECT_EQ(object->GetComponent<Other>(), made[1].component);
  EXPECT_EQ(object->GetComponent<PartBefore>(), first(static_cast<PartBefore*>(nullptr)));
  EXPECT_EQ(object->GetComponent<Plain>(), first(static_cast<Plain*>(nullptr)));
  EXPECT_EQ(object->GetComponent<PartUnsaid>(), first(static_cast<PartUnsaid*>(nullptr)));
  const SceneObject& constant = *object;
  EXPECT_EQ(constant.GetComponent<const PartAfter>(), made[2].component);
  // An object without one.
  SceneObject& empty = rt().Scenes().ActiveScene()->CreateObject("empty");
  EXPECT_EQ(empty.GetComponent<Other>(), nullptr);
}

TEST_F(ComponentAsTest, APartIsReadAsItsComponentAsDynamicCastReadsIt) {
  PartStandIn standIn;
  const struct {
    const char* what;
    const Part* part;
  } parts[] = {
      {"PartAfter", ComponentAs<PartAfter>(made[2].component)},
      {"PartBefore", ComponentAs<PartBefore>(made[3].component)},
      {"a stand-in", &standIn},
  };
  for (const auto& p : parts) {
    EXPECT_EQ(ComponentAs<PartAfter>(p.part->AsComponent()), dynamic_cast<const PartAfter*>(p.part)) << p.what;
    EXPECT_EQ(ComponentAs<PartBefore>(p.part->AsComponent()), dynamic_cast<const PartBefore*>(p.part)) << p.what;
    EXPECT_EQ(ComponentAs<Other>(p.part->AsComponent()), dynamic_cast<const Other*>(p.part)) << p.what;
  }
  // A part has to name its component to be read as one; the game's parts all do (the scenes' test holds them to it).
  EXPECT_EQ(static_cast<const Part*>(ComponentAs<PartUnsaid>(made[4].component))->AsComponent(), nullptr);
}

class Device final : public AudioOutput {
 public:
  void Record(const AudioEvent&) override {}
};

TEST(AudioOutputAsRecorder, AnswersAsDynamicCast) {
  RecordingAudioOutput recorder;
  Device device;
  for (const AudioOutput* output : {static_cast<const AudioOutput*>(&recorder), static_cast<const AudioOutput*>(&device),
                                    static_cast<const AudioOutput*>(&StandInAudioRecorder())})
    EXPECT_EQ(output->AsRecorder(), dynamic_cast<const RecordingAudioOutput*>(output));
  EXPECT_EQ(recorder.AsRecorder(), &recorder);
  EXPECT_EQ(device.AsRecorder(), nullptr);
  ScopedAudioOutput installed(device);
  EXPECT_EQ(AudioOutput::Instance().AsRecorder(), nullptr);
}

}  // namespace
}  // namespace zorvane
