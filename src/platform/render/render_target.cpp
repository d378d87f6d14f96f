/*
 * Makes, frees and reads back the OpenGL objects of a picture that can be drawn into. Resize
 * builds them, with a second framebuffer around the picture when there are several samples; after
 * drawing, Resolve has to run before Read or the picture is out of date. These calls need a
 * current context and change the framebuffer binding, so callers bind their own again.
 */
#include "platform/render/render_target.h"

#include <algorithm>

void RenderTarget::Resize(int newWidth, int newHeight, int newSamples) {
  GLint maxSamples = 1;
  if (newSamples > 1) glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  newSamples = std::clamp(newSamples, 1, std::max(1, int(maxSamples)));
  // Asking again for what is already there costs nothing, so this can be called each frame.
  if (newWidth == width && newHeight == height && newSamples == samples && (fbo || newWidth <= 0)) return;
  Release();
  samples = newSamples;
  if (newWidth <= 0 || newHeight <= 0) return;
  width = newWidth;
  height = newHeight;
  glGenTextures(1, &color);
  glBindTexture(GL_TEXTURE_2D, color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter wants mipmaps; without this the texture, which has none, would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  if (samples > 1) {
    // Colour and depth need the same sample count, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glGenRenderbuffers(1, &samplesColor);
    glBindRenderbuffer(GL_RENDERBUFFER, samplesColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, samplesColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    glGenFramebuffers(1, &resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  } else {
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  }
}

void RenderTarget::Release() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (resolveFbo) glDeleteFramebuffers(1, &resolveFbo);
  if (color) glDeleteTextures(1, &color);
  if (depth) glDeleteRenderbuffers(1, &depth);
  if (samplesColor) glDeleteRenderbuffers(1, &samplesColor);
  // The reset zeroes the names, so a second Release deletes nothing; only the sample count is
  // carried over.
  const int keptSamples = samples;
  *this = {};
  samples = keptSamples;
}

void RenderTarget::Resolve() const {
  if (!resolveFbo) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
  // Source and destination rectangles match, as a multisample resolve blit requires.
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Image RenderTarget::Read() const {
  Image image;
  if (!fbo) return image;
  image.width = width;
  image.height = height;
  image.rgba.resize(std::size_t(width) * std::size_t(height) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, ReadFramebuffer());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Four bytes a pixel, starting with the bottom row, as OpenGL counts rows upward.
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  return image;
}
