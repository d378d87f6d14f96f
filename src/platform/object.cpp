#include "platform/object.h"

#include <vector>

namespace {
using Slot = detail::ObjectSlot;
using detail::OBJECT_SLOT_BITS;
using detail::OBJECT_SLOT_MASK;
using detail::OBJECT_TABLES;

struct SlotTable {
  std::vector<Slot> slots;  // slot 0 stays empty once made: the null id in table 0
  std::vector<std::uint32_t> free;
  Engine* engine = nullptr;
  bool held = false;  // by an engine
};

struct Tables {
  SlotTable table[OBJECT_TABLES];
};

#if defined(__cpp_lib_constexpr_vector)
// Constant-initialized: there before any object, gone after the last, and no first-use check on
// every object's making.
constinit Tables g_tables;

SlotTable* TablesData() { return g_tables.table; }
#else
// The browser build's older libc++ has no constexpr vector, so namespace-scope tables would be set
// up by a dynamic initializer that could run after objects made by other files' initializers:
// there they are made on first use.
SlotTable* TablesData() {
  static Tables tables;
  return tables.table;
}
#endif

SlotTable& TableOf(ObjectId id) { return TablesData()[id.index >> OBJECT_SLOT_BITS]; }

thread_local unsigned t_making = ObjectTables::NO_ENGINE;
}  // namespace

namespace ObjectTables {
unsigned Open(Engine& engine) {
  SlotTable* tables = TablesData();
  for (unsigned n = 0; n < NO_ENGINE; ++n)
    if (!tables[n].held) {
      tables[n].held = true;
      tables[n].engine = &engine;
      return n;
    }
  RS_ASSERT(false, "too many engines at once");
  return NO_ENGINE;
}

void Close(unsigned table) {
  SlotTable& t = TablesData()[table];
  t.engine = nullptr;
  t.held = false;
}

Engine* EngineOf(ObjectId id) { return TableOf(id).engine; }

Making::Making(unsigned table) : _previous(t_making) { t_making = table; }
Making::~Making() { t_making = _previous; }
}  // namespace ObjectTables

Engine& Object::GetEngine() const {
  Engine* engine = ObjectTables::EngineOf(_id);
  RS_ASSERT(engine, "the object belongs to no engine");
  return *engine;
}

Object::Object() {
  const unsigned n = t_making;
  SlotTable& t = TablesData()[n];
  if (t.slots.empty()) t.slots.push_back({});
  std::uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    RS_ASSERT(index <= OBJECT_SLOT_MASK, "an engine holds too many objects");
    t.slots.push_back({});
  }
  detail::ObjectSlots& entry = detail::g_objectSlots[n];
  entry.data = t.slots.data();
  entry.size = static_cast<std::uint32_t>(t.slots.size());
  Slot& s = t.slots[index];
  s.object = this;
  s.alive = true;
  _id = {(n << OBJECT_SLOT_BITS) | index, s.generation};
}

Object::~Object() {
  SlotTable& t = TableOf(_id);
  const std::uint32_t index = _id.index & OBJECT_SLOT_MASK;
  Slot& s = t.slots[index];
  s.object = nullptr;
  s.alive = false;
  ++s.generation;
  ++detail::g_objectSlots[Table()].destroyed;
  t.free.push_back(index);
}

void Object::MarkDestroyed() {
  TableOf(_id).slots[_id.index & OBJECT_SLOT_MASK].alive = false;
  ++detail::g_objectSlots[Table()].destroyed;
}

Object* Object::FindAllocated(ObjectId id) {
  const Slot* s = detail::SlotOf(id);
  return s && id && s->generation == id.generation ? s->object : nullptr;
}
