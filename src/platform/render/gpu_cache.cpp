/*
 * Makes GPU copies of assets when they are first asked for and hands out the same copy afterwards.
 * A zero GL name in a map entry means "not made yet", so looking an id up and creating its entry
 * are one step. Pictures are also compared by version and sent again when it differs, while a mesh
 * is sent once. Making, using, dropping and destroying all issue GL calls, so the GL context must
 * be current for each, the constructor and destructor included.
 */
#include "platform/render/gpu_cache.h"

#include "platform/render/color_space.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace {
void Upload(const MeshData& data, GpuMesh& m) {
  using namespace VertexAttribute;
  // Vertex colours go to the GPU in linear light, as the lit shader wants them.
  std::vector<MeshVertex> vertices = data.vertices;
  // Works on a copy, so the asset keeps its colours as authored. Alpha is coverage, not light, and
  // stays as it is.
  for (MeshVertex& v : vertices) {
    const Vector3 linear = ColorSpace::ToLinear(v.color);
    v.color = Color(linear.x, linear.y, linear.z, v.color.a);
  }
  glGenVertexArrays(1, &m.vao);
  // Bound before the buffers because the vertex array records the index buffer and the attribute
  // layout set from here on.
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(MeshVertex)), vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &m.indices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
  // Two bytes for each 16-bit index, so 12 triangles with 36 indices take 72 bytes.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * 2), data.indices.data(), GL_STATIC_DRAW);
  m.indexCount = GLsizei(data.indices.size());
  auto attribute = [](GLuint location, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(location);
    // With a vertex buffer bound, the pointer argument is read as a byte offset into that buffer.
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offset));
  };
  attribute(POSITION, 3, offsetof(MeshVertex, position));
  attribute(NORMAL, 3, offsetof(MeshVertex, normal));
  attribute(UV, 2, offsetof(MeshVertex, uv));
  attribute(COLOR, 4, offsetof(MeshVertex, color));
  attribute(ACCENT, 1, offsetof(MeshVertex, accent));
  // The per-instance attributes point into the instance buffer of each batch.
  for (GLuint a : {INSTANCE_MODEL, INSTANCE_MODEL + 1, INSTANCE_MODEL + 2, INSTANCE_MODEL + 3, INSTANCE_COLOR, INSTANCE_ACCENT, INSTANCE_EFFECTS}) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  // Unbound so that a later index buffer binding does not end up in this mesh's vertex array.
  glBindVertexArray(0);
}

void Release(GpuMesh& m) {
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
  if (m.vertices) glDeleteBuffers(1, &m.vertices);
  if (m.indices) glDeleteBuffers(1, &m.indices);
  // Back to zero names, so a second release does nothing.
  m = {};
}

template <class Map, class Free>
void EraseDead(Map& map, Free free) {
  for (auto it = map.begin(); it != map.end();) {
    if (Object::Find(it->first)) {
      ++it;
      continue;
    }
    free(it->second);
    // Erasing gives the next entry; stepping the old iterator would be invalid.
    it = map.erase(it);
  }
}
}  // namespace

GpuCache::GpuCache() {
  for (int i = 0; i < PRIMITIVE_TYPE_COUNT; ++i) Upload(BuildPrimitive(PrimitiveType(i)), _primitives[std::size_t(i)]);
  const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
  glGenTextures(1, &_white);
  glBindTexture(GL_TEXTURE_2D, _white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
  // The default filter expects mipmaps, and with this single level the texture would count as
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GpuCache::~GpuCache() {
  for (GpuMesh& m : _primitives) Release(m);
  for (auto& [id, m] : _meshes) Release(m);
  for (auto& [id, t] : _textures) glDeleteTextures(1, &t.texture);
  for (auto& [id, t] : _targets) t.Release();
  if (_white) glDeleteTextures(1, &_white);
}

const GpuMesh& GpuCache::MeshOf(const Mesh& mesh) {
  // References into the map survive later insertions, so the result holds until DropDead erases
  // the entry.
  GpuMesh& m = _meshes[mesh.Id()];
  if (!m.vao) Upload(mesh.Data(), m);
  return m;
}

GLuint GpuCache::TextureOf(const Texture* texture) {
  if (!texture) return _white;
  // Asked before the pixel test, because a render texture's picture lives in its target on the
  // GPU.
  if (auto* rt = dynamic_cast<const RenderTexture*>(texture)) return TargetOf(*rt).color;
  if (texture->Pixels().empty()) return _white;
  GpuTexture& g = _textures[texture->Id()];
  if (!g.texture) {
    glGenTextures(1, &g.texture);
    glBindTexture(GL_TEXTURE_2D, g.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  }
  // Sending the picture again keeps the texture name but may change its size. It also leaves the
  // texture bound on the active unit, whereas an unchanged picture touches no binding.
  if (g.version != texture->Version()) {
    g.version = texture->Version();
    glBindTexture(GL_TEXTURE_2D, g.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->Pixels().data());
  }
  return g.texture;
}

RenderTarget& GpuCache::TargetOf(const RenderTexture& texture) {
  RenderTarget& t = _targets[texture.Id()];
  // The size is passed on at each request, so the target follows a render texture whose size has
  // changed.
  t.Resize(texture.Width(), texture.Height());
  return t;
}

void GpuCache::DropDead() {
  EraseDead(_meshes, Release);
  EraseDead(_textures, [](GpuTexture& t) { glDeleteTextures(1, &t.texture); });
  EraseDead(_targets, [](RenderTarget& t) { t.Release(); });
}
