/*
 * Copies object trees in two passes: CopyTree builds the objects and components and records which
 * copy belongs to which original, then CopyFields fills each component using the finished map.
 * Splitting the passes lets a reference point to an object that is copied later than its holder.
 * Roots stay inactive meanwhile, and switching them on is the last step, after fields and pose are
 * set.
 */
#include "platform/instantiate.h"


#include "platform/assert.h"
#include "platform/engine.h"
#include "platform/object_store.h"
#include "platform/scene_object.h"

namespace {
struct Pair {
  const Component* original;
  Component* copy;
};

// Fills map and pairs for the caller's second pass; no component field is copied here. Destroyed
// components and children are left out.
SceneObject* CopyTree(ObjectStore& store, const SceneObject& src, Transform* parent, CloneMap& map,
                      std::vector<Pair>& pairs) {
  SceneObject* dst = store.Create(src.Name(), parent);
  if (!dst) return nullptr;
  // The root stays inactive until every field is in place, so no hook sees a half-made copy.
  dst->SetActive(parent ? src.ActiveSelf() : false);
  dst->SetLayer(src.Layer());
  Transform& t = dst->GetTransform();
  t.SetLocalPosition(src.GetTransform().LocalPosition());
  t.SetLocalRotation(src.GetTransform().LocalRotation());
  t.SetLocalScale(src.GetTransform().LocalScale());
  map[src.Id()] = dst;
  for (const auto& c : src.Components()) {
    if (!c->IsAlive()) continue;
    const TypeInfo* type = c->GetTypeInfo();
    RS_ASSERT(type && type->create, "every component type must be reflected and constructible to be cloned");
    Component* copy = dst->AddComponent(*type);
    map[c->Id()] = copy;
    pairs.push_back({c.get(), copy});
  }
  for (const Transform* child : src.GetTransform().Children())
    if (child->GetSceneObject().IsAlive()) CopyTree(store, child->GetSceneObject(), &t, map, pairs);
  return dst;
}
}  // namespace

// All roots share one map, so with originals A and B a reference in A to B resolves to B's copy,
// even though A is built first.
std::vector<SceneObject*> CloneAllInto(ObjectStore& store, const std::vector<SceneObject*>& originals) {
  CloneMap map;
  std::vector<Pair> pairs;
  std::vector<SceneObject*> roots;
  for (const SceneObject* o : originals) roots.push_back(CopyTree(store, *o, nullptr, map, pairs));
  for (const Pair& p : pairs) p.copy->GetTypeInfo()->CopyFields(*p.copy, *p.original, map);
  std::vector<std::pair<SceneObject*, bool>> activation;
  for (std::size_t i = 0; i < roots.size(); ++i) activation.emplace_back(roots[i], originals[i]->ActiveSelf());
  SceneObject::SetActiveTogether(activation);
  return roots;
}

SceneObject* CloneInto(ObjectStore& store, const SceneObject& original, Transform* parent, bool worldPositionStays) {
  CloneMap map;
  std::vector<Pair> pairs;
  // Built without the parent even when one is given: CopyTree holds only a parentless root
  // inactive, and a child would take the original's active state before its fields are copied.
  SceneObject* root = CopyTree(store, original, nullptr, map, pairs);
  if (!root) return nullptr;
  for (const Pair& p : pairs) p.copy->GetTypeInfo()->CopyFields(*p.copy, *p.original, map);
  if (parent) root->GetTransform().SetParent(parent, false);
  // Comes after the parenting, which would otherwise move the copy away from this world pose.
  if (worldPositionStays)
    root->GetTransform().SetPositionAndRotation(original.GetTransform().Position(), original.GetTransform().Rotation());
  root->SetActive(original.ActiveSelf());
  return root;
}

SceneObject* Instantiate(const SceneObject& original, Transform* parent, bool worldPositionStays) {
  return CloneInto(Engine::Current().Scene(), original, parent, worldPositionStays);
}
