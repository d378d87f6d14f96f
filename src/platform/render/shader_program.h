/*
 * Owns one GL program id, where zero means that there is none to use or delete.
 */
#pragma once
// A compiled and linked GLSL ES program.
#include <string>

#include "platform/render/gl.h"

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ShaderProgram(const char* vertexSource, const char* fragmentSource);
  ~ShaderProgram();
  // A copy would delete the same program a second time.
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  bool Ok() const { return _program != 0; }
  const std::string& Error() const { return _error; }
  GLuint Id() const { return _program; }
  // A name that is not an active uniform gives -1, which glUniform calls ignore.
  GLint Uniform(const char* name) const { return glGetUniformLocation(_program, name); }

 private:
  GLuint _program = 0;
  std::string _error;
};
