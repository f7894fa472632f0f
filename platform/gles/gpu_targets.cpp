// Framebuffer set-up for the renderer's off-screen passes.
#include "platform/gles/gpu_targets.h"

#include <utility>

namespace zorvane {

// Creates, reuses and frees the GL framebuffers behind off-screen drawing. Each Ensure keeps a
// target whose settings still match; otherwise it releases the old objects, builds new ones and
// checks completeness. A multisampled target is drawn into first, then ResolveInto blits its
// colour into a texture target. Each object owns its GL names, with 0 meaning none, so a GL
// context must be current whenever live ones are released, destructors included.
TextureTarget& TextureTarget::operator=(TextureTarget&& other) noexcept {
  if (this != &other) {
    // Frees this target's own objects before their names are overwritten; the self-check above
    // keeps a self-move from deleting them.
    Release();
    framebuffer_ = std::exchange(other.framebuffer_, 0);
    texture_ = std::exchange(other.texture_, 0);
    depth_ = std::exchange(other.depth_, 0);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    hasDepth_ = std::exchange(other.hasDepth_, false);
  }
  return *this;
}

bool TextureTarget::Ensure(int width, int height, bool withDepth) {
  // The framebuffer test stops an empty target from matching a 0 by 0 request. This early return
  // binds nothing, whereas a successful rebuild leaves the new framebuffer bound.
  if (framebuffer_ && width == width_ && height == height_ && withDepth == hasDepth_) return true;
  Release();
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Only level 0 exists, and the default minifying filter expects mipmaps, so the texture would be
  // incomplete without this.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  if (withDepth) {
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  }
  width_ = width;
  height_ = height;
  hasDepth_ = withDepth;
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // Release also clears the size stored above, so the next call tries again.
  if (!complete) Release();
  return complete;
}

void TextureTarget::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = texture_ = depth_ = 0;
  width_ = height_ = 0;
  hasDepth_ = false;
}

bool MultisampleTarget::Ensure(int width, int height, int samples) {
  if (framebuffer_ && width == width_ && height == height_ && samples == samples_) return true;
  Release();
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  // Depth takes the same sample count as colour, since mixed counts make the framebuffer
  // incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  width_ = width;
  height_ = height;
  samples_ = samples;
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!complete) Release();
  return complete;
}

void MultisampleTarget::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = color_ = depth_ = 0;
  width_ = height_ = samples_ = 0;
}

void MultisampleTarget::ResolveInto(const TextureTarget& into) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, into.Framebuffer());
  // Only colour is copied; depth stays behind. A multisampled blit allows no scaling, hence the
  // equal sizes.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, into.Width(), into.Height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

}  // namespace zorvane
