/*
 * Ties renderers to the engine's registry of things to draw, and turns the mesh renderers into
 * parts: a shape plus its world matrix.
 */
#include "platform/render/renderer.h"

#include "platform/render/render_registry.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene_object.h"

void Renderer::OnEnable() { RenderRegistry::Of(GetEngine()).Add(*this); }

// Find, unlike Of, makes no registry, so leaving an engine where nothing registered does nothing.
void Renderer::OnDisable() {
  if (RenderRegistry* registry = RenderRegistry::Find(GetEngine())) registry->Remove(*this);
}

void MeshRenderer::CollectParts(std::vector<Part>& out) const {
  out.push_back({mesh, sharedMesh, GetTransform().LocalToWorld()});
}

void SkinnedMeshRenderer::CollectParts(std::vector<Part>& out) const {
  for (const BonePart& p : bones) {
    const SceneObject* bone = p.bone.Get();
    // A bone switched off (a hidden limb) hides its part.
    if (!bone || !bone->ActiveInHierarchy()) continue;
    // Read right to left: the mesh is scaled, turned, then moved, and the bone's matrix takes it
    // to the world.
    const Matrix4 local = glm::translate(Matrix4(1), p.position) * glm::mat4_cast(p.rotation) * glm::scale(Matrix4(1), p.scale);
    out.push_back({p.mesh, p.sharedMesh, bone->GetTransform().LocalToWorld() * local});
  }
}
