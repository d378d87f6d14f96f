#pragma once
// Base of everything the cameras draw. Disabling the component (SetEnabled(false)) hides it.
#include "platform/component.h"
#include "platform/render/material.h"
#include "platform/render/primitive_mesh.h"

class Renderer : public Component {
  RS_REFLECT(Renderer, Component)

 public:
  // Shared with every renderer naming the same asset.
  Material* sharedMaterial = nullptr;

  // One shape to draw: a mesh at a world matrix.
  struct Part {
    PrimitiveType mesh;
    Matrix4 localToWorld;
  };
  // Appends what this renderer draws this frame.
  virtual void CollectParts(std::vector<Part>& out) const = 0;

  static void Reflect(TypeBuilder<Renderer>& t) { t.Field("sharedMaterial", &Renderer::sharedMaterial); }
};

// One built-in shape at the object's transform.
class MeshRenderer : public Renderer {
  RS_REFLECT(MeshRenderer, Renderer)

 public:
  PrimitiveType mesh = PrimitiveType::Box;

  void CollectParts(std::vector<Part>& out) const override;

  static void Reflect(TypeBuilder<MeshRenderer>& t) { t.Field("mesh", &MeshRenderer::mesh); }
};
