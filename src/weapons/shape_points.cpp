/*
 * Collects the drawn parts of an object and turns each into world points: the vertices of a
 * content mesh, or eight box corners for a built-in shape.
 */
#include "weapons/shape_points.h"

#include "platform/render/renderer.h"
#include "platform/scene_object.h"

namespace {
// Half the size of a built-in shape along its own axes (every part of it lies within).
Vector3 HalfExtents(PrimitiveType mesh) {
  switch (mesh) {
    case PrimitiveType::Capsule:
    // Both shapes are 2 tall and 1 wide.
    case PrimitiveType::Cylinder: return {0.5f, 1, 0.5f};
    case PrimitiveType::Plane: return {5, 0, 5};
    case PrimitiveType::Quad: return {0.5f, 0.5f, 0};
    default: return Vector3(0.5f);
  }
}
}  // namespace

namespace ShapePoints {
std::vector<Vector3> Of(SceneObject& object) {
  std::vector<Renderer::Part> parts;
  for (const Renderer* r : object.GetComponentsInChildren<Renderer>()) r->CollectParts(parts);
  std::vector<Vector3> points;
  for (const Renderer::Part& part : parts) {
    if (part.mesh) {
      for (const MeshVertex& v : part.mesh->Data().vertices) points.emplace_back(part.localToWorld * Vector4(v.position, 1));
      continue;
    }
    const Vector3 h = HalfExtents(part.primitive);
    // The three bits of i pick the signs: i = 5 is binary 101 and gives +x, -y, +z.
    for (int i = 0; i < 8; ++i)
      points.emplace_back(part.localToWorld * Vector4(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z, 1));
  }
  return points;
}
}  // namespace ShapePoints
