// Scene content and the scene manager.
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/quoted.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_object.h"

namespace zorvane {

Scene::Scene(Runtime& runtime, std::string name) : runtime_(runtime), name_(std::move(name)) {}

Scene::~Scene() {
  // Unloading: every object goes, in creation order, as if destroyed at once.
  for (auto& o : objects_) o->destroyed_ = true;
  for (auto& o : objects_) Tear(*o);
  components_.clear();
  updaters_.clear();
  lateUpdaters_.clear();
  uncreated_.clear();
  unstarted_.clear();
  objects_.clear();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  objects_.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name))));
  SceneObject& o = *objects_.back();
  if (parent) o.SetParent(parent, false);
  return o;
}

SceneObject* Scene::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (!o->destroyed_ && o->Name() == name) return o.get();
  return nullptr;
}

void Scene::ComponentAdded(Component& c) {
  components_.push_back(&c);
  if (c.updates_) updaters_.push_back(&c);
  if (c.lateUpdates_) lateUpdaters_.push_back(&c);
  uncreated_.push_back(&c);
  unstarted_.push_back(&c);
}

template <typename F>
void Scene::ForEachLive(const std::vector<Component*>& list, F&& f) {
  // Index loop: components added during the pass are appended; they have
  // not started, so they are skipped until the next frame.
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (!c->started_ || !c->enabled_) continue;
    SceneObject& o = c->Owner();
    if (o.destroyed_ || !o.ActiveInHierarchy()) continue;
    f(*c);
  }
}

void Scene::CreatePending() {
  // A component added by another's Created is created in the same loop.
  while (!uncreated_.empty()) {
    std::vector<Component*> batch;
    batch.swap(uncreated_);
    for (Component* c : batch) {
      if (c->Owner().destroyed_) continue;
      c->created_ = true;
      c->Created();
    }
  }
}

void Scene::StartPending() {
  // A component added by another's Start is created and starts in the same
  // loop. One on an inactive object waits until the object is active.
  // The three lists trade their buffers rather than making new ones.
  startWaiting_.clear();
  while (!unstarted_.empty()) {
    CreatePending();
    startBatch_.clear();
    startBatch_.swap(unstarted_);
    // By index: a Start may add components, which land in unstarted_.
    for (size_t i = 0; i < startBatch_.size(); ++i) {
      Component* c = startBatch_[i];
      SceneObject& o = c->Owner();
      if (o.destroyed_) continue;
      if (!o.ActiveInHierarchy() || !c->enabled_) {
        startWaiting_.push_back(c);
        continue;
      }
      c->started_ = true;
      c->Start();
    }
  }
  unstarted_.swap(startWaiting_);
  startBatch_.clear();
}

void Scene::UpdatePass() {
  ForEachLive(updaters_, [](Component& c) { c.Update(); });
}

void Scene::LatePass() {
  ForEachLive(lateUpdaters_, [](Component& c) { c.LateUpdate(); });
}

void Scene::Tear(SceneObject& o) {
  // A component never created has nothing to undo.
  for (auto& c : o.components_)
    if (c->created_) c->OnDestroy();
  runtime_.Sequences().StopAll(&o);
  runtime_.Delayed().CancelAll(&o);
}

void Scene::RemoveDestroyed() {
  if (!destroyPending_) return;
  destroyPending_ = false;
  std::vector<SceneObject*> doomed;
  for (auto& o : objects_)
    if (o->destroyed_) doomed.push_back(o.get());
  for (SceneObject* o : doomed) Tear(*o);
  auto gone = [](Component* c) { return c->Owner().destroyed_; };
  std::erase_if(components_, gone);
  std::erase_if(updaters_, gone);
  std::erase_if(lateUpdaters_, gone);
  std::erase_if(uncreated_, gone);
  std::erase_if(unstarted_, gone);
  for (SceneObject* o : doomed) {
    // A surviving parent forgets its destroyed child.
    if (o->parent_ && !o->parent_->destroyed_) o->DetachFromParent();
  }
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; });
}

