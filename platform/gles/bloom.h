// The bloom post-process: the bright parts of the frame, blurred wide by a
// chain of ever smaller targets and added back over the scene.
#pragma once

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gles/gl_program.h"
#include "platform/gles/gpu_targets.h"

namespace zorvane {

class Bloom {
 public:
  // What counts as bright: channels above THRESHOLD glow, easing in over KNEE.
  static constexpr float THRESHOLD = 0.62f;
  static constexpr float KNEE = 0.3f;
  static constexpr int MAX_LEVELS = 5;

  // Whether a picture of nothing but this colour has no glow at all: its
  // brightest channel is under where the bright pass's knee begins (with a
  // margin for the GPU's rounding), so the pass would give black.
  static bool Glowless(const glm::vec3& color) {
    return std::max(color.r, std::max(color.g, color.b)) < THRESHOLD - KNEE - 0.02f;
  }

  bool Init(std::string* error);
  // Blurs the bright part of `scene` (width x height); returns the texture
  // holding the glow at half that size, or 0 if the targets could not be
  // made. Leaves the framebuffer binding and viewport changed.
  GLuint Apply(GLuint scene, int width, int height);
  // How many levels the last Apply summed into the glow (all but the
  // sharpest); at least one.
  int Levels() const { return std::max(static_cast<int>(levels_.size()) - 1, 1); }

 private:
  bool EnsureLevels(int width, int height);
  void Pass(const GlProgram& program, GLuint source, int sourceWidth, int sourceHeight, const TextureTarget& into);

  GlProgram bright_, down_, up_;
  std::vector<TextureTarget> levels_;
  GLuint vao_ = 0;
};

}  // namespace zorvane
