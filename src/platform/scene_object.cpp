/*
 * Keeps the active flags of scene objects in step with the hierarchy and runs their components'
 * hooks when that state changes. A change goes in two passes: flags are updated from the parent
 * down while the ids of changed objects are gathered, then RunActivationHooks visits those ids and
 * acts on the flags as they stand by then. A component attached to a live, active object gets its
 * hooks at once; on an inactive one they wait for activation, and a prototype's components are
 * only stored.
 */
#include "platform/scene_object.h"

#include <deque>

#include "platform/engine.h"
#include "platform/object_store.h"

namespace {
// The objects whose activity changed, gathered before their hooks run. A hook may change activity
// again, so each level of nesting has a list of its own (a deque keeps the outer lists where they
// are); the lists are kept, so switching objects on and off in play allocates nothing once they
// have grown.
class ChangedList {
 public:
  ChangedList() : _list(Open()) {}
  // Only the depth goes down; the list keeps its capacity and is cleared by the next Open at this
  // level.
  ~ChangedList() { --depth; }
  ChangedList(const ChangedList&) = delete;
  ChangedList& operator=(const ChangedList&) = delete;
  std::vector<ObjectId>& Ids() { return _list; }

 private:
  static std::vector<ObjectId>& Open() {
    if (depth == lists.size()) lists.emplace_back();
    std::vector<ObjectId>& list = lists[depth++];
    list.clear();
    return list;
  }
  static thread_local inline std::deque<std::vector<ObjectId>> lists;
  static thread_local inline std::size_t depth = 0;
  std::vector<ObjectId>& _list;
};
}  // namespace

SceneObject::SceneObject(ObjectStore& store, std::string name)
    : _store(store), _name(std::move(name)), _transform(*this) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(Engine& engine, std::string name, Transform* parent) {
  return engine.Scene().Create(std::move(name), parent);
}

bool SceneObject::IsPrototype() const { return !_store.IsLive(); }

void SceneObject::DontDestroyOnLoad() { _transform.Root().GetSceneObject()._surviveLoad = true; }

Component* SceneObject::AddComponent(const TypeInfo& type) {
  if (!type.create || type.kind != TypeKind::Component) return nullptr;
  const ObjectTables::Making making(Table());
  std::unique_ptr<Component> c(static_cast<Component*>(type.create()));
  Component* raw = c.get();
  raw->_frameHooks = type.frameHooks;
  // Set before Attach, which reads the notices to decide whether the other components are told.
  raw->_physicsNotices = type.physicsNotices;
  Attach(std::move(c));
  return raw;
}

Component* SceneObject::GetComponent(const TypeInfo& type) const {
  for (const auto& c : _components)
    if (c->IsAlive() && c->GetTypeInfo() && c->GetTypeInfo()->IsA(type)) return c.get();
  return nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->_owner = this;
  _components.push_back(std::move(component));
  if (!IsLive()) return;
  GetEngine().RegisterComponent(c);
  // The loop stops short of the last entry, the new component: when it is the third of three,
  // components 0 and 1 are told.
  if (c->_physicsNotices)
    for (std::size_t i = 0; i + 1 < _components.size(); ++i)
      if (_components[i]->IsAlive()) _components[i]->OnPhysicsListenerAdded();
  if (_activeInHierarchy) {
    c->RunAwake();
    c->RefreshRunning();
  }
}

void SceneObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  // Read before the update overwrites it. Under an inactive parent it is false before and after,
  // so only the object's own flag changes and no hook runs.
  const bool wasActive = _activeInHierarchy;
  _activeSelf = active;
  OnHierarchyActiveMaybeChanged(wasActive);
}

ProcessMode SceneObject::EffectiveProcessMode() const {
  for (const Transform* t = &_transform; t; t = t->Parent())
    if (const ProcessMode m = t->GetSceneObject()._processMode; m != ProcessMode::Inherit) return m;
  return ProcessMode::Pausable;
}

std::uint8_t SceneObject::PhysicsNotices() const {
  std::uint8_t notices = 0;
  for (const auto& c : _components)
    if (c->IsAlive()) notices |= c->PhysicsNotices();
  return notices;
}

void SceneObject::SetLayer(int layer) {
  if (_layer == layer) return;
  _layer = layer;
  // Goes by index, since a component added during OnLayerChanged may move the vector's storage.
  for (std::size_t i = 0; i < _components.size(); ++i)
    if (_components[i]->IsAlive()) _components[i]->OnLayerChanged();
}

void SceneObject::UpdateActiveInHierarchy() {
  const Transform* parent = _transform.Parent();
  // Reads the parent's stored flag and not the whole chain, so a parent must be updated before its
  // children.
  _activeInHierarchy = _activeSelf && (!parent || parent->GetSceneObject()._activeInHierarchy);
}

void SceneObject::OnHierarchyActiveMaybeChanged(bool wasActive) {
  UpdateActiveInHierarchy();
  if (_activeInHierarchy == wasActive) return;
  ChangedList changed;
  changed.Ids().push_back(Id());
  for (Transform* child : _transform.Children()) child->GetSceneObject().CollectHierarchyChange(changed.Ids());
  RunActivationHooks(changed.Ids());
}

void SceneObject::CollectHierarchyChange(std::vector<ObjectId>& changed) {
  const bool wasActive = _activeInHierarchy;
  UpdateActiveInHierarchy();
  // An unchanged flag here means nothing changes for the children, so the branch ends: a child
  // switched off itself stays off when its parent comes on, and nothing below it is visited.
  if (_activeInHierarchy == wasActive) return;
  changed.push_back(Id());
  for (Transform* child : _transform.Children()) child->GetSceneObject().CollectHierarchyChange(changed);
}

void SceneObject::RunActivationHooks(const std::vector<ObjectId>& changed) {
  // Every flag of the subtree is already set, so a hook that looks for active children finds them.
  // Hooks may destroy, (de)activate or add things: each object and component is checked as it comes.
  for (const ObjectId id : changed) {
    auto* o = static_cast<SceneObject*>(Object::Find(id));
    if (!o || !o->IsLive()) continue;
    for (std::size_t i = 0; i < o->_components.size(); ++i) {
      Component* c = o->_components[i].get();
      // The flag is read again for each component, so if a hook switched the object back, the
      // components after it follow the newer state.
      if (o->_activeInHierarchy) c->RunAwake();
      c->RefreshRunning();
      if (!o->_activeInHierarchy) c->StopAllRoutines();
    }
  }
}

void SceneObject::SetActiveTogether(const std::vector<std::pair<SceneObject*, bool>>& changes) {
  ChangedList changed;
  for (const auto& [object, active] : changes) {
    if (object->_activeSelf == active) continue;
    object->_activeSelf = active;
    // A child listed before its parent still ends up right: if the parent's state changes on its
    // turn, the child is updated again.
    object->CollectHierarchyChange(changed.Ids());
  }
  RunActivationHooks(changed.Ids());
}

SceneObject* SceneObject::Find(Engine& engine, std::string_view name) {
  for (const auto& o : engine.Scene().Objects())
    if (o->IsAlive() && !o->GetTransform().Parent() && o->Name() == name) return o.get();
  return nullptr;
}
