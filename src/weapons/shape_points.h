#pragma once
// Points in world space that enclose everything an object and its children draw: the corners of
// each built-in shape's box and the vertices of content meshes. Framing a camera on a weapon uses them.
#include <vector>

#include "platform/math.h"

class SceneObject;

namespace ShapePoints {
std::vector<Vector3> Of(SceneObject& object);
}  // namespace ShapePoints
