// Scenes, the build's scene list, and loading scenes by name or position.
//
// A scene is made by its builder, a function that creates the scene's
// objects and components and sets their authored values. Loading replaces
// the active scene at the end of the frame, and the new scene's components
// are created then; an asynchronous load builds the new scene in the
// background (its components are not created, started or updated) and can
// hold back the switch until the game allows it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/sequence.h"

namespace zorvane {

class Component;
class Runtime;
class SceneObject;

class Scene {
 public:
  Scene(Runtime& runtime, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  Runtime& GetRuntime() const { return runtime_; }

  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // The first object with that name, in creation order.
  SceneObject* Find(std::string_view name) const;
  const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }

  // The frame loop's passes over the components that have per-frame work, in
  // the order they were added.
  // CreatePending runs Created for the components not yet created (see
  // Component); StartPending creates any such first, then starts.
  void CreatePending();
  void StartPending();
  void UpdatePass();
  void LatePass();
  // Removes the objects destroyed during the frame.
  void RemoveDestroyed();

 private:
  friend class SceneObject;
  void ComponentAdded(Component& c);
  void DestroyRequested() { destroyPending_ = true; }
  void Tear(SceneObject& o);
  template <typename F>
  static void ForEachLive(const std::vector<Component*>& list, F&& f);

  Runtime& runtime_;
  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> components_;
  // The subsets of components_ with an Update or a LateUpdate, in its order.
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  std::vector<Component*> uncreated_;
  std::vector<Component*> unstarted_;
  // StartPending's working lists, kept so a frame at rest allocates nothing.
  std::vector<Component*> startBatch_;
  std::vector<Component*> startWaiting_;
  bool destroyPending_ = false;
};

using SceneBuilder = std::function<void(Scene&)>;

// An asynchronous scene load; await it in a sequence, or poll IsDone.
class SceneLoad final : public AsyncOperation {
 public:
  // While false the loaded scene waits in the background; set it to true
  // and the scene replaces the active one at the end of that frame (or as
  // soon as it has loaded).
  bool allowSceneActivation = true;

  const std::string& SceneName() const { return name_; }
  // 0 when asked for, 0.9 when loaded and held back, 1 when active: a
  // loading bar stops just short of full while the scene waits to be shown.
  float Progress() const { return done_ ? 1.0f : (scene_ ? 0.9f : 0.0f); }
  bool IsDone() const override { return done_; }

 private:
  friend class SceneManager;
  std::string name_;
  std::unique_ptr<Scene> scene_;
  bool done_ = false;
  bool cancelled_ = false;
};

class SceneManager {
 public:
  explicit SceneManager(Runtime& runtime) : runtime_(runtime) {}
  ~SceneManager();

  // Adds a scene at the end of the build's scene list.
  void Register(std::string name, SceneBuilder build);
  int SceneCount() const { return static_cast<int>(entries_.size()); }
  // -1 when there is no such scene.
  int IndexOf(std::string_view name) const;
  const std::string& NameAt(int index) const;

  // Replace the active scene at the end of this frame. A name or position
  // that is not in the build's list logs an error and returns false.
  bool LoadScene(std::string_view name);
  bool LoadScene(int index);
  // nullptr for a scene that is not in the list.
  std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name);
  std::shared_ptr<SceneLoad> LoadSceneAsync(int index);

  Scene* ActiveScene() const { return active_.get(); }
  std::string ActiveSceneName() const { return active_ ? active_->Name() : std::string(); }

  // Raised with the scene's name each time a scene becomes the active one
  // (plain or background load, the first of a run and every reload), once
  // its components are created and before any of them starts.
  Event<std::string> OnSceneActivated;
  // Raised as a scene is about to become the active one: the scene before it
  // has gone (its last acts are over) and none of the new one's components
  // has been created yet.
  Event<> OnSceneArriving;

  // Called by the frame loop after the end-of-frame sequences: builds what
  // was asked for and switches scenes.
  void EndOfFrame();
  // Unloads the active scene and any held-back loads now (at shutdown).
  void UnloadAll();

 private:
  struct Entry {
    std::string name;
    SceneBuilder build;
  };
  std::unique_ptr<Scene> Build(int index);
  void Activate(std::unique_ptr<Scene> scene);
  bool CheckIndex(int index) const;

  Runtime& runtime_;
  std::vector<Entry> entries_;
  std::unique_ptr<Scene> active_;
  int pendingIndex_ = -1;
  std::vector<std::shared_ptr<SceneLoad>> loads_;
  std::vector<int> loadIndices_;
};

}  // namespace zorvane
