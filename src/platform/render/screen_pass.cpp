/*
 * Draws a list of 2D triangles with one shader program and one vertex layout. The constructor,
 * which needs a current GL context, builds the program and records the layout in a vertex array;
 * Draw then uploads the list and walks its commands in order. Draw sets the state it needs itself
 * and leaves depth testing and face culling off, so a later pass that wants them must enable them.
 */
#include "platform/render/screen_pass.h"

#include <cstddef>

namespace {
// Positions are pixels with y upwards, mapped to -1..1: on a screen 800 wide, x = 0 gives -1, 400
// gives 0 and 800 gives 1.
constexpr const char* VERTEX_SHADER = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vShape = aShape;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The shape holds half width, half height, corner radius and outline width; a half width of 0
// skips the shape and draws the plain picture. With half size 50x20 and radius 8, the local point
// (50, 0) gives q = (8, -12) and d = 0, so the edge is half covered. An outline width of 2 empties
// the middle, where d = -20. The lower limit on the pixel size avoids dividing by zero where d is
// flat.
constexpr const char* FRAGMENT_SHADER = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 color = texture(uTexture, vUv) * vColor;
  if (vShape.x > 0.0) {
    // Signed distance to a box with rounded corners; negative inside.
    vec2 q = abs(vLocal) - vShape.xy + vec2(vShape.z);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    float pixel = max(fwidth(d), 1e-4);
    float coverage = clamp(0.5 - d / pixel, 0.0, 1.0);
    if (vShape.w > 0.0) coverage *= clamp(0.5 + (d + vShape.w) / pixel, 0.0, 1.0);
    color.a *= coverage;
  }
  fragColor = color;
}
)";
}  // namespace

ScreenPass::ScreenPass() : _program(VERTEX_SHADER, FRAGMENT_SHADER) {
  // After a failed build the names stay 0, so Draw returns early and the destructor deletes
  // nothing.
  if (!_program.Ok()) return;
  _screenSize = _program.Uniform("uScreenSize");
  _texture = _program.Uniform("uTexture");
  glGenVertexArrays(1, &_vao);
  glBindVertexArray(_vao);
  glGenBuffers(1, &_vertices);
  glGenBuffers(1, &_indices);
  glBindBuffer(GL_ARRAY_BUFFER, _vertices);
  // The vertex array remembers this binding, so it must be bound first; the attribute pointers
  // below likewise capture the bound vertex buffer.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);
  auto attribute = [](GLuint index, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offset));
  };
  attribute(0, 2, offsetof(UiVertex, position));
  attribute(1, 2, offsetof(UiVertex, uv));
  attribute(2, 4, offsetof(UiVertex, color));
  attribute(3, 2, offsetof(UiVertex, local));
  attribute(4, 4, offsetof(UiVertex, shape));
  glBindVertexArray(0);
}

ScreenPass::~ScreenPass() {
  if (_vao) glDeleteVertexArrays(1, &_vao);
  if (_vertices) glDeleteBuffers(1, &_vertices);
  if (_indices) glDeleteBuffers(1, &_indices);
}

int ScreenPass::Draw(const DrawList& list, int width, int height, const Texture* atlas, TextureLookup lookup, void* context) {
  if (!Ok() || list.Empty()) return 0;
  glViewport(0, 0, width, height);
  glUseProgram(_program.Id());
  glUniform2f(_screenSize, float(width), float(height));
  glUniform1i(_texture, 0);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so an opaque target stays opaque: half-transparent over 1 gives 0.5
  // + 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(_vao);
  // The buffers grow to the largest frame and are then only rewritten.
  const std::size_t vertexBytes = list.Vertices().size() * sizeof(UiVertex);
  const std::size_t indexBytes = list.Indices().size() * sizeof(std::uint32_t);
  glBindBuffer(GL_ARRAY_BUFFER, _vertices);
  // Doubling leaves room to grow: a list of 10000 bytes allocates 20000, and later lists up to
  // that size only rewrite it.
  if (vertexBytes > _vertexCapacity) {
    _vertexCapacity = vertexBytes * 2;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_vertexCapacity), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertexBytes), list.Vertices().data());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);
  if (indexBytes > _indexCapacity) {
    _indexCapacity = indexBytes * 2;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(_indexCapacity), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(indexBytes), list.Indices().data());
  int calls = 0;
  for (const DrawCommand& command : list.Commands()) {
    if (command.indexCount == 0) continue;
    if (command.clip.Clips()) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(command.clip.x, command.clip.y, command.clip.width, command.clip.height);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, lookup(context, command.texture ? command.texture : atlas));
    // GL wants the start in bytes: first index 6 becomes offset 24.
    glDrawElements(GL_TRIANGLES, GLsizei(command.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(std::size_t(command.firstIndex) * sizeof(std::uint32_t)));
    ++calls;
  }
  // A scissor left on would also cut later clears and the blit in Present.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  return calls;
}
