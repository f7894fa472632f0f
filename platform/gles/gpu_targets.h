// Off-screen colour targets: the scene's (multisampled, with depth) and the
// bloom chain's, reallocated only when their size changes.
#pragma once

#include <GLES3/gl3.h>

namespace zorvane {

// A texture with a framebuffer drawing into it.
class TextureTarget {
 public:
  TextureTarget() = default;
  ~TextureTarget() { Release(); }
  TextureTarget(const TextureTarget&) = delete;
  TextureTarget& operator=(const TextureTarget&) = delete;
  TextureTarget(TextureTarget&& other) noexcept { *this = static_cast<TextureTarget&&>(other); }
  TextureTarget& operator=(TextureTarget&& other) noexcept;

  // RGBA8, linear filtering, clamped at the edges; `withDepth` adds a depth
  // buffer. False when the driver cannot make the framebuffer complete.
  bool Ensure(int width, int height, bool withDepth);
  void Release();

  GLuint Framebuffer() const { return framebuffer_; }
  GLuint Texture() const { return texture_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  GLuint framebuffer_ = 0, texture_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  bool hasDepth_ = false;
};

// Colour and depth renderbuffers with `samples` samples each, resolved into
// a TextureTarget.
class MultisampleTarget {
 public:
  MultisampleTarget() = default;
  ~MultisampleTarget() { Release(); }
  MultisampleTarget(const MultisampleTarget&) = delete;
  MultisampleTarget& operator=(const MultisampleTarget&) = delete;

  bool Ensure(int width, int height, int samples);
  void Release();
  GLuint Framebuffer() const { return framebuffer_; }
  // Copies the samples' average into `into`, which must be the same size.
  void ResolveInto(const TextureTarget& into) const;

 private:
  GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0, samples_ = 0;
};

}  // namespace zorvane
