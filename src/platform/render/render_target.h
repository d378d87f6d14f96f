#pragma once
// A colour picture with a depth buffer that a camera draws into: the screen of a run, or a render
// texture's picture. A multisampled target draws into its own samples (`fbo`) and Resolve()
// averages them into the picture (`color`) that is read, shown or sampled.
#include "platform/render/gl.h"
#include "platform/render/image.h"

struct RenderTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  GLuint resolveFbo = 0, samplesColor = 0;  // multisampled targets only
  int width = 0, height = 0;
  int samples = 1;

  bool Ready() const { return fbo != 0; }
  // Makes (or remakes at a new size or sample count) the target; a size of 0 leaves it empty.
  // More samples than the context supports are lowered to what it does.
  void Resize(int newWidth, int newHeight, int newSamples = 1);
  void Release();
  // After drawing: brings the picture up to date (nothing to do without samples).
  void Resolve() const;
  GLuint ReadFramebuffer() const { return resolveFbo ? resolveFbo : fbo; }
  Image Read() const;
};
