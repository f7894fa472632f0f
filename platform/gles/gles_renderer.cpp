// The OpenGL ES 3 renderer: the scene lit into a multisampled target at the
// rendering size, bloom, a scaled composite into the window, then the UI at
// the window's own resolution so text stays sharp at any rendering size.
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/core/camera.h"
#include "platform/core/log.h"
#include "platform/core/quoted.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "platform/gles/bloom.h"
#include "platform/gles/draw_list.h"
#include "platform/gles/font_atlas.h"
#include "platform/gles/gl_program.h"
#include "platform/gles/gpu_targets.h"
#include "platform/gles/obj_model.h"
#include "platform/gles/shaders.h"
#include "platform/render/renderer.h"

namespace zorvane {

namespace {

// The models the game always draws; a renderer without them has nothing to show.
constexpr const char* REQUIRED_MESHES[] = {"board", "tetrahedron"};
constexpr const char* FONT_FILE = "fonts/DejaVuSans.ttf";
constexpr const char* ICON_FONT_FILE = "fonts/MaterialIcons-Regular.ttf";
constexpr const char* MODELS_FOLDER = "models";

// How the bloom intensity scales the glow. A resting intensity of 0.3 gives
// the bright pieces a soft halo; a flash of 25 floods the board with light.
constexpr float BLOOM_GAIN = 1.6f;

// The light rig, in the camera's frame (x right, y up on screen, z into the
// screen): the key light comes from the viewer's side, low from the lower
// left, so the three upper faces of a piece catch it at clearly different
// angles, while a face turned to the camera comes out at its own colour.
const glm::vec3 KEY_FROM_CAMERA = glm::normalize(glm::vec3(-0.5f, -0.67f, -0.55f));
const glm::vec3 KEY_LIGHT{0.9f, 0.88f, 0.85f};
const glm::vec3 SKY_LIGHT{0.505f, 0.515f, 0.54f};
const glm::vec3 GROUND_LIGHT{0.16f, 0.15f, 0.17f};

// How a mesh's surface takes the light.
struct Surface {
  float specular, shininess, rim;
  bool shadeLow;  // darker toward its underside, as a piece's flanks meet the tray
  float lowShade;
};
Surface SurfaceOf(const std::string& mesh) {
  if (mesh == "board") return {0.06f, 12.0f, 0.0f, true, 0.78f};  // matte, its floor deeper than its rim
  return {0.22f, 36.0f, 0.4f, true, 0.72f};                          // the pieces: glossy plastic
}

struct GpuMesh {
  GLuint vao = 0, vbo = 0;
  GLsizei vertices = 0;
  float halfHeight = 0;  // the model's extent along its own y, either side of 0
};

struct UiVertex {
  float x, y, cellX, cellY, r, g, b, a, kind;
};

class GlesRenderer final : public Renderer {
 public:
  ~GlesRenderer() override;
  bool Init(const RenderSettings& s, std::string* error);
  using Renderer::Render;
  void Render(const FramePicture& picture) override;
  Image ReadFrame() override;

 private:
  bool LoadMesh(const std::string& name, std::string* error);
  const GpuMesh* Mesh(const std::string& name);
  bool EnsureSceneTargets(int width, int height);
  // Whether the picture is its background colour alone, all over.
  static bool ShowsOnlyItsBackground(const FramePicture& picture);
  // The world into the scene's target, its glow, and both into the window.
  void DrawScene(const FramePicture& picture);
  void DrawWorld(const FramePicture& picture);
  void DrawMeshes(const std::vector<MeshDraw>& draws, const glm::mat4& view);
  void DrawSprites(const std::vector<SpriteDraw>& draws, const glm::mat4& viewProjection);
  void DrawUi(const std::vector<UiDraw>& draws, int width, int height);
  void UploadAtlas(FontAtlas& font, GLuint* texture, int* height);

