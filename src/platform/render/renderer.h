#pragma once
// Base of everything the cameras draw. A renderer is drawn while it is enabled on an active object
// (it joins the render registry then); disabling the component (SetEnabled(false)) hides it.
// Cameras pick what they draw by render layer, which has nothing to do with the physics layer of
// the object: a ragdoll's bones change physics layers as it falls, its picture stays where it is.
#include "platform/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/primitive_mesh.h"

class Renderer : public Component {
  RS_REFLECT(Renderer, Component)

 public:
  static constexpr int RENDER_LAYER_COUNT = 32;

  // Shared with every renderer naming the same asset.
  Material* sharedMaterial = nullptr;
  // 0 to 31; a camera draws the layers set in its culling mask.
  int renderLayer = 0;
  // How far the surface is washed to white this frame (0 to 1): the flash of a hit.
  float flash = 0;

  // One shape to draw: a mesh (a built-in shape unless `mesh` is set) at a world matrix, with a
  // colour that multiplies the material's.
  struct Part {
    PrimitiveType primitive = PrimitiveType::Box;
    const Mesh* mesh = nullptr;
    Matrix4 localToWorld{1};
    Color tint{1, 1, 1, 1};
  };
  // Appends what this renderer draws this frame.
  virtual void CollectParts(std::vector<Part>& out) const = 0;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Renderer>& t) {
    t.Field("sharedMaterial", &Renderer::sharedMaterial).Field("renderLayer", &Renderer::renderLayer);
  }

 private:
  friend class RenderRegistry;
  int _registrySlot = -1;
};

// One shape at the object's transform: a built-in one, or a mesh from the content.
class MeshRenderer : public Renderer {
  RS_REFLECT(MeshRenderer, Renderer)

 public:
  PrimitiveType mesh = PrimitiveType::Box;
  Mesh* sharedMesh = nullptr;  // drawn instead of `mesh` when set

  void CollectParts(std::vector<Part>& out) const override;

  static void Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh).Field("sharedMesh", &MeshRenderer::sharedMesh);
  }
};
