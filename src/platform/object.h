#pragma once
// Every scene object, component and configuration asset is an Object with a generational id.
// Handles hold the id, never a pointer, so a reference to something destroyed reads as absent.
//
// Each engine has a table of objects of its own. An id names its table in the top bits of its
// index, so that a handle made in one engine never finds an object of another, and an object
// knows its engine without asking anything process-wide. Objects made outside every engine (a
// folder of content read on its own, a test's loose asset) go into a table that belongs to none.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/assert.h"

struct ObjectId {
  std::uint32_t index = 0;  // the table's number, then the slot in it; 0 is the null id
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
inline constexpr unsigned OBJECT_SLOT_BITS = 24;
inline constexpr std::uint32_t OBJECT_SLOT_MASK = (std::uint32_t(1) << OBJECT_SLOT_BITS) - 1;
inline constexpr unsigned OBJECT_TABLES = 1u << (32 - OBJECT_SLOT_BITS);
// Where each table keeps its slots, so that a handle's look-up reads them without a call: a table
// updates its entry whenever its slots move.
struct ObjectSlots {
  const ObjectSlot* data = nullptr;
  std::uint32_t size = 0;
  std::uint64_t destroyed = 0;  // grows whenever one of the table's objects begins to be destroyed
};
inline constinit ObjectSlots g_objectSlots[OBJECT_TABLES];
inline const ObjectSlots& SlotsOf(ObjectId id) { return g_objectSlots[id.index >> OBJECT_SLOT_BITS]; }
inline const ObjectSlot* SlotOf(ObjectId id) {
  const ObjectSlots& slots = SlotsOf(id);
  const std::uint32_t slot = id.index & OBJECT_SLOT_MASK;
  return slot < slots.size ? &slots.data[slot] : nullptr;
}
}  // namespace detail

// The engines' side of the tables.
namespace ObjectTables {
// Number of the table that objects made outside every engine go into.
inline constexpr unsigned NO_ENGINE = detail::OBJECT_TABLES - 1;
// The lowest table that no engine holds, for `engine`. Its slots keep the generations they had
// under the engine that held it before, so no handle of that engine finds an object of this one.
unsigned Open(Engine& engine);
// The engine is gone: no object of the table has an engine any more.
void Close(unsigned table);
// The engine whose table holds the object; nullptr for objects of no engine.
Engine* EngineOf(ObjectId id);

// While one lives, the objects made on this thread go into `table` (the engine that makes
// objects, its scene, its content and its components' hosts open one around the making).
class Making {
 public:
  explicit Making(unsigned table);
  ~Making();
  Making(const Making&) = delete;
  Making& operator=(const Making&) = delete;

 private:
  unsigned _previous;
};
}  // namespace ObjectTables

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
  // Grows whenever an object of this one's engine begins to be destroyed: while it stands still,
  // every object of the engine found since it last moved is still there.
  std::uint64_t Destructions() const { return detail::SlotsOf(_id).destroyed; }
  // The number of the table the object is in.
  unsigned Table() const { return _id.index >> detail::OBJECT_SLOT_BITS; }

 protected:
  friend class Engine;
  friend class SceneObject;
  void MarkDestroyed();

 private:
  ObjectId _id;
};

inline bool Object::IsAlive() const { return detail::SlotOf(_id)->alive; }

inline Object* Object::Find(ObjectId id) {
  const detail::ObjectSlot* s = detail::SlotOf(id);
  return (s && s->generation == id.generation && s->alive) ? s->object : nullptr;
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
