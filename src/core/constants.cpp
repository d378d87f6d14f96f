/*
 * Finds layer numbers by name, remembering each answer in one map shared by the whole process, and
 * builds the shooting mask from four of them.
 */
#include "core/constants.h"

#include <map>
#include <string>

#include "platform/physics/layer_table.h"

namespace {
std::map<std::string, int, std::less<>>& Cache() {
  static std::map<std::string, int, std::less<>> cache;
  return cache;
}
}  // namespace

int LayerMaskStruct::GetIndex(std::string_view name) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  const int layer = PhysicsLayers::NameToLayer(name);
  cache.emplace(std::string(name), layer);
  return layer;
}

int LayerMaskStruct::ShootMask() {
  // Negative layer numbers are left out, as they cannot be shifted by. Layers 0 and 3 would give 1
  // | 8 = 9.
  static const int mask = [] {
    int m = 0;
    for (int layer : {Default(), Enemy(), HitEnemy(), Friend()})
      if (layer >= 0) m |= 1 << layer;
    return m;
  }();
  return mask;
}

void LayerMaskStruct::ResetCache() { Cache().clear(); }
