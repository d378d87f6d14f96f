#pragma once
// The GPU copies of what the scene draws: the built-in shapes, content meshes, pictures and the
// pictures of render textures. Entries are made on first use and kept by the id of their asset;
// DropDead frees those whose asset is gone, so a level's meshes and pictures do not pile up on the
// GPU across level loads.
#include <array>
#include <cstdint>
#include <unordered_map>

#include "platform/object.h"
#include "platform/render/gl.h"
#include "platform/render/primitive_mesh.h"
#include "platform/render/render_target.h"

class Mesh;
class Texture;
class RenderTexture;

// Vertex attribute locations shared by the mesh buffers and the shaders that draw them.
namespace VertexAttribute {
inline constexpr GLuint POSITION = 0, NORMAL = 1, UV = 2, INSTANCE_MODEL = 3 /* to 6 */, INSTANCE_COLOR = 7, COLOR = 8;
inline constexpr GLuint INSTANCE_ACCENT = 9, ACCENT = 10, INSTANCE_EFFECTS = 11;
}

struct GpuMesh {
  GLuint vao = 0, vertices = 0, indices = 0;
  GLsizei indexCount = 0;
};

class GpuCache {
 public:
  GpuCache();
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  const GpuMesh& Primitive(PrimitiveType type) const { return _primitives[std::size_t(type)]; }
  const GpuMesh& MeshOf(const Mesh& mesh);
  // A plain white picture for null or empty textures.
  GLuint TextureOf(const Texture* texture);
  RenderTarget& TargetOf(const RenderTexture& texture);

  // Frees the entries whose asset no longer exists.
  void DropDead();
  // Entries held for assets (meshes, pictures, render textures).
  std::size_t EntryCount() const { return _meshes.size() + _textures.size() + _targets.size(); }

 private:
  struct GpuTexture {
    GLuint texture = 0;
    std::uint32_t version = 0;
  };
  std::array<GpuMesh, PRIMITIVE_TYPE_COUNT> _primitives;
  GLuint _white = 0;
  std::unordered_map<ObjectId, GpuMesh, ObjectIdHash> _meshes;
  std::unordered_map<ObjectId, GpuTexture, ObjectIdHash> _textures;
  std::unordered_map<ObjectId, RenderTarget, ObjectIdHash> _targets;
};
