/*
 * Looks up layer numbers by name and builds the shooting mask, keeping both in the engine's
 * session data so that each is worked out once per engine.
 */
#include "core/constants.h"

#include <map>
#include <optional>

#include "platform/content/resources.h"
#include "platform/engine.h"
#include "platform/physics/layer_table.h"

namespace {
struct LayerNumbers {
  std::map<std::string, int, std::less<>> byName;
  std::optional<int> shootMask;
};
}  // namespace

int LayerMaskStruct::GetIndex(Engine& engine, std::string_view name) {
  auto& cache = engine.Session<LayerNumbers>().byName;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  const int layer = engine.GetResources().Layers().NameToLayer(name);
  cache.emplace(std::string(name), layer);
  return layer;
}

int LayerMaskStruct::ShootMask(Engine& engine) {
  std::optional<int>& mask = engine.Session<LayerNumbers>().shootMask;
  if (!mask) {
    mask = 0;
    // Layers 0 and 8 would give 1 + 256 = 257. Negative numbers are skipped, because shifting by
    // one is undefined.
    for (int layer : {Default(engine), Enemy(engine), HitEnemy(engine), Friend(engine)})
      if (layer >= 0) *mask |= 1 << layer;
  }
  return *mask;
}
