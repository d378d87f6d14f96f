#pragma once
// A colour picture with a depth buffer that a camera draws into: the screen of a run, or a render
// texture's picture.
#include "platform/render/gl.h"
#include "platform/render/image.h"

struct RenderTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;

  bool Ready() const { return fbo != 0; }
  // Makes (or remakes at a new size) the target; a size of 0 leaves it empty.
  void Resize(int newWidth, int newHeight);
  void Release();
  Image Read() const;
};
