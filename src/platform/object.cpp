#include "platform/object.h"

namespace ObjectRegistry {
#if defined(__cpp_lib_constexpr_vector)
constinit Registry g_registry;
#else
Registry& Get() {
  static Registry registry;
  return registry;
}
#endif
}  // namespace ObjectRegistry

Object::Object() {
  ObjectRegistry::Registry& r = ObjectRegistry::Get();
  if (r.slots.empty()) r.slots.push_back({});
  std::uint32_t index;
  if (!r.free.empty()) {
    index = r.free.back();
    r.free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(r.slots.size());
    r.slots.push_back({});
  }
  ObjectRegistry::Slot& s = r.slots[index];
  s.object = this;
  s.alive = true;
  _id = {index, s.generation};
}

Object::~Object() {
  ObjectRegistry::Registry& r = ObjectRegistry::Get();
  ObjectRegistry::Slot& s = r.slots[_id.index];
  s.object = nullptr;
  s.alive = false;
  ++s.generation;
  r.free.push_back(_id.index);
}

void Object::MarkDestroyed() { ObjectRegistry::Get().slots[_id.index].alive = false; }

Object* Object::FindAllocated(ObjectId id) {
  if (!id) return nullptr;
  const ObjectRegistry::Registry& r = ObjectRegistry::Get();
  if (id.index >= r.slots.size()) return nullptr;
  const ObjectRegistry::Slot& s = r.slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}
