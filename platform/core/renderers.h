// What the renderer draws: meshes with a material colour, and sprites.
//
// These components only hold the drawing state that game code sets; a back
// end's renderer reads them each frame. Headless runs keep the state and
// draw nothing.
#pragma once

#include <memory>
#include <optional>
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
  // A piece that changes colour changes its glyph.
  void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }

  Color color{1, 1, 1, 1};
  // Size in scene units, before the object's scale.
  glm::vec2 size{1, 1};
  int sortingOrder = 0;

 private:
  std::string sprite_;
};

// The camera's post-processing stage, which draws the bloom. It is switched
// on and off as a whole (the component's enabled flag); with it off the
// scene is drawn straight. Put it on the camera's object.
class PostProcessLayer final : public Component {};

struct BloomSettings {
  float intensity = 0.3f;  // 0: no glow
};

// The scene's post-processing volume: the effects of its profile, which the
// renderer reads every frame. A profile without bloom settings has no glow
// for game code to drive.
class PostProcessVolume final : public Component {
 public:
  std::optional<BloomSettings> bloom;
  // nullptr when the profile has no bloom settings.
  BloomSettings* GetBloom() { return bloom ? &*bloom : nullptr; }
  const BloomSettings* GetBloom() const { return bloom ? &*bloom : nullptr; }
};

}  // namespace zorvane
