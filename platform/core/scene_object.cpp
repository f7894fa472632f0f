// Scene object hierarchy, transforms and the per-object sequence and call API.
#include "platform/core/scene_object.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/log.h"
#include "platform/core/rotation.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

namespace zorvane {

// Implements a scene object's place in the parent/child tree, its transform, its cached active
// state and its ties to the scene and runtime. Only local position, rotation and scale are stored;
// world values are worked out on demand by walking up the parents, so moving a parent needs no
// update below it. The active state is the exception: it is cached, and switching or reparenting
// clears it down the tree. Sequences and delayed calls are passed to the runtime's schedulers with
// this object as their owner, and destruction only sets marks for the scene to act on later.
Runtime& Component::GetRuntime() const { return owner_->GetRuntime(); }

namespace {
uint64_t NextInstanceId() {
  static uint64_t last = 0;  // main thread only, like everything else in a scene
  // Counts up before returning, so the first id is 1 and 0 is never an object's id.
  return ++last;
}
}  // namespace

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(scene), instanceId_(NextInstanceId()), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

Runtime& SceneObject::GetRuntime() const { return scene_.GetRuntime(); }

// ---- hierarchy ---------------------------------------------------------------

bool SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
  if (parent == parent_) return true;
  // A loop in the tree would make every walk up the parents endless, so the new parent's whole
  // chain is checked before anything changes.
  for (SceneObject* p = parent; p; p = p->parent_) {
    if (p == this) {
      LogError("cannot put '", name_, "' under '", parent->name_, "': that is the object itself or one of its children");
      return false;
    }
  }
  if (parent && &parent->scene_ != &scene_) {
    LogError("cannot put '", name_, "' under '", parent->name_, "': objects of two scenes cannot be parented");
    return false;
  }
  // The pose as it stands under the old parent, read only when it is kept.
  glm::vec3 worldPos{0}, worldScale{1};
  glm::quat worldRot{1, 0, 0, 0};
  if (keepWorldPose) {
    worldPos = Position();
    worldRot = Rotation();
    worldScale = LossyScale();
  }
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  // The cached state came through the old parent. Keeping it under a parent whose own state is
  // unknown would break the rule that lets ForgetActiveInHierarchy stop early.
  ForgetActiveInHierarchy();
  if (keepWorldPose) {
    // These setters convert through parent_, so they must run after the new parent is in place.
    SetPosition(worldPos);
    SetRotation(worldRot);
    const glm::vec3 ps = parent_ ? parent_->LossyScale() : glm::vec3(1);
    // A world scale of 6 under a parent scale of 2 stores 3. Where the parent's scale is 0, no
    // local value could restore the world scale, so it is stored undivided.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
  }
  return true;
}

void SceneObject::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  // Keeps the order of the remaining siblings, which FindChild's search follows.
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (SceneObject* c : children_) {
    if (c->name_ == name) return c;
    // A match deep under the first child wins over a direct second child of the same name.
    if (SceneObject* found = c->FindChild(name)) return found;
  }
  return nullptr;
}

// ---- transform -----------------------------------------------------------------

glm::mat4 SceneObject::LocalMatrix() const {
  glm::mat4 m = glm::mat4_cast(localRotation_);
  // Scaling the rotation's columns equals multiplying by a scale matrix on the right: points are
  // scaled, then rotated, then moved.
  m[0] *= localScale_.x;
  m[1] *= localScale_.y;
  m[2] *= localScale_.z;
  m[3] = glm::vec4(localPosition_, 1);
  return m;
}

glm::mat4 SceneObject::LocalToWorld() const {
  glm::mat4 m = LocalMatrix();
  for (const SceneObject* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
  return m;
}

glm::mat4 SceneObject::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 SceneObject::Position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

glm::quat SceneObject::Rotation() const {
  glm::quat q = localRotation_;
  for (const SceneObject* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return glm::normalize(q);
}

glm::vec3 SceneObject::LossyScale() const {
  glm::vec3 s = localScale_;
  // Multiplies axis by axis and ignores rotations between the levels.
  for (const SceneObject* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

void SceneObject::SetPosition(const glm::vec3& world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

void SceneObject::SetRotation(const glm::quat& world) {
  // World rotation is parent times local, so the parent's inverse goes on the left: with the
  // parent at 90 degrees about y and a target of 120, the local turn is 30.
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * world) : glm::normalize(world);
}

glm::vec3 SceneObject::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1));
}

glm::vec3 SceneObject::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(WorldToLocal() * glm::vec4(world, 1));
}

// Applies neither scale nor position, so the vector keeps its length.
glm::vec3 SceneObject::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

void SceneObject::LookAlong(const glm::vec3& forward, const glm::vec3& up) {
  SetRotation(LookRotation(forward, up));
}

// ---- active flag -----------------------------------------------------------------

bool SceneObject::WorkOutActiveInHierarchy() const {
  // Asking the parent caches its answer too, so a known object has known ancestors; an inactive
  // object knows its state without asking.
  activeInHierarchy_ = active_ && (!parent_ || parent_->ActiveInHierarchy());
  activeKnown_ = true;
  return activeInHierarchy_;
}

void SceneObject::SetActive(bool active) {
  if (active == active_) return;
  active_ = active;
  ForgetActiveInHierarchy();
}

void SceneObject::ForgetActiveInHierarchy() {
  if (!activeKnown_) return;
  activeKnown_ = false;
  for (SceneObject* c : children_) c->ForgetActiveInHierarchy();
}

// ---- components --------------------------------------------------------------------

void SceneObject::Attach(std::unique_ptr<Component> c) {
  // The owner is set before the scene hears of the component, so Owner() and GetRuntime() already
  // work there.
  c->owner_ = this;
  components_.push_back(std::move(c));
  scene_.ComponentAdded(*components_.back());
}

// ---- sequences and delayed calls ---------------------------------------------------

SequenceId SceneObject::StartSequence(Sequence sequence) {
  // A marked object takes no new sequences; the caller gets the empty id, which tests false.
  if (destroyed_) return {};
  return GetRuntime().Sequences().Start(this, std::move(sequence));
}

void SceneObject::StopSequence(SequenceId id) { GetRuntime().Sequences().Stop(id); }
void SceneObject::StopAllSequences() { GetRuntime().Sequences().StopAll(this); }

void SceneObject::Invoke(std::string name, double seconds, std::function<void()> call) {
  if (destroyed_) return;
  GetRuntime().Delayed().Schedule(this, std::move(name), seconds, std::move(call));
}

void SceneObject::CancelInvoke(std::string_view name) { GetRuntime().Delayed().Cancel(this, name); }

bool SceneObject::IsInvoking(std::string_view name) const { return GetRuntime().Delayed().IsPending(this, name); }

// ---- life ----------------------------------------------------------------------------

void SceneObject::Destroy() {
  // Stops repeated calls from walking the children again.
  if (destroyed_) return;
  destroyed_ = true;
  for (SceneObject* c : children_) c->Destroy();
  scene_.DestroyRequested();
}

}  // namespace zorvane