// ---------------------------------------------------------------------------
// SceneManager

SceneManager::~SceneManager() { UnloadAll(); }

void SceneManager::Register(std::string name, SceneBuilder build) {
  if (IndexOf(name) >= 0) {
    LogError("scene '", name, "' is registered twice; keeping the first");
    return;
  }
  entries_.push_back({std::move(name), std::move(build)});
}

int SceneManager::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == name) return static_cast<int>(i);
  return -1;
}

const std::string& SceneManager::NameAt(int index) const {
  static const std::string none;
  return CheckIndex(index) ? entries_[static_cast<size_t>(index)].name : none;
}

bool SceneManager::CheckIndex(int index) const { return index >= 0 && index < SceneCount(); }

bool SceneManager::LoadScene(std::string_view name) {
  const int index = IndexOf(name);
  if (index < 0) {
    LogError("no scene named ", Quoted(name), " in the build's scene list; register it before loading it");
    return false;
  }
  return LoadScene(index);
}

bool SceneManager::LoadScene(int index) {
  if (!CheckIndex(index)) {
    LogError("no scene at position ", index, " of the build's scene list (it has ", SceneCount(), ")");
    return false;
  }
  pendingIndex_ = index;
  return true;
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(std::string_view name) {
  const int index = IndexOf(name);
  if (index < 0) {
    LogError("no scene named ", Quoted(name), " in the build's scene list; register it before loading it");
    return nullptr;
  }
  return LoadSceneAsync(index);
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(int index) {
  if (!CheckIndex(index)) {
    LogError("no scene at position ", index, " of the build's scene list (it has ", SceneCount(), ")");
    return nullptr;
  }
  auto load = std::make_shared<SceneLoad>();
  load->name_ = entries_[static_cast<size_t>(index)].name;
  loads_.push_back(load);
  loadIndices_.push_back(index);
  return load;
}

std::unique_ptr<Scene> SceneManager::Build(int index) {
  const Entry& e = entries_[static_cast<size_t>(index)];
  auto scene = std::make_unique<Scene>(runtime_, e.name);
  if (e.build) e.build(*scene);
  return scene;
}

void SceneManager::Activate(std::unique_ptr<Scene> scene) {
  // The old scene goes first, so its last acts (OnDestroy) happen before the
  // new scene's first ones (Created).
  active_.reset();
  OnSceneArriving.Raise();
  active_ = std::move(scene);
  active_->CreatePending();
  // A copy: a handler may load or unload, and the name must outlive the scene.
  const std::string name = active_->Name();
  OnSceneActivated.Raise(name);
}

void SceneManager::EndOfFrame() {
  if (active_) active_->RemoveDestroyed();
  // A plain load wins over loads in the background, as it replaces the scene now.
  if (pendingIndex_ >= 0) {
    const int index = std::exchange(pendingIndex_, -1);
    for (auto& l : loads_) l->cancelled_ = true;
    loads_.clear();
    loadIndices_.clear();
    Activate(Build(index));
    return;
  }
  for (size_t i = 0; i < loads_.size(); ++i) {
    SceneLoad& l = *loads_[i];
    if (!l.scene_) {
      l.scene_ = Build(loadIndices_[i]);
      // Loads finish in order: one load per frame keeps the switch predictable.
      return;
    }
    if (!l.allowSceneActivation) return;
    auto keep = loads_[i];
    loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
    loadIndices_.erase(loadIndices_.begin() + static_cast<std::ptrdiff_t>(i));
    Activate(std::move(keep->scene_));
    keep->done_ = true;
    return;
  }
}

void SceneManager::UnloadAll() {
  loads_.clear();
  loadIndices_.clear();
  pendingIndex_ = -1;
  active_.reset();
}

}  // namespace zorvane
