// Scene object transforms: Euler order, world/local poses, re-parenting,
// the active flag and destruction with children.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/rotation.h"
#include "platform/core/scene_object.h"
#include "platform/headless/headless_platform.h"

namespace zorvane {
namespace {

// Each component is compared on its own with an absolute tolerance, so a failure names the axis
// that is off. Rotations are checked by turning a vector and comparing the result, because q and
// -q are the same turn with opposite components.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// The same rotation as a product of plain rotation matrices.
glm::mat3 Ry(float d) { return glm::mat3(glm::rotate(glm::mat4(1), glm::radians(d), {0, 1, 0})); }
glm::mat3 Rx(float d) { return glm::mat3(glm::rotate(glm::mat4(1), glm::radians(d), {1, 0, 0})); }
glm::mat3 Rz(float d) { return glm::mat3(glm::rotate(glm::mat4(1), glm::radians(d), {0, 0, 1})); }

TEST(Rotation, EulerTurnsAboutZThenXThenYAboutFixedAxes) {
  const glm::vec3 angles[] = {{30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {30, 45, 60}, {-109.47f, 12, 200}, {90, 10, 20}};
  const glm::vec3 probe = glm::normalize(glm::vec3{0.3f, -0.7f, 0.5f});
  for (const glm::vec3& a : angles) {
    // The rightmost matrix acts first: z, then x, then y. Rows with a single nonzero angle pass in
    // any order, so only the mixed rows pin it down.
    const glm::vec3 expected = Ry(a.y) * Rx(a.x) * Rz(a.z) * probe;
    ExpectNear(EulerRotation(a) * probe, expected);
  }
  // The ordinary sense of turning: a quarter turn about z carries +x onto +y.
  ExpectNear(EulerRotation(0, 0, 90) * glm::vec3(1, 0, 0), {0, 1, 0});
  ExpectNear(EulerRotation(90, 0, 0) * glm::vec3(0, 1, 0), {0, 0, 1});
  ExpectNear(EulerRotation(0, 90, 0) * glm::vec3(0, 0, 1), {1, 0, 0});
}

TEST(Rotation, EulerAnglesTurnBackIntoTheSameRotation) {
  // At x = 90 the y and z turns share an axis and only y - z counts: {90, 30, 0} is the same
  // rotation as {90, 40, 10}. The angles therefore need not come back as given, and the test
  // compares rotations instead.
  const glm::vec3 angles[] = {{30, 45, 60}, {-20, 170, -100}, {89, 5, 5}, {90, 30, 0}, {0, 0, 0}};
  const glm::vec3 probe{0.2f, 0.9f, -0.4f};
  for (const glm::vec3& a : angles) {
    const glm::quat q = EulerRotation(a);
    ExpectNear(EulerRotation(EulerAngles(q)) * probe, q * probe, 1e-3f);
  }
}

TEST(Rotation, LookRotationFacesForwardWithUpAsNearAsItCan) {
  const glm::quat q = LookRotation({1, 0, 0}, {0, 1, 0});
  ExpectNear(q * glm::vec3(0, 0, 1), {1, 0, 0});
  ExpectNear(q * glm::vec3(0, 1, 0), {0, 1, 0});
  // Forward is not of unit length here. The up hint is already perpendicular to it, so the
  // expected up is just the hint normalized.
  const glm::quat tilted = LookRotation({0, 0, 2}, {0.3f, 1, 0});
  ExpectNear(tilted * glm::vec3(0, 0, 1), {0, 0, 1});
  ExpectNear(tilted * glm::vec3(0, 1, 0), glm::normalize(glm::vec3(0.3f, 1, 0)));
  // Degenerate hints still give a proper rotation that faces forward.
  ExpectNear(LookRotation({0, 1, 0}, {0, 1, 0}) * glm::vec3(0, 0, 1), {0, 1, 0});
  ExpectNear(LookRotation({0, 0, 0}) * glm::vec3(0, 0, 1), {0, 0, 1});
}

TEST(Rotation, NlerpTakesTheShortWayAndClampsT) {
  const glm::quat a = EulerRotation(0, 0, 0), b = EulerRotation(0, 0, 90);
  ExpectNear(Nlerp(a, b, 0.5f) * glm::vec3(1, 0, 0), glm::normalize(glm::vec3(1, 1, 0)));
  // -b is the same rotation as b but lies in the opposite half of quaternion space. Blending the
  // raw components would end at -135 degrees instead of 45, so one sign has to be flipped first.
  ExpectNear(Nlerp(a, -b, 0.5f) * glm::vec3(1, 0, 0), glm::normalize(glm::vec3(1, 1, 0)));
  ExpectNear(Nlerp(a, b, 7.0f) * glm::vec3(1, 0, 0), {0, 1, 0});
  // Negative input wraps around rather than mirroring: -0.25 gives 0.75, not 0.25.
  EXPECT_FLOAT_EQ(Repeat01(-0.25f), 0.75f);
}

class TransformTest : public ::testing::Test {
 protected:
  // The scene is registered before it is loaded by index, and the callback fills the scene
  // pointer. It must have run by the end of this frame, since every test body uses the pointer at
  // once.
  TransformTest() {
    platform.GetRuntime().Scenes().Register("T", [this](Scene& s) { scene = &s; });
    platform.GetRuntime().Scenes().LoadScene(0);
    platform.GetRuntime().RunFrame();
  }
  HeadlessPlatform platform;
  Scene* scene = nullptr;
};

TEST_F(TransformTest, WorldPoseComposesParentAndChild) {
  SceneObject& parent = scene->CreateObject("parent");
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalRotation(EulerRotation(0, 0, 90));
  parent.SetLocalScale({2, 2, 2});
  SceneObject& child = scene->CreateObject("child", &parent);
  child.SetLocalPosition({1, 0, 0});
  // Scale, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), turns to (0, 2, 0) and
  // moves to (10, 2, 0).
  ExpectNear(child.Position(), {10, 2, 0});
  ExpectNear(child.Rotation() * glm::vec3(1, 0, 0), {0, 1, 0});
  ExpectNear(child.LossyScale(), {2, 2, 2});
  child.SetPosition({10, 0, 4});
  ExpectNear(child.Position(), {10, 0, 4});
  ExpectNear(child.InverseTransformPoint(child.TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPose) {
  SceneObject& a = scene->CreateObject("a");
  a.SetLocalPosition({1, 2, 3});
  a.SetLocalRotation(EulerRotation(10, 20, 30));
  a.SetLocalScale({2, 2, 2});
  SceneObject& b = scene->CreateObject("b");
  b.SetLocalPosition({-5, 0, 1});
  b.SetLocalRotation(EulerRotation(0, 90, 0));
  b.SetLocalScale({0.5f, 0.5f, 0.5f});
  SceneObject& o = scene->CreateObject("o", &a);
  o.SetLocalPosition({0, 1, 0});
  o.SetLocalRotation(EulerRotation(45, 0, 0));

  const glm::vec3 pos = o.Position();
  const glm::quat rot = o.Rotation();
  const glm::vec3 scale = o.LossyScale();
  ASSERT_TRUE(o.SetParent(&b));
  EXPECT_EQ(o.Parent(), &b);
  ExpectNear(o.Position(), pos);
  ExpectNear(o.Rotation() * glm::vec3(0.3f, 0.4f, 0.5f), rot * glm::vec3(0.3f, 0.4f, 0.5f));
  // The world scale is 2, so under b, which scales by 0.5, the local scale has to become 4.
  ExpectNear(o.LossyScale(), scale);
  ASSERT_TRUE(o.SetParent(nullptr));
  ExpectNear(o.Position(), pos);
  EXPECT_TRUE(a.Children().empty());

  // Without keeping the pose, the local values stay and the world pose moves.
  o.SetParent(&b, false);
  // While o had no parent its local position equalled its world position, which is why pos is the
  // value to expect.
  ExpectNear(o.LocalPosition(), pos);
}

TEST_F(TransformTest, RefusesACycle) {
  SceneObject& a = scene->CreateObject("a");
  SceneObject& b = scene->CreateObject("b", &a);
  SceneObject& c = scene->CreateObject("c", &b);
  EXPECT_FALSE(a.SetParent(&c));
  EXPECT_FALSE(a.SetParent(&a));
  EXPECT_EQ(a.Parent(), nullptr);
  // c is a grandchild of a, so the search goes deeper than direct children.
  EXPECT_EQ(a.FindChild("c"), &c);
}

TEST_F(TransformTest, ActiveInHierarchyFollowsTheAncestors) {
  SceneObject& a = scene->CreateObject("a");
  SceneObject& b = scene->CreateObject("b", &a);
  a.SetActive(false);
  EXPECT_TRUE(b.ActiveSelf());
  EXPECT_FALSE(b.ActiveInHierarchy());
  a.SetActive(true);
  EXPECT_TRUE(b.ActiveInHierarchy());
}

TEST_F(TransformTest, DestroyTakesTheChildrenAtTheEndOfTheFrame) {
  SceneObject& a = scene->CreateObject("a");
  SceneObject& keep = scene->CreateObject("keep");
  SceneObject& b = scene->CreateObject("b", &a);
  SceneObject& c = scene->CreateObject("c", &b);
  SceneObject& leaf = scene->CreateObject("leaf", &keep);
  leaf.Destroy();
  b.Destroy();
  // The mark reaches descendants at once, while removal waits for the frame to end.
  EXPECT_TRUE(c.Destroyed());
  EXPECT_EQ(scene->Objects().size(), 5u);  // still there until the frame ends
  // After this frame b, c and leaf are gone from the scene, so the checks look up names and counts
  // instead of using those references.
  platform.GetRuntime().RunFrame();
  EXPECT_EQ(scene->Find("b"), nullptr);
  EXPECT_EQ(scene->Find("c"), nullptr);
  EXPECT_EQ(scene->Objects().size(), 2u);
  // Surviving parents must drop their removed children too, or their lists would still name
  // objects that are gone.
  EXPECT_TRUE(a.Children().empty());
  EXPECT_TRUE(keep.Children().empty());
}

}  // namespace
}  // namespace zorvane
