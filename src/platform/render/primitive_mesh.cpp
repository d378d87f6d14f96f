/*
 * Builds the vertices and triangles of the built-in shapes and gives their bounding radii. Flat
 * faces go through AddQuad; round bodies are a profile of rings that Revolve turns about Y, with
 * Disc closing the cylinder's ends. Triangles are ordered so that the cross product of their
 * edges, (b - a) x (c - a), points outward, which back-face culling relies on. The helpers append
 * to the mesh they are given, so one shape can be put together from several.
 */
#include "platform/render/primitive_mesh.h"

namespace {
// Adds the triangles a-b-c and a-c-d of a quad, turned so they face along `normal`.
void AddQuad(MeshData& m, const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, const MeshVertex& d) {
  // Indices are 16 bits wide, so a mesh can number no more than 65536 vertices.
  const auto base = std::uint16_t(m.vertices.size());
  m.vertices.insert(m.vertices.end(), {a, b, c, d});
  const bool facing = glm::dot(glm::cross(b.position - a.position, c.position - a.position), a.normal) >= 0;
  if (facing) m.indices.insert(m.indices.end(), {base, std::uint16_t(base + 1), std::uint16_t(base + 2), base, std::uint16_t(base + 2), std::uint16_t(base + 3)});
  else m.indices.insert(m.indices.end(), {base, std::uint16_t(base + 2), std::uint16_t(base + 1), base, std::uint16_t(base + 3), std::uint16_t(base + 2)});
}

MeshData Box() {
  // Each face has four vertices of its own, 24 in all, because a corner shared by three faces
  // would need three normals.
  MeshData m;
  const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a)
    for (float sign : {1.0f, -1.0f}) {
      const Vector3 n = axes[a] * sign;
      const Vector3 u = axes[(a + 1) % 3] * 0.5f;
      const Vector3 v = axes[(a + 2) % 3] * 0.5f;
      const Vector3 c = n * 0.5f;
      AddQuad(m, {c - u - v, n, {0, 0}}, {c + u - v, n, {1, 0}}, {c + u + v, n, {1, 1}}, {c - u + v, n, {0, 1}});
    }
  return m;
}

// A surface of revolution about Y from a profile of (radius, height, normal) rings.
struct Ring {
  float radius, y;
  Vector2 normal;  // (outward, up)
  float v;
};
void Revolve(MeshData& m, const std::vector<Ring>& rings, int segments) {
  const auto base = std::uint16_t(m.vertices.size());
  for (const Ring& r : rings)
    for (int s = 0; s <= segments; ++s) {
      // The last column repeats the first one's place with u = 1; sharing it would run the texture
      // backwards across the final strip.
      const float a = 2 * Math::PI * float(s) / float(segments);
      const Vector3 dir(std::cos(a), 0, std::sin(a));
      const Vector3 n = Math::Normalized(dir * r.normal.x + Vector3(0, r.normal.y, 0));
      m.vertices.push_back({dir * r.radius + Vector3(0, r.y, 0), n, {float(s) / float(segments), r.v}});
    }
  // With 24 segments a row is 25 vertices: vertex s of ring i is base + 25 * i + s, and the one
  // above it lies a row further.
  const int row = segments + 1;
  for (std::size_t i = 0; i + 1 < rings.size(); ++i)
    for (int s = 0; s < segments; ++s) {
      const auto a = std::uint16_t(base + i * row + s), b = std::uint16_t(a + 1);
      const auto c = std::uint16_t(a + row), d = std::uint16_t(c + 1);
      // Going up the profile and round the axis this way faces outward.
      m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
    }
}

// Rings run from low to high in both halves, the order Revolve needs to face outward: phi goes
// from -90 to 0 degrees for the bottom and from 0 to 90 for the top.
std::vector<Ring> HemisphereRings(float radius, float centreY, bool top, int steps, float v0, float v1) {
  std::vector<Ring> rings;
  for (int i = 0; i <= steps; ++i) {
    const float t = float(i) / float(steps);
    const float phi = top ? t * Math::PI / 2 : -Math::PI / 2 + t * Math::PI / 2;
    rings.push_back({radius * std::cos(phi), centreY + radius * std::sin(phi), {std::cos(phi), std::sin(phi)}, v0 + (v1 - v0) * t});
  }
  return rings;
}

