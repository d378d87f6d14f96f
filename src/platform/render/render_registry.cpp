#include "platform/render/render_registry.h"

#include <algorithm>

#include "platform/render/renderer.h"

namespace {
template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}
template <class T>
void RemoveKeepingOrder(std::vector<T*>& list, T& item) {
  list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}
}  // namespace

void RenderRegistry::Add(Camera& camera) { AddOnce(_cameras, camera); }
void RenderRegistry::Remove(Camera& camera) { RemoveKeepingOrder(_cameras, camera); }
void RenderRegistry::Add(Light& light) { AddOnce(_lights, light); }
void RenderRegistry::Remove(Light& light) { RemoveKeepingOrder(_lights, light); }

// Renderers are many and come and go with every character: each knows its place in the list, and
// leaving swaps the last one into it.
void RenderRegistry::Add(Renderer& renderer) {
  if (renderer._registrySlot >= 0) return;
  renderer._registrySlot = int(_renderers.size());
  _renderers.push_back(&renderer);
}

void RenderRegistry::Remove(Renderer& renderer) {
  const int slot = renderer._registrySlot;
  if (slot < 0 || std::size_t(slot) >= _renderers.size() || _renderers[std::size_t(slot)] != &renderer) return;
  Renderer* last = _renderers.back();
  _renderers[std::size_t(slot)] = last;
  last->_registrySlot = slot;
  _renderers.pop_back();
  renderer._registrySlot = -1;
}
