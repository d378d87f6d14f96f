#pragma once
// A shape made outside the code: triangles with normals and vertex colours, read from a ".mesh"
// file of the content folder by its file name (content/meshes/props/Tree.mesh is "Tree"). The
// vertex colours multiply the material's colour, so one mesh carries a trunk and its leaves and
// still draws in one call.
//
// The file is text, one record a line, '#' starts a comment:
//   v  x y z  nx ny nz  r g b [a [s]] a vertex: position, normal, colour (0..1), and how much
//                                     it takes the material's accent colour instead of its main
//                                     one (0..1, default 0)
//   f  i j k                          a triangle of vertex numbers counted from 0, clockwise seen
//                                     from outside (the world is left-handed)
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/asset.h"
#include "platform/render/primitive_mesh.h"

class Resources;

class Mesh : public Asset {
  RS_REFLECT(Mesh, Asset)

 public:
  Mesh() = default;
  explicit Mesh(MeshData data);

  const MeshData& Data() const { return _data; }
  // The radius about the mesh's origin that holds all of it.
  float BoundingRadius() const { return _radius; }
  int TriangleCount() const { return int(_data.indices.size() / 3); }

  // Reads a mesh file; on failure the error names the line and what is wrong with it.
  static bool Parse(std::string_view text, MeshData& out, std::string& error);

 private:
  MeshData _data;
  float _radius = 0;
};

// Mesh files in content (.mesh) as meshes by name.
void RegisterMeshFiles(Resources& resources);
