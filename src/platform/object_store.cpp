#include "platform/object_store.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "platform/log.h"
#include "platform/scene_object.h"

ObjectStore::ObjectStore(bool live) : _live(live) {}
ObjectStore::~ObjectStore() { Clear(); }

SceneObject* ObjectStore::Create(std::string name, Transform* parent) {
  if (_refuseCreation) {
    Log::Error("\"" + name + "\" was not created: the scene is being unloaded");
    return nullptr;
  }
  _objects.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject* o = _objects.back().get();
  if (parent) o->GetTransform().SetParent(parent, false);
  return o;
}

namespace {
void Collect(Transform& t, std::unordered_set<const SceneObject*>& out) {
  out.insert(&t.GetSceneObject());
  for (Transform* c : t.Children()) Collect(*c, out);
}
}  // namespace

void ObjectStore::Erase(SceneObject* object) {
  std::unordered_set<const SceneObject*> doomed;
  Collect(object->GetTransform(), doomed);
  // Detach from the surviving parent without running hooks: the object is gone.
  if (Transform* parent = object->GetTransform().Parent()) {
    auto& siblings = parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object->GetTransform()), siblings.end());
  }
  // Remove from the vector first, delete afterwards, so destructors never see a half-erased store.
  std::vector<std::unique_ptr<SceneObject>> dying;
  // A tree made at once (a character from its template) lies together from its root on: it goes as
  // one run, without a look at every object of the scene.
  const auto root = std::find_if(_objects.begin(), _objects.end(), [&](const auto& o) { return o.get() == object; });
  const auto count = static_cast<std::ptrdiff_t>(doomed.size());
  if (_objects.end() - root >= count &&
      std::all_of(root, root + count, [&](const auto& o) { return doomed.count(o.get()) > 0; })) {
    std::move(root, root + count, std::back_inserter(dying));
    _objects.erase(root, root + count);
    return;
  }
  auto it = std::stable_partition(_objects.begin(), _objects.end(),
                                  [&](const std::unique_ptr<SceneObject>& o) { return !doomed.count(o.get()); });
  for (auto i = it; i != _objects.end(); ++i) dying.push_back(std::move(*i));
  _objects.erase(it, _objects.end());
}

void ObjectStore::Clear() {
  std::vector<std::unique_ptr<SceneObject>> dying = std::move(_objects);
  _objects.clear();
  dying.clear();
}

std::vector<SceneObject*> ObjectStore::Roots() const {
  std::vector<SceneObject*> roots;
  for (const auto& o : _objects)
    if (!o->GetTransform().Parent()) roots.push_back(o.get());
  return roots;
}
