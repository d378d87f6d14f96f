#pragma once
// A named node of the scene with a transform, an active flag, a physics layer and components.
// Objects live in a store: the engine's live scene, or a loaded file's prototypes (templates),
// which never receive lifecycle hooks.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/transform.h"

class ObjectStore;

// How an object behaves while the engine is paused. Inherit takes the parent's mode; a root that
// inherits is pausable.
enum class ProcessMode { Inherit, Pausable, Always };

class SceneObject final : public Object {
 public:
  SceneObject(ObjectStore& store, std::string name);
  ~SceneObject() override;

  // A new live object in the engine's scene; nullptr (logged) while the scene is being unloaded.
  static SceneObject* Create(Engine& engine, std::string name, Transform* parent = nullptr);

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  Transform& GetTransform() { return _transform; }
  const Transform& GetTransform() const { return _transform; }

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);
  // Sets several objects' own flags at once: every object that becomes active is so before the
  // first hook of any of them runs (the roots of a loaded scene).
  static void SetActiveTogether(const std::vector<std::pair<SceneObject*, bool>>& changes);

  ProcessMode GetProcessMode() const { return _processMode; }
  void SetProcessMode(ProcessMode mode) { _processMode = mode; }
  // The mode in force: the first one set on the way up to the root, Pausable when none is.
  ProcessMode EffectiveProcessMode() const;

  int Layer() const { return _layer; }
  void SetLayer(int layer);
  // The physics notices (PhysicsNotice bits) that the object's components hear.
  std::uint8_t PhysicsNotices() const;

  bool IsPrototype() const;
  bool IsLive() const { return !IsPrototype(); }
  ObjectStore& Store() const { return _store; }

  // Keeps this object's root (and so all of it) across scene loads.
  void DontDestroyOnLoad();
  bool SurvivesSceneLoad() const { return _surviveLoad; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    const ObjectTables::Making making(Table());
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    static_cast<Component*>(raw)->_frameHooks = FrameHooksOf<T>();
    static_cast<Component*>(raw)->_physicsNotices = PhysicsNoticesOf<T>();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponent(const TypeInfo& type);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) out.push_back(t);
    return out;
  }
  Component* GetComponent(const TypeInfo& type) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : _transform.Children())
      if (T* t = child->GetSceneObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() {
    for (Transform* t = &_transform; t; t = t->Parent())
      if (T* c = t->GetSceneObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

  // Finds a live root object of the engine's scene by name (first match), or nullptr.
  static SceneObject* Find(Engine& engine, std::string_view name);

 private:
  friend class Transform;
  friend class ObjectStore;
  friend class Engine;
  friend class Component;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
    if (!includeInactive && !_activeInHierarchy) return;
    for (const auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) out.push_back(t);
    for (Transform* child : _transform.Children())
      child->GetSceneObject().CollectInChildren(out, includeInactive);
  }
  void Attach(std::unique_ptr<Component> component);
  void OnHierarchyActiveMaybeChanged(bool wasActive);
  // Brings the flags of this object and its descendants up to date, listing those that changed.
  void CollectHierarchyChange(std::vector<ObjectId>& changed);
  static void RunActivationHooks(const std::vector<ObjectId>& changed);
  void UpdateActiveInHierarchy();

  ObjectStore& _store;
  std::string _name;
  Transform _transform;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _surviveLoad = false;
  int _layer = 0;
  ProcessMode _processMode = ProcessMode::Inherit;
  std::vector<std::unique_ptr<Component>> _components;
};

template <class T>
T* Component::GetComponent() const {
  return _owner->GetComponent<T>();
}

template <class T>
void FieldTraits<Handle<T>>::Assign(Handle<T>& f, SceneObject* object, LoadContext& ctx) {
  if constexpr (std::is_same_v<T, SceneObject>) {
    f = Handle<T>(object);
  } else {
    Component* c = object->GetComponent(TypeOf<T>());
    if (!c) {
      ctx.Error("template \"" + object->Name() + "\" has no " + TypeOf<T>().name);
      return;
    }
    f = Handle<T>(static_cast<T*>(c));
  }
}