  GlProgram mesh_, sprite_, ui_, composite_;
  Bloom bloom_;
  std::map<std::string, GpuMesh> meshes_;
  std::set<std::string> missing_;  // meshes that failed to load, reported once
  FontAtlas font_;
  GLuint atlas_ = 0;
  int atlasHeight_ = 0;
  // Icons are baked only as the UI first shows them, so their atlas stays small.
  FontAtlas icons_;
  bool hasIcons_ = false;
  GLuint iconAtlas_ = 0;
  int iconAtlasHeight_ = 0;
  GLuint quadVao_ = 0, quadVbo_ = 0, uiVao_ = 0, uiVbo_ = 0, emptyVao_ = 0;
  std::vector<UiVertex> uiVertices_;
  std::vector<UiQuad> quads_;
  UiExpandScratch expand_;
  MultisampleTarget multisample_;
  TextureTarget scene_;
  int samples_ = 0;       // in use: 0 for none
  int askedSamples_ = -1;  // settings.antialiasing when samples_ was chosen
  GLint maxSamples_ = 0;
  // Where and how big the last frame was, for ReadFrame.
  GLint target_ = 0;
  int frameWidth_ = 0, frameHeight_ = 0;
  bool warnedSize_ = false;
};

GlesRenderer::~GlesRenderer() {
  for (auto& [name, m] : meshes_) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteVertexArrays(1, &m.vao);
  }
  const GLuint buffers[] = {quadVbo_, uiVbo_};
  glDeleteBuffers(2, buffers);
  const GLuint arrays[] = {quadVao_, uiVao_, emptyVao_};
  glDeleteVertexArrays(3, arrays);
  if (atlas_) glDeleteTextures(1, &atlas_);
  if (iconAtlas_) glDeleteTextures(1, &iconAtlas_);
}

bool GlesRenderer::Init(const RenderSettings& s, std::string* error) {
  settings = s;
  GLint major = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  while (glGetError() != GL_NO_ERROR) {
  }
  if (major < 3) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    *error = std::string("needs OpenGL ES 3.0 or WebGL2, the context is ") + (version ? version : "not current");
    return false;
  }
  if (!mesh_.Build("mesh", MESH_VERTEX_SHADER, MESH_FRAGMENT_SHADER, error) ||
      !sprite_.Build("sprite", SPRITE_VERTEX_SHADER, SPRITE_FRAGMENT_SHADER, error) ||
      !ui_.Build("ui", UI_VERTEX_SHADER, UI_FRAGMENT_SHADER, error) ||
      !composite_.Build("composite", FULLSCREEN_VERTEX_SHADER, COMPOSITE_FRAGMENT_SHADER, error) ||
      !bloom_.Init(error))
    return false;
  for (const char* name : REQUIRED_MESHES)
    if (!LoadMesh(name, error)) return false;
  if (!font_.Load(settings.assetsFolder / FONT_FILE, error)) return false;
  std::string iconError;
  hasIcons_ = icons_.Load(settings.assetsFolder / ICON_FONT_FILE, &iconError);
  if (!hasIcons_) LogWarn("render: icons are not drawn: ", iconError);

  // The sprite quad: two triangles over -0.5 .. 0.5.
  const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  glGenVertexArrays(1, &quadVao_);
  glGenBuffers(1, &quadVbo_);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);

  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiVbo_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, cellX)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, r)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, kind)));
  glBindVertexArray(0);
  glGenVertexArrays(1, &emptyVao_);

  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
  return true;
}

bool GlesRenderer::LoadMesh(const std::string& name, std::string* error) {
  // Mesh names come from the scene; keep them inside the models folder.
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos) {
    *error = "mesh name " + Quoted(name) + " is not a model file name";
    return false;
  }
  ObjModel model;
  if (!LoadObj(settings.assetsFolder / MODELS_FOLDER / (name + ".obj"), &model, error)) return false;
  const std::vector<MeshVertex> vertices = FlatShaded(model);
  GpuMesh m;
  for (const glm::vec3& p : model.positions) m.halfHeight = std::max(m.halfHeight, std::abs(p.y));
  m.vertices = static_cast<GLsizei>(vertices.size());
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
               GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glBindVertexArray(0);
  meshes_[name] = m;
  return true;
}

const GpuMesh* GlesRenderer::Mesh(const std::string& name) {
  if (auto it = meshes_.find(name); it != meshes_.end()) return &it->second;
  if (missing_.count(name)) return nullptr;
  std::string error;
  if (LoadMesh(name, &error)) return &meshes_[name];
  LogError("render: mesh ", Quoted(name), " is not drawn: ", error);
  missing_.insert(name);
  return nullptr;
}

