#pragma once
// The built-in shapes, with the sizes content authors expect: a unit box, a sphere of diameter 1, a
// capsule and a cylinder of height 2 and diameter 1 along Y, a 10 x 10 plane facing up and a unit
// quad facing -Z.
#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/type_info.h"

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Quad };
RS_ENUM_NAMES(PrimitiveType, {"Box", PrimitiveType::Box}, {"Cube", PrimitiveType::Box}, {"Sphere", PrimitiveType::Sphere},
              {"Capsule", PrimitiveType::Capsule}, {"Cylinder", PrimitiveType::Cylinder}, {"Plane", PrimitiveType::Plane},
              {"Quad", PrimitiveType::Quad})
inline constexpr int PRIMITIVE_TYPE_COUNT = 6;

struct MeshVertex {
  Vector3 position;
  Vector3 normal;
  Vector2 uv;
  Color color{1, 1, 1, 1};  // multiplies the material's colour
  float accent = 0;         // 0 takes the material's colour, 1 its accent colour (a face and hands)
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;  // triangles, counter-clockwise seen from outside
};

MeshData BuildPrimitive(PrimitiveType type);
// The radius about the shape's origin that holds all of it.
float PrimitiveBoundingRadius(PrimitiveType type);
