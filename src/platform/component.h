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
  virtual void OnApplicationPause(bool) {}

  static void Reflect(TypeBuilder<Component>& t);

 private:
  friend class SceneObject;
  friend class Engine;
  void RefreshRunning();  // fire OnEnable/OnDisable to match the current state
  void RunAwake();

  SceneObject* _owner = nullptr;
  std::size_t _slot = 0;  // index in the engine's update list
  bool _enabled = true;
  bool _awoken = false;
  bool _running = false;  // OnEnable called, OnDisable not yet
  bool _started = false;
  bool _doomed = false;  // destroyed, hooks pending: no more updates
};
