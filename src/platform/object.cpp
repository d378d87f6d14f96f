#include "platform/object.h"

#include <vector>

namespace {
using Slot = detail::ObjectSlot;

struct Registry {
  std::vector<Slot> slots;  // slot 0 stays empty once made: the null id
  std::vector<std::uint32_t> free;
};

#if defined(__cpp_lib_constexpr_vector)
// Constant-initialized: there before any object, gone after the last, and no first-use check on
// every handle's look-up.
constinit Registry g_registry;

Registry& Reg() { return g_registry; }
#else
// The browser build's older libc++ has no constexpr vector, so a namespace-scope registry would be
// set up by a dynamic initializer that could run after objects made by other files' initializers:
// there it is made on first use.
Registry& Reg() {
  static Registry registry;
  return registry;
}
#endif
}  // namespace

Object::Object() {
  Registry& r = Reg();
  if (r.slots.empty()) r.slots.push_back({});
  std::uint32_t index;
  if (!r.free.empty()) {
    index = r.free.back();
    r.free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(r.slots.size());
    r.slots.push_back({});
  }
  detail::g_objectSlots = {r.slots.data(), static_cast<std::uint32_t>(r.slots.size())};
  Slot& s = r.slots[index];
  s.object = this;
  s.alive = true;
  _id = {index, s.generation};
}

Object::~Object() {
  Registry& r = Reg();
  Slot& s = r.slots[_id.index];
  s.object = nullptr;
  s.alive = false;
  ++s.generation;
  ++detail::g_objectsDestroyed;
  r.free.push_back(_id.index);
}

void Object::MarkDestroyed() {
  Reg().slots[_id.index].alive = false;
  ++detail::g_objectsDestroyed;
}

Object* Object::FindAllocated(ObjectId id) {
  if (!id) return nullptr;
  Registry& r = Reg();
  if (id.index >= r.slots.size()) return nullptr;
  const Slot& s = r.slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}
