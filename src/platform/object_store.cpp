#include "platform/object_store.h"

#include <algorithm>
#include <iterator>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/scene_object.h"
#include "platform/quoted.h"

ObjectStore::ObjectStore(unsigned table, bool live) : _table(table), _live(live) {}
ObjectStore::~ObjectStore() { Clear(); }

SceneObject* ObjectStore::Create(std::string name, Transform* parent) {
  if (_refuseCreation) {
    Log::Error(Quoted(name) + " was not created: the scene is being unloaded");
    return nullptr;
  }
  const ObjectTables::Making making(_table);
  _objects.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject* o = _objects.back().get();
  if (parent) o->GetTransform().SetParent(parent, false);
  return o;
}

namespace {
void Collect(const Transform& t, std::vector<const SceneObject*>& out) {
  out.push_back(&t.GetSceneObject());
  for (const Transform* c : t.Children()) Collect(*c, out);
}
}  // namespace

void ObjectStore::Erase(SceneObject* object) {
  // The tree's objects, sorted to be looked up: kept from erase to erase, where a set would make
  // and free a node for each object.
  std::vector<const SceneObject*>& tree = _erasing;
  tree.clear();
  Collect(object->GetTransform(), tree);
  std::sort(tree.begin(), tree.end());
  const auto doomed = [&](const std::unique_ptr<SceneObject>& o) {
    return std::binary_search(tree.begin(), tree.end(), o.get());
  };
  const auto count = static_cast<std::ptrdiff_t>(tree.size());
  // Detach from the surviving parent without running hooks: the object is gone.
  if (Transform* parent = object->GetTransform().Parent()) {
    auto& siblings = parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object->GetTransform()), siblings.end());
  }
  // Out of the list first, deleted afterwards, so destructors never see a half-erased store.
  std::vector<std::unique_ptr<SceneObject>> dying;
  // A tree made at once (a character from its template) lies together from its root on: it goes as
  // one run, without a look at every object of the scene.
  const auto isRoot = [&](const auto& o) { return o.get() == object; };
  const auto hint = _objects.begin() + static_cast<std::ptrdiff_t>(std::min(_nextErase, _objects.size()));
  auto root = std::find_if(hint, _objects.end(), isRoot);
  if (root == _objects.end()) root = std::find_if(_objects.begin(), hint, isRoot);
  if (root != _objects.end() && _objects.end() - root >= count && std::all_of(root, root + count, doomed)) {
    std::move(root, root + count, std::back_inserter(dying));
    _gaps += static_cast<std::size_t>(count);
    _nextErase = static_cast<std::size_t>(root - _objects.begin() + count);
    if (2 * _gaps >= _objects.size()) CloseGaps();
    return;
  }
  auto it = std::stable_partition(_objects.begin(), _objects.end(),
                                  [&](const std::unique_ptr<SceneObject>& o) { return !doomed(o); });
  for (auto i = it; i != _objects.end(); ++i) dying.push_back(std::move(*i));
  _objects.erase(it, _objects.end());
  _nextErase = 0;
}

void ObjectStore::CloseGaps() const {
  std::size_t kept = 0, nextErase = 0;
  for (std::size_t i = 0; i < _objects.size(); ++i) {
    if (i == _nextErase) nextErase = kept;
    if (_objects[i]) _objects[kept++] = std::move(_objects[i]);
  }
  _nextErase = _nextErase < _objects.size() ? nextErase : kept;
  _objects.resize(kept);
  _gaps = 0;
}

void ObjectStore::Clear() {
  std::vector<std::unique_ptr<SceneObject>> dying = std::move(_objects);
  _objects.clear();
  _gaps = 0;
  _nextErase = 0;
  dying.clear();
}

std::vector<SceneObject*> ObjectStore::Roots() const {
  std::vector<SceneObject*> roots;
  for (const auto& o : Objects())
    if (!o->GetTransform().Parent()) roots.push_back(o.get());
  return roots;
}
