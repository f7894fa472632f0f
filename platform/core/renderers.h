// What the renderer draws: meshes with a material colour, and sprites.
//
// These components only hold the drawing state that game code sets; a back
// end's renderer reads them each frame. Headless runs keep the state and
// draw nothing.
#pragma once

#include <memory>
#include <string>

#include "platform/core/color.h"
#include "platform/core/scene_object.h"

namespace zorvane {

struct Material {
  std::string name;
  Color color{1, 1, 1, 1};
};

class MeshRenderer final : public Component {
 public:
  MeshRenderer(std::string mesh, std::shared_ptr<const Material> sharedMaterial)
      : mesh_(std::move(mesh)), shared_(std::move(sharedMaterial)) {}

  const std::string& Mesh() const { return mesh_; }
  // The material drawn: this object's own copy once MakeMaterialCopy has
  // run, else the shared one.
  const Material& GetMaterial() const { return own_ ? *own_ : (shared_ ? *shared_ : kDefault); }
  // Gives this renderer a private copy of its shared material, so changing
  // its colour changes this object alone.
  Material& MakeMaterialCopy();
  bool HasOwnMaterial() const { return own_ != nullptr; }

  bool visible = true;

 private:
  static const Material kDefault;
  std::string mesh_;
  std::shared_ptr<const Material> shared_;
  std::unique_ptr<Material> own_;
};

class SpriteRenderer final : public Component {
 public:
  explicit SpriteRenderer(std::string sprite) : sprite_(std::move(sprite)) {}
  const std::string& Sprite() const { return sprite_; }

  Color color{1, 1, 1, 1};
  // Size in scene units, before the object's scale.
  glm::vec2 size{1, 1};
  int sortingOrder = 0;

 private:
  std::string sprite_;
};

}  // namespace zorvane