MeshData Sphere() {
  MeshData m;
  std::vector<Ring> rings = HemisphereRings(0.5f, 0, false, 8, 0, 0.5f);
  std::vector<Ring> top = HemisphereRings(0.5f, 0, true, 8, 0.5f, 1);
  // Both halves hold the equator, so its second copy is skipped: 9 + 8 rings.
  rings.insert(rings.end(), top.begin() + 1, top.end());
  Revolve(m, rings, 24);
  return m;
}

MeshData Capsule() {
  MeshData m;
  std::vector<Ring> rings = HemisphereRings(0.5f, -0.5f, false, 6, 0, 0.25f);
  std::vector<Ring> top = HemisphereRings(0.5f, 0.5f, true, 6, 0.75f, 1);
  // Both equators stay, at y = -0.5 and 0.5: the strip between them is the capsule's straight
  // side, with v from 0.25 to 0.75.
  rings.insert(rings.end(), top.begin(), top.end());
  Revolve(m, rings, 20);
  return m;
}

void Disc(MeshData& m, float y, float sign, int segments) {
  const Vector3 n(0, sign, 0);
  const auto centre = std::uint16_t(m.vertices.size());
  m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
  for (int s = 0; s <= segments; ++s) {
    const float a = 2 * Math::PI * float(s) / float(segments);
    m.vertices.push_back({{0.5f * std::cos(a), y, 0.5f * std::sin(a)}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
  }
  for (int s = 0; s < segments; ++s) {
    const auto a = std::uint16_t(centre + 1 + s), b = std::uint16_t(a + 1);
    if (sign > 0) m.indices.insert(m.indices.end(), {centre, b, a});
    else m.indices.insert(m.indices.end(), {centre, a, b});
  }
}

MeshData Cylinder() {
  MeshData m;
  Revolve(m, {{0.5f, -1, {1, 0}, 0}, {0.5f, 1, {1, 0}, 1}}, 20);
  // The caps bring their own rim vertices, as their normals point along Y and the wall's point
  // outward.
  Disc(m, 1, 1, 20);
  Disc(m, -1, -1, 20);
  return m;
}

MeshData Plane() {
  MeshData m;
  const Vector3 n(0, 1, 0);
  AddQuad(m, {{-5, 0, -5}, n, {0, 0}}, {{5, 0, -5}, n, {1, 0}}, {{5, 0, 5}, n, {1, 1}}, {{-5, 0, 5}, n, {0, 1}});
  return m;
}

MeshData Quad() {
  MeshData m;
  const Vector3 n(0, 0, -1);
  AddQuad(m, {{-0.5f, -0.5f, 0}, n, {0, 0}}, {{0.5f, -0.5f, 0}, n, {1, 0}}, {{0.5f, 0.5f, 0}, n, {1, 1}}, {{-0.5f, 0.5f, 0}, n, {0, 1}});
  return m;
}
}  // namespace

// Half diagonals are rounded up so no corner sticks out: the box's is sqrt(0.75) = 0.86603, the
// cylinder's sqrt(1 + 0.25) = 1.11803. They must change with the builders above, or culling could
// drop shapes still in view.
float PrimitiveBoundingRadius(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Box: return 0.8661f;
    case PrimitiveType::Sphere: return 0.5f;
    case PrimitiveType::Capsule: return 1.0f;
    case PrimitiveType::Cylinder: return 1.1181f;
    case PrimitiveType::Plane: return 7.0711f;
    case PrimitiveType::Quad: return 0.7072f;
  }
  return 1;
}

MeshData BuildPrimitive(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Box: return Box();
    case PrimitiveType::Sphere: return Sphere();
    case PrimitiveType::Capsule: return Capsule();
    case PrimitiveType::Cylinder: return Cylinder();
    case PrimitiveType::Plane: return Plane();
    case PrimitiveType::Quad: return Quad();
  }
  return Box();
}
