/*
 * Turns the queued rectangles into triangles and draws them over a render target, with one draw
 * call for each run of neighbouring quads that share a texture pointer. The constructor records
 * the vertex layout once in a vertex array; Draw then refills the one buffer for each run and
 * leaves the queue empty on both of its paths. Construction, drawing and destruction call GL, so
 * they need its context to be current.
 */
#include "platform/render/screen_quads.h"

#include "platform/render/gpu_cache.h"
#include "platform/render/render_target.h"
#include "platform/render/shaders.h"

ScreenQuads::ScreenQuads() : _program(QUAD_VERTEX_SHADER, QUAD_FRAGMENT_SHADER) {
  if (!_program.Ok()) return;
  _screenSize = _program.Uniform("uScreenSize");
  _texture = _program.Uniform("uTexture");
  glGenVertexArrays(1, &_vao);
  glBindVertexArray(_vao);
  glGenBuffers(1, &_buffer);
  glBindBuffer(GL_ARRAY_BUFFER, _buffer);
  glEnableVertexAttribArray(0);
  // The attribute numbers 0, 1 and 2 match the layout locations in QUAD_VERTEX_SHADER. Each
  // pointer call captures the buffer bound at that moment, so _buffer has to be bound first.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
}

ScreenQuads::~ScreenQuads() {
  if (_vao) glDeleteVertexArrays(1, &_vao);
  if (_buffer) glDeleteBuffers(1, &_buffer);
}

int ScreenQuads::Draw(GpuCache& cache, const RenderTarget& screen) {
  if (_quads.empty() || !screen.Ready()) {
    _quads.clear();
    return 0;
  }
  int drawCalls = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, screen.fbo);
  glViewport(0, 0, screen.width, screen.height);
  glUseProgram(_program.Id());
  glUniform2f(_screenSize, float(screen.width), float(screen.height));
  glUniform1i(_texture, 0);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _buffer);
  std::size_t i = 0;
  while (i < _quads.size()) {
    // Quads with textures A, A, B, A make three draws; sorting them by texture would save one but
    // break the painting order.
    const Texture* texture = _quads[i].texture;
    _vertices.clear();
    for (; i < _quads.size() && _quads[i].texture == texture; ++i) {
      const Quad& q = _quads[i];
      // uv.xy belongs to the min corner and uv.zw to the max corner. The two triangles share the
      // diagonal a to c, so a quad adds six vertices.
      const Vertex a{q.min, {q.uv.x, q.uv.y}, q.color}, b{{q.max.x, q.min.y}, {q.uv.z, q.uv.y}, q.color};
      const Vertex c{q.max, {q.uv.z, q.uv.w}, q.color}, d{{q.min.x, q.max.y}, {q.uv.x, q.uv.w}, q.color};
      _vertices.insert(_vertices.end(), {a, b, c, a, c, d});
    }
    glBindTexture(GL_TEXTURE_2D, cache.TextureOf(texture));
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_vertices.size() * sizeof(Vertex)), _vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(_vertices.size()));
    ++drawCalls;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  _quads.clear();
  return drawCalls;
}
