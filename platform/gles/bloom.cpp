// The bloom chain's passes.
#include "platform/gles/bloom.h"

#include <algorithm>

#include "platform/gles/shaders.h"

namespace zorvane {

bool Bloom::Init(std::string* error) {
  if (!bright_.Build("bloom bright pass", FULLSCREEN_VERTEX_SHADER, BRIGHT_PASS_FRAGMENT_SHADER, error) ||
      !down_.Build("bloom downsample", FULLSCREEN_VERTEX_SHADER, DOWNSAMPLE_FRAGMENT_SHADER, error) ||
      !up_.Build("bloom upsample", FULLSCREEN_VERTEX_SHADER, UPSAMPLE_FRAGMENT_SHADER, error))
    return false;
  if (!vao_) glGenVertexArrays(1, &vao_);
  return true;
}

bool Bloom::EnsureLevels(int width, int height) {
  // Half size first, then halving while the smaller side keeps a few pixels:
  // the smallest level sets how far the glow reaches.
  std::array<std::pair<int, int>, MAX_LEVELS> sizes{};
  size_t count = 0;
  int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
  while (count < sizes.size()) {
    sizes[count++] = {w, h};
    if (std::min(w, h) < 8) break;
    w = std::max(w / 2, 1);
    h = std::max(h / 2, 1);
  }
  levels_.resize(count);
  for (size_t i = 0; i < count; ++i)
    if (!levels_[i].Ensure(sizes[i].first, sizes[i].second, false)) return false;
  return true;
}

void Bloom::Pass(const GlProgram& program, GLuint source, int sourceWidth, int sourceHeight, const TextureTarget& into) {
  glBindFramebuffer(GL_FRAMEBUFFER, into.Framebuffer());
  glViewport(0, 0, into.Width(), into.Height());
  program.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, source);
  glUniform1i(program.Uniform("uSource"), 0);
  glUniform2f(program.Uniform("uTexel"), 1.0f / static_cast<float>(sourceWidth), 1.0f / static_cast<float>(sourceHeight));
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

GLuint Bloom::Apply(GLuint scene, int width, int height) {
  if (!EnsureLevels(width, height)) {
    levels_.clear();
    return 0;
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindVertexArray(vao_);

  bright_.Use();
  glUniform1f(bright_.Uniform("uThreshold"), THRESHOLD);
  glUniform1f(bright_.Uniform("uKnee"), KNEE);
  Pass(bright_, scene, width, height, levels_[0]);
  for (size_t i = 1; i < levels_.size(); ++i)
    Pass(down_, levels_[i - 1].Texture(), levels_[i - 1].Width(), levels_[i - 1].Height(), levels_[i]);
  // Back up the chain, each level adding the blurred one below it. The top
  // level is replaced rather than added to: its own sharp bright pass would
  // only brighten the pieces themselves, while the glow belongs around them.
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  for (size_t i = levels_.size() - 1; i > 0; --i) {
    if (i == 1) glDisable(GL_BLEND);
    Pass(up_, levels_[i].Texture(), levels_[i].Width(), levels_[i].Height(), levels_[i - 1]);
  }
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  return levels_[0].Texture();
}

}  // namespace zorvane
