#pragma once
// The last pass of a frame: the user interface's draw list over the scene, into the screen target.
// One vertex and index buffer upload, then one draw call per command, each with its texture and
// scissor rectangle. Rounded boxes and outlines are drawn by the fragment shader from the vertices'
// shape attributes, with edges smoothed over one screen pixel.
#include "platform/render/gl.h"
#include "platform/render/shader_program.h"
#include "platform/ui/draw_list.h"

class ScreenPass {
 public:
  // The GL texture of a picture (the renderer's cache).
  using TextureLookup = GLuint (*)(void* context, const Texture* texture);

  ScreenPass();
  ~ScreenPass();
  ScreenPass(const ScreenPass&) = delete;
  ScreenPass& operator=(const ScreenPass&) = delete;

  bool Ok() const { return _program.Ok(); }
  const std::string& Error() const { return _program.Error(); }

  // Draws into the framebuffer bound now, of the given size; `atlas` stands for commands without a
  // texture. Returns the draw calls made.
  int Draw(const DrawList& list, int width, int height, const Texture* atlas, TextureLookup lookup, void* context);

 private:
  ShaderProgram _program;
  GLint _screenSize = -1, _texture = -1;
  GLuint _vao = 0, _vertices = 0, _indices = 0;
  std::size_t _vertexCapacity = 0, _indexCapacity = 0;
};