bool GlesRenderer::EnsureSceneTargets(int width, int height) {
  if (settings.antialiasing != askedSamples_) {
    askedSamples_ = settings.antialiasing;
    samples_ = std::clamp(settings.antialiasing, 0, std::max(maxSamples_, 0));
    if (samples_ == 1) samples_ = 0;
    if (samples_ == 0) multisample_.Release();
  }
  if (!scene_.Ensure(width, height, samples_ == 0)) return false;
  if (samples_ > 0 && !multisample_.Ensure(width, height, samples_)) {
    // Some drivers refuse the sample count at a size; draw without.
    LogWarn("render: no ", samples_, "x multisampling at ", width, "x", height, "; drawing without");
    samples_ = 0;
    multisample_.Release();
    return scene_.Ensure(width, height, true);
  }
  return true;
}

void GlesRenderer::Render(const FramePicture& picture) {
  const int renderWidth = picture.renderWidth, renderHeight = picture.renderHeight;
  const int windowWidth = picture.screenWidth, windowHeight = picture.screenHeight;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target_);
  if (renderWidth <= 0 || renderHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) {
    if (!warnedSize_)
      LogWarn("render: nothing drawn at ", renderWidth, "x", renderHeight, " into a ", windowWidth, "x", windowHeight,
              " window");
    warnedSize_ = true;
    frameWidth_ = frameHeight_ = 0;
    return;
  }
  warnedSize_ = false;
  const Color background = picture.background;
  if (ShowsOnlyItsBackground(picture)) {
    // The scene's texture would hold the background alone, and scaled into
    // the window it gives the background again: the window is cleared to
    // it. So the first frames of a scene that opens on its background (the
    // intro) wait for none of the driver's work the targets, the bloom and
    // the composite would take on their first use.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target_));
    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(background.r, background.g, background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
  } else {
    if (!EnsureSceneTargets(renderWidth, renderHeight)) {
      LogError("render: cannot make a ", renderWidth, "x", renderHeight, " target");
      frameWidth_ = frameHeight_ = 0;
      return;
    }
    DrawScene(picture);
  }

  DrawUi(picture.ui, windowWidth, windowHeight);
  glBindVertexArray(0);
  frameWidth_ = windowWidth;
  frameHeight_ = windowHeight;
}

bool GlesRenderer::ShowsOnlyItsBackground(const FramePicture& picture) {
  if (picture.hasCamera && !picture.world.Empty()) return false;
  // A bright enough background glows, and the glow is not flat at the edges.
  const bool glows = picture.postProcessing && picture.bloom > 0;
  return !glows || Bloom::Glowless(glm::vec3(picture.background.r, picture.background.g, picture.background.b));
}

void GlesRenderer::DrawScene(const FramePicture& picture) {
  const int renderWidth = picture.renderWidth, renderHeight = picture.renderHeight;
  const int windowWidth = picture.screenWidth, windowHeight = picture.screenHeight;
  // The scene, at the rendering size.
  glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 0 ? multisample_.Framebuffer() : scene_.Framebuffer());
  glViewport(0, 0, renderWidth, renderHeight);
  const Color background = picture.background;
  glClearColor(background.r, background.g, background.b, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (picture.hasCamera) DrawWorld(picture);
  if (samples_ > 0) multisample_.ResolveInto(scene_);

  // Post-processing, then scaled into the window.
  GLuint glow = 0;
  if (picture.postProcessing && picture.bloom > 0) glow = bloom_.Apply(scene_.Texture(), renderWidth, renderHeight);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target_));
  glViewport(0, 0, windowWidth, windowHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  composite_.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene_.Texture());
  glUniform1i(composite_.Uniform("uScene"), 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, glow);
  glUniform1i(composite_.Uniform("uBloom"), 1);
  // The chain sums its levels; divide so the glow's strength is the intensity's.
  const float strength = glow ? picture.bloom * BLOOM_GAIN / static_cast<float>(bloom_.Levels()) : 0.0f;
  glUniform1f(composite_.Uniform("uBloomStrength"), strength);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glActiveTexture(GL_TEXTURE0);
}

