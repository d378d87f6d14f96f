/*
 * Keeps a light in the engine's render registry while it is enabled.
 */
#include "platform/render/light.h"

#include "platform/render/render_registry.h"

void Light::OnEnable() { RenderRegistry::Of(GetEngine()).Add(*this); }

void Light::OnDisable() {
  if (RenderRegistry* registry = RenderRegistry::Find(GetEngine())) registry->Remove(*this);
}
