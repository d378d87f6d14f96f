#include "platform/render/light.h"

#include "platform/render/render_registry.h"

void Light::OnEnable() { RenderRegistry::Get().Add(*this); }

void Light::OnDisable() {
  if (RenderRegistry* registry = RenderRegistry::Find()) registry->Remove(*this);
}