void GlesRenderer::DrawWorld(const FramePicture& picture) {
  const WorldDrawList& list = picture.world;
  const glm::mat4& view = picture.view;
  const glm::mat4 viewProjection = picture.projection * view;

  mesh_.Use();
  glUniformMatrix4fv(mesh_.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
  const glm::vec3 toLight = glm::normalize(picture.cameraRotation * KEY_FROM_CAMERA);
  const glm::vec3 toViewer = -glm::normalize(picture.cameraForward);
  glUniform3fv(mesh_.Uniform("uToLight"), 1, &toLight[0]);
  glUniform3fv(mesh_.Uniform("uToViewer"), 1, &toViewer[0]);
  glUniform3fv(mesh_.Uniform("uKeyLight"), 1, &KEY_LIGHT[0]);
  glUniform3fv(mesh_.Uniform("uSkyLight"), 1, &SKY_LIGHT[0]);
  glUniform3fv(mesh_.Uniform("uGroundLight"), 1, &GROUND_LIGHT[0]);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  DrawMeshes(list.opaque, view);

  // What lets the scene show through: no depth writes, blended in order.
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawMeshes(list.transparent, view);
  glDisable(GL_CULL_FACE);
  DrawSprites(list.sprites, viewProjection);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
}

void GlesRenderer::DrawMeshes(const std::vector<MeshDraw>& draws, const glm::mat4& view) {
  if (draws.empty()) return;
  mesh_.Use();
  const GLint model = mesh_.Uniform("uModel");
  const GLint normalMatrix = mesh_.Uniform("uNormalMatrix");
  const GLint color = mesh_.Uniform("uColor");
  const GLint specular = mesh_.Uniform("uSpecular");
  const GLint shininess = mesh_.Uniform("uShininess");
  const GLint rim = mesh_.Uniform("uRim");
  const GLint heightScale = mesh_.Uniform("uHeightScale");
  const GLint lowShade = mesh_.Uniform("uLowShade");
  for (const MeshDraw& d : draws) {
    const GpuMesh* m = Mesh(*d.mesh);
    if (!m || m->vertices == 0) continue;
    const glm::mat3 linear(d.model);
    const float det = glm::determinant(linear);
    if (!(std::abs(det) > 0)) continue;  // scaled flat: nothing to see
    // Which winding faces the camera flips with every mirror on the way to
    // the screen: the view's own (it looks down its +z) and any in the model.
    glFrontFace(glm::determinant(glm::mat3(view) * linear) > 0 ? GL_CCW : GL_CW);
    const glm::mat3 normals = glm::transpose(glm::inverse(linear));
    const Surface s = SurfaceOf(*d.mesh);
    glUniformMatrix4fv(model, 1, GL_FALSE, &d.model[0][0]);
    glUniformMatrix3fv(normalMatrix, 1, GL_FALSE, &normals[0][0]);
    glUniform4fv(color, 1, &d.color[0]);
    glUniform1f(specular, s.specular);
    glUniform1f(shininess, s.shininess);
    glUniform1f(rim, s.rim);
    glUniform1f(heightScale, s.shadeLow ? m->halfHeight * glm::length(glm::vec3(d.model[1])) : 0.0f);
    glUniform1f(lowShade, s.lowShade);
    glBindVertexArray(m->vao);
    glDrawArrays(GL_TRIANGLES, 0, m->vertices);
  }
  glBindVertexArray(0);
}

void GlesRenderer::DrawSprites(const std::vector<SpriteDraw>& draws, const glm::mat4& viewProjection) {
  if (draws.empty()) return;
  sprite_.Use();
  const GLint mvp = sprite_.Uniform("uModelViewProjection");
  const GLint size = sprite_.Uniform("uSize");
  const GLint color = sprite_.Uniform("uColor");
  const GLint shape = sprite_.Uniform("uShape");
  glBindVertexArray(quadVao_);
  for (const SpriteDraw& d : draws) {
    bool known = true;
    ShapeOfSprite(*d.sprite, &known);
    if (!known && missing_.insert("sprite:" + *d.sprite).second)
      LogWarn("render: sprite ", Quoted(*d.sprite), " has no shape of its own; drawn as a plain rectangle");
    const glm::mat4 m = viewProjection * d.model;
    glUniformMatrix4fv(mvp, 1, GL_FALSE, &m[0][0]);
    glUniform2f(size, d.size.x, d.size.y);
    glUniform4fv(color, 1, &d.color[0]);
    glUniform1i(shape, static_cast<int>(d.shape));
    glDrawArrays(GL_TRIANGLES, 0, 6);
  }
  glBindVertexArray(0);
}

void GlesRenderer::UploadAtlas(FontAtlas& font, GLuint* texture, int* height) {
  if (!font.dirty && *texture) return;
  if (!*texture) glGenTextures(1, texture);
  glBindTexture(GL_TEXTURE_2D, *texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.Width(), font.Height(), 0, GL_RED, GL_UNSIGNED_BYTE, font.Pixels().data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  *height = font.Height();
  font.dirty = false;
}

void GlesRenderer::DrawUi(const std::vector<UiDraw>& draws, int width, int height) {
  quads_.clear();
  ExpandUi(draws, UiFonts{&font_, hasIcons_ ? &icons_ : nullptr}, &quads_, &expand_);
  const std::vector<UiQuad>& quads = quads_;
  if (quads.empty()) return;
  UploadAtlas(font_, &atlas_, &atlasHeight_);
  // An icon atlas is made even before any icon shows, so its sampler always has a texture.
  UploadAtlas(icons_, &iconAtlas_, &iconAtlasHeight_);
  uiVertices_.clear();
  uiVertices_.reserve(quads.size() * 6);
  for (const UiQuad& q : quads) {
    const auto kind = static_cast<float>(q.kind);
    for (int corner : {0, 1, 2, 0, 2, 3})
      uiVertices_.push_back({q.corner[corner].x, q.corner[corner].y, q.cell[corner].x, q.cell[corner].y, q.color.r,
                             q.color.g, q.color.b, q.color.a, kind});
  }
  // Canvas units to clip space: the canvas spans the window, (0, 0) at its lower left.
  const glm::vec2 canvas = UiEventSystem::CanvasSize(width, height);
  glm::mat4 projection(1);
  projection[0][0] = 2.0f / canvas.x;
  projection[1][1] = 2.0f / canvas.y;
  projection[3] = glm::vec4(-1, -1, 0, 1);

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  ui_.Use();
  glUniformMatrix4fv(ui_.Uniform("uProjection"), 1, GL_FALSE, &projection[0][0]);
  glUniform2f(ui_.Uniform("uAtlasSize"), static_cast<float>(font_.Width()), static_cast<float>(atlasHeight_));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glUniform1i(ui_.Uniform("uAtlas"), 0);
  glUniform2f(ui_.Uniform("uIconAtlasSize"), static_cast<float>(icons_.Width()),
              static_cast<float>(std::max(iconAtlasHeight_, 1)));
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, iconAtlas_);
  glUniform1i(ui_.Uniform("uIconAtlas"), 1);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices_.size() * sizeof(UiVertex)), uiVertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(uiVertices_.size()));
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

