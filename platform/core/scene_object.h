// Scene objects: a transform in a parent/child hierarchy, an active flag,
// components, and the sequences and delayed calls started on the object.
//
// Objects are made and owned by their Scene. Destroy() marks an object and
// its children and the frame loop removes them at the end of the frame, so a
// sequence or a handler may destroy the object it runs on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/sequence.h"

namespace zorvane {

class Runtime;
class Scene;
class SceneObject;

// One per component class, made where it is first named: its address stands
// for the class.
template <typename T>
inline constexpr char kComponentClass = 0;

// Behaviour that lives on a scene object.
//
// Created runs once per component, when its scene becomes the active one:
// after the scene's builder has returned, so every field and reference the
// builder sets is in place, and before any component of the scene starts.
// The components of a scene are created in the order they were added. A
// scene loaded in the background with its switch held back is built then, but
// its components are created only when it replaces the active scene (after
// the old scene is gone), so nothing of it runs while another scene plays. A
// component added to the active scene later is created at the start of the
// next frame, just before it would start. Creation is not starting: a
// component on an inactive object, or one disabled, is created all the same.
// One whose object was destroyed before its turn is never created.
//
// The frame loop then calls Start once before the component's first update
// pass, then Update in the update pass and LateUpdate after it, while the
// object is active in the hierarchy.
class Component {
 public:
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject& Owner() const { return *owner_; }
  Runtime& GetRuntime() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool WasCreated() const { return created_; }
  bool Started() const { return started_; }

  virtual void Created() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  // Called when the object is destroyed (or its scene unloaded), before its
  // sequences end; only for a component that was created.
  virtual void OnDestroy() {}

 protected:
  Component() = default;

 private:
  friend class SceneObject;
  friend class Scene;
  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  // Whether the component's class has an Update or a LateUpdate of its own;
  // only those join the update and late passes.
  bool updates_ = false;
  bool lateUpdates_ = false;
  // The class it was added as (AddComponent's T), for ComponentAs.
  const char* class_ = nullptr;

  template <typename T>
  friend T* ComponentAs(Component* c);
  template <typename T>
  friend const T* ComponentAs(const Component* c);
};

// The component as a T, or nullptr if it is not one: what a dynamic_cast
// answers, but read from the class the component was added as, so that no
// run-time type information is needed (the web build goes without it, which
// would put the name of every class with virtual functions into the page's
// download). The class it was added as is the whole answer only when nothing
// derives from T, so T must be final, as every component class is.
template <typename T>
T* ComponentAs(Component* c) {
  static_assert(std::is_base_of_v<Component, T> && std::is_final_v<T>);
  return c && c->class_ == &kComponentClass<std::remove_cv_t<T>> ? static_cast<T*>(c) : nullptr;
}
template <typename T>
const T* ComponentAs(const Component* c) {
  static_assert(std::is_base_of_v<Component, T> && std::is_final_v<T>);
  return c && c->class_ == &kComponentClass<std::remove_cv_t<T>> ? static_cast<const T*>(c) : nullptr;
}

class SceneObject {
 public:
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  const std::string& Name() const { return name_; }
  // Unique in the process, never reused: lets code that held an object's
  // address between frames tell it from a new object made at the same address.
  uint64_t InstanceId() const { return instanceId_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Scene& GetScene() const { return scene_; }
  Runtime& GetRuntime() const;

  // ---- hierarchy ---------------------------------------------------------
  SceneObject* Parent() const { return parent_; }
  const std::vector<SceneObject*>& Children() const { return children_; }
  // Moves this object under `parent` (nullptr: the scene root). With
  // keepWorldPose the world position, rotation and scale stay as they were.
  // Refuses (and logs) a parent that is this object or one of its children.
  bool SetParent(SceneObject* parent, bool keepWorldPose = true);
  // The first child (depth first) with that name.
  SceneObject* FindChild(std::string_view name) const;

  // ---- transform ---------------------------------------------------------
  const glm::vec3& LocalPosition() const { return localPosition_; }
  const glm::quat& LocalRotation() const { return localRotation_; }
  const glm::vec3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p) { localPosition_ = p; }
  void SetLocalRotation(const glm::quat& r) { localRotation_ = glm::normalize(r); }
  void SetLocalScale(const glm::vec3& s) { localScale_ = s; }

  glm::vec3 Position() const;
  glm::quat Rotation() const;
  // The world scale, exact unless a rotated parent has unequal scale.
  glm::vec3 LossyScale() const;
  void SetPosition(const glm::vec3& world);
  void SetRotation(const glm::quat& world);

  glm::mat4 LocalMatrix() const;
  glm::mat4 LocalToWorld() const;
  glm::mat4 WorldToLocal() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;

  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
  // Turns the object so its +z faces along `forward`, +y toward `up`.
  void LookAlong(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});

  // ---- active flag -------------------------------------------------------
  bool ActiveSelf() const { return active_; }
  // Kept from one ask to the next until this object or one above it is
  // switched or moved to another parent.
  bool ActiveInHierarchy() const { return activeKnown_ ? activeInHierarchy_ : WorkOutActiveInHierarchy(); }
  void SetActive(bool active);

  // ---- components --------------------------------------------------------
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    // Name lookup finds Component's own empty hook unless T, or a class
    // between it and Component, declares one: the passes skip the rest.
    c->updates_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    c->lateUpdates_ = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    c->class_ = &kComponentClass<T>;
    Attach(std::move(c));
    return ref;
  }
  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // ---- sequences and delayed calls ----------------------------------------
  // Runs the sequence's first steps now; see sequence.h.
  SequenceId StartSequence(Sequence sequence);
  void StopSequence(SequenceId id);
  void StopAllSequences();
  void Invoke(std::string name, double seconds, std::function<void()> call);
  void CancelInvoke(std::string_view name);
  bool IsInvoking(std::string_view name) const;

  // ---- life ----------------------------------------------------------------
  // Marks this object and its children; they go at the end of the frame.
  void Destroy();
  bool Destroyed() const { return destroyed_; }

 private:
  friend class Scene;
  SceneObject(Scene& scene, std::string name);
  void Attach(std::unique_ptr<Component> c);
  void DetachFromParent();
  bool WorkOutActiveInHierarchy() const;
  // Forgets the cached state here and below. A known state implies known
  // states all the way up, so the walk stops where nothing is known.
  void ForgetActiveInHierarchy();

  Scene& scene_;
  uint64_t instanceId_;
  std::string name_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  glm::vec3 localPosition_{0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1};
  bool active_ = true;
  mutable bool activeKnown_ = false;
  mutable bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace zorvane
