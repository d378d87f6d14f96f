#pragma once
// Base of every behaviour attached to a scene object. The engine calls the lifecycle hooks:
// Awake when the object is first active, OnEnable/OnDisable as it becomes (in)active or the component
// is switched, Start once before the first Update, Update/LateUpdate/FixedUpdate every frame or step
// while active and enabled, OnDestroy when it is destroyed (only if it woke).
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
#include "platform/type_info.h"

class SceneObject;
class Transform;
class Collider;
struct Collision;

// The per-frame hooks, as bits: the engine calls only those a component's class overrides, so the
// many components that only react to events cost nothing per frame.
enum FrameHook : std::uint8_t { FRAME_UPDATE = 1, FRAME_LATE_UPDATE = 2, FRAME_FIXED_UPDATE = 4 };
// The physics notices a component's class hears, as bits: physics leaves out the contacts and
// trigger overlaps that nothing hears.
enum PhysicsNotice : std::uint8_t { HEARS_COLLISIONS = 1, HEARS_TRIGGERS = 2 };

class Component : public Object {
  RS_REFLECT(Component, Object)

 public:
  Component() = default;
  ~Component() override;

  SceneObject& GetSceneObject() const { return *_owner; }
  Transform& GetTransform() const;
  template <class T>
  T* GetComponent() const;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool HasStarted() const { return _started; }
  // The PhysicsNotice bits of the notices the class overrides.
  std::uint8_t PhysicsNotices() const { return _physicsNotices; }

  // Runs a routine on this component: its first step runs now, later ones after the frame's updates.
  // Routines end with the component and stop while its object is inactive.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  // The object's physics layer changed.
  virtual void OnLayerChanged() {}
  // A component that hears physics notices came onto the object.
  virtual void OnPhysicsListenerAdded() {}
  virtual void OnApplicationPause(bool) {}

  static void Reflect(TypeBuilder<Component>& t);

 private:
  friend class SceneObject;
  friend class Engine;
  void RefreshRunning();  // fire OnEnable/OnDisable to match the current state
  void RunAwake();

  SceneObject* _owner = nullptr;
  std::size_t _slot = 0;  // indices in the engine's lists: all, with frame hooks, not started
  std::size_t _tickSlot = 0;
  std::size_t _startSlot = 0;
  bool _enabled = true;
  bool _awoken = false;
  bool _running = false;  // OnEnable called, OnDisable not yet
  bool _started = false;
  bool _doomed = false;  // destroyed, hooks pending: no more updates
  std::uint8_t _frameHooks = 0xff;  // FrameHook bits; all of them unless the class is known
  std::uint8_t _physicsNotices = 0xff;  // PhysicsNotice bits; all of them unless the class is known
};

template <class T>
constexpr std::uint8_t FrameHooksOf() {
  // `&T::Update` names the most derived declaration: still Component's when no class overrides it.
  using Hook = void (Component::*)();
  return (std::is_same_v<decltype(&T::Update), Hook> ? 0 : FRAME_UPDATE) |
         (std::is_same_v<decltype(&T::LateUpdate), Hook> ? 0 : FRAME_LATE_UPDATE) |
         (std::is_same_v<decltype(&T::FixedUpdate), Hook> ? 0 : FRAME_FIXED_UPDATE);
}

template <class T>
constexpr std::uint8_t PhysicsNoticesOf() {
  using CollisionNotice = void (Component::*)(const Collision&);
  using TriggerNotice = void (Component::*)(Collider&);
  const bool collisions = !std::is_same_v<decltype(&T::OnCollisionEnter), CollisionNotice>;
  const bool triggers = !std::is_same_v<decltype(&T::OnTriggerEnter), TriggerNotice> ||
                        !std::is_same_v<decltype(&T::OnTriggerExit), TriggerNotice>;
  return (collisions ? HEARS_COLLISIONS : 0) | (triggers ? HEARS_TRIGGERS : 0);
}
