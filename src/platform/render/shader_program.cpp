/*
 * Builds a GL program from two sources and owns it until destruction; a failed compile or link
 * leaves the id at zero and the driver's log in the error string.
 */
#include "platform/render/shader_program.h"

namespace {
GLuint Compile(GLenum kind, const char* source, std::string& error) {
  const GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

ShaderProgram::ShaderProgram(const char* vertexSource, const char* fragmentSource) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, _error);
  // The fragment stage is compiled only after the vertex stage succeeds, so the log of the first
  // failure is not overwritten.
  const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, _error) : 0;
  if (!fs) {
    if (vs) glDeleteShader(vs);
    return;
  }
  _program = glCreateProgram();
  glAttachShader(_program, vs);
  glAttachShader(_program, fs);
  glLinkProgram(_program);
  // Deleting an attached shader only flags it; GL frees it together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(_program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(_program, sizeof log, nullptr, log);
    _error = log;
    glDeleteProgram(_program);
    _program = 0;
  }
}

ShaderProgram::~ShaderProgram() {
  if (_program) glDeleteProgram(_program);
}
