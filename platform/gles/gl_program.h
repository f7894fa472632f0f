// Compiling and linking GLSL ES 3.00 programs, and looking up their uniforms.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace zorvane {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles both stages and links them; false with the driver's log in
  // `error`. `name` only labels the log.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string* error);
  GLuint Id() const { return id_; }
  void Use() const { glUseProgram(id_); }
  // -1 for a uniform the program does not have (or that the compiler
  // dropped), which GL's glUniform* calls quietly ignore.
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

}  // namespace zorvane
