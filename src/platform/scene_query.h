#pragma once
// Searches of the live scene.
#include <vector>

#include "platform/engine.h"
#include "platform/scene_object.h"

// Every live component of type T in the engine's scene (active and enabled ones unless asked).
template <class T>
std::vector<T*> FindObjectsOfType(Engine& engine, bool includeInactive = false) {
  std::vector<T*> out;
  for (const auto& o : engine.Scene().Objects()) {
    if (!o->IsAlive() || (!includeInactive && !o->ActiveInHierarchy())) continue;
    for (const auto& c : o->Components())
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive() && (includeInactive || c->Enabled())) out.push_back(t);
  }
  return out;
}

template <class T>
T* FindObjectOfType(Engine& engine, bool includeInactive = false) {
  for (const auto& o : engine.Scene().Objects()) {
    if (!o->IsAlive() || (!includeInactive && !o->ActiveInHierarchy())) continue;
    for (const auto& c : o->Components())
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive() && (includeInactive || c->Enabled())) return t;
  }
  return nullptr;
}
