#pragma once
// Every scene object, component and configuration asset is an Object with a generational id.
// Handles hold the id, never a pointer, so a reference to something destroyed reads as absent.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/assert.h"

struct ObjectId {
  std::uint32_t index = 0;  // 0 is the null id
  std::uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
  explicit operator bool() const { return index != 0; }
};

struct ObjectIdHash {
  std::size_t operator()(const ObjectId& id) const {
    return std::hash<std::uint64_t>()((std::uint64_t(id.index) << 32) | id.generation);
  }
};

class TypeInfo;
class Object;
class Engine;

namespace detail {
struct ObjectSlot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
  bool alive = false;
};
// Where the registry of objects keeps its slots, so that a handle's look-up reads them without a
// call: the registry updates it whenever its slots move.
struct ObjectSlots {
  const ObjectSlot* data = nullptr;
  std::uint32_t size = 0;
};
inline constinit ObjectSlots g_objectSlots;
inline constinit std::uint64_t g_objectsDestroyed = 0;
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return _id; }
  // False from the moment Destroy is asked for, although the memory lives until the end of the frame.
  bool IsAlive() const;
  virtual const TypeInfo* GetTypeInfo() const { return nullptr; }
  // The engine the object lives in: the way from any scene object, component or asset to the
  // engine's services and the game session's.
  Engine& GetEngine() const;

  // Looks an id up: the object, or nullptr when it is gone or being destroyed.
  static Object* Find(ObjectId id);
  // The object while its memory lives, even after Destroy was asked for (engine bookkeeping).
  static Object* FindAllocated(ObjectId id);
  // Grows whenever an object begins to be destroyed: while it stands still, every object found
  // since it last moved is still there.
  static std::uint64_t Destructions() { return detail::g_objectsDestroyed; }

 protected:
  friend class Engine;
  friend class SceneObject;
  void MarkDestroyed();

 private:
  ObjectId _id;
};

inline bool Object::IsAlive() const { return detail::g_objectSlots.data[_id.index].alive; }

inline Object* Object::Find(ObjectId id) {
  const detail::ObjectSlots& slots = detail::g_objectSlots;
  if (!id || id.index >= slots.size) return nullptr;
  const detail::ObjectSlot& s = slots.data[id.index];
  return (s.generation == id.generation && s.alive) ? s.object : nullptr;
}

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(const T* object) : _id(object ? object->Id() : ObjectId{}) {}
  template <class U>
    requires std::is_base_of_v<T, U>
  Handle(const Handle<U>& other) : _id(other.Id()) {}

  // The object, or nullptr when it was never set, was destroyed or is being destroyed.
  T* Get() const { return static_cast<T*>(Object::Find(_id)); }
  T* operator->() const {
    T* p = Get();
    RS_ASSERT(p, "dereferenced a handle to an object that is gone");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  ObjectId Id() const { return _id; }
  void Reset() { _id = {}; }
  bool operator==(const Handle& other) const { return _id == other._id; }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  ObjectId _id;
};
