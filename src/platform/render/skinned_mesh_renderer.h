#pragma once
// A character's body: one shape per bone, all in the renderer's one shared material, so that
// swapping the material recolours the whole body. The parts follow their bones, whether the bones
// are animated or moved by the ragdoll.
#include <vector>

#include "platform/render/renderer.h"
#include "platform/scene_object.h"

class SkinnedMeshRenderer : public Renderer {
  RS_REFLECT(SkinnedMeshRenderer, Renderer)

 public:
  struct BonePart {
    RS_RECORD(BonePart)
    Handle<SceneObject> bone;
    PrimitiveType mesh = PrimitiveType::Capsule;
    Mesh* sharedMesh = nullptr;  // drawn instead of `mesh` when set
    Vector3 position{0};  // in the bone's space
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1};

    static void Reflect(TypeBuilder<BonePart>& t) {
      t.Field("bone", &BonePart::bone).Field("mesh", &BonePart::mesh).Field("sharedMesh", &BonePart::sharedMesh);
      t.Field("position", &BonePart::position);
      t.Field("rotation", &BonePart::rotation).Field("scale", &BonePart::scale);
    }
  };
  std::vector<BonePart> bones;

  void CollectParts(std::vector<Part>& out) const override;

  static void Reflect(TypeBuilder<SkinnedMeshRenderer>& t) { t.Field("bones", &SkinnedMeshRenderer::bones); }
};