Image GlesRenderer::ReadFrame() {
  Image image;
  if (frameWidth_ <= 0 || frameHeight_ <= 0) return image;
  image.width = frameWidth_;
  image.height = frameHeight_;
  const size_t row = static_cast<size_t>(frameWidth_) * 4;
  std::vector<uint8_t> bottomUp(row * static_cast<size_t>(frameHeight_));
  GLint previous = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(target_));
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, frameWidth_, frameHeight_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
  image.rgba.resize(bottomUp.size());
  for (int y = 0; y < frameHeight_; ++y)
    std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(frameHeight_ - 1 - y)), row,
                image.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)));
  // The window shows the frame opaque, whatever alpha its buffer keeps.
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

}  // namespace

void Renderer::Render(const Scene& scene, const Camera* camera, int renderWidth, int renderHeight, int windowWidth,
                      int windowHeight) {
  CollectPicture(scene, camera, Defaults(), renderWidth, renderHeight, windowWidth, windowHeight, &scratch_);
  Render(scratch_);
}

std::unique_ptr<Renderer> MakeGlesRenderer(const RenderSettings& settings) {
  auto renderer = std::make_unique<GlesRenderer>();
  std::string error;
  if (!renderer->Init(settings, &error)) {
    LogError("render: cannot start the renderer: ", error);
    return nullptr;
  }
  return renderer;
}

}  // namespace zorvane
