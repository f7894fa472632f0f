// The authored assets a scene loads with it (palettes, rotation data,
// materials), kept alive on one scene object for as long as the scene.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/scene_object.h"

namespace zorvane {

class SceneAssets final : public Component {
 public:
  template <typename T, typename... Args>
  T& Add(Args&&... args) {
    auto p = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *p;
    held_.push_back(std::move(p));
    return ref;
  }
  template <typename T>
  std::shared_ptr<T> AddShared(std::shared_ptr<T> p) {
    held_.push_back(std::const_pointer_cast<std::remove_const_t<T>>(p));
    return p;
  }

 private:
  std::vector<std::shared_ptr<void>> held_;
};

}  // namespace zorvane
