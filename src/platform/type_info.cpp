/*
 * Fills, copies and remaps reflected fields through type-erased pointers. A content object goes
 * through ReadRecordFields, which finds each key's FieldInfo and lets its ops read the value,
 * descending again for nested records. Failures are reported to the LoadContext and reading goes
 * on, so one load can report several errors.
 */
#include "platform/type_info.h"

#include <cstdio>

#include "platform/asset.h"
#include "platform/content/nearest_name.h"
#include "platform/scene_object.h"

// Base fields come first in the list, so a base's field wins over a later one of the same name.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const FieldInfo& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

std::vector<std::string> TypeInfo::FieldNames() const {
  std::vector<std::string> names;
  for (const FieldInfo& f : fields) names.push_back(f.name);
  return names;
}

// Comparing addresses is enough because TypeOf keeps a single TypeInfo per type. A type counts as
// being itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

void TypeInfo::CopyFields(Object& dst, const Object& src, const CloneMap& map) const {
  // The access functions cast from void*, which cannot adjust a pointer, so fromObject must first
  // turn the Object* into a pointer to this type.
  void* d = fromObject(&dst);
  void* s = fromObject(const_cast<Object*>(&src));
  for (const FieldInfo& f : fields) {
    void* df = f.access(d);
    f.ops->copy(df, f.access(s));
    // Remapping must follow the copy, as it looks up the copied id. References to objects not in
    // the map keep pointing at the original target.
    f.ops->remap(df, map);
  }
}

const TypeInfo* TypeRegistry::Find(std::string_view typeName) const {
  auto it = _types.find(typeName);
  return it == _types.end() ? nullptr : it->second;
}

// Types without a create function, such as abstract ones, are left out. The names come out sorted,
// as the map is ordered.
std::vector<std::string> TypeRegistry::CreatableNames(TypeKind kind) const {
  std::vector<std::string> names;
  for (const auto& [name, type] : _types)
    if (type->kind == kind && type->create) names.push_back(name);
  return names;
}

// Keeps the address only, so the TypeInfo must outlive the registry. A second type of the same
// name replaces the first.
void TypeRegistry::Add(const TypeInfo& type) { _types[type.name] = &type; }

namespace detail {

// Runs before BuildTypeInfo, which overwrites the kind with the base's for derived types; the
// choice made here lasts only for roots and records.
void SetRootKind(TypeInfo& info, std::string_view name) {
  if (name == "Component") info.kind = TypeKind::Component;
  else if (name == "Asset") info.kind = TypeKind::Asset;
  else info.kind = TypeKind::Record;
}

bool ReadNumber(const ContentValue& v, LoadContext& ctx, double& out) {
  if (!v.IsNumber()) {
    ctx.Error(std::string("expected a number, found ") + v.KindName());
    return false;
  }
  out = v.AsNumber();
  return true;
}

bool ReadFloats(const ContentValue& v, LoadContext& ctx, float* out, std::size_t count, std::size_t minCount) {
  if (!v.IsArray() || v.Size() < minCount || v.Size() > count) {
    ctx.Error("expected an array of " + std::to_string(count) + " numbers, found " +
              (v.IsArray() ? "an array of " + std::to_string(v.Size()) : std::string(v.KindName())));
    return false;
  }
  for (std::size_t i = 0; i < v.Size(); ++i) {
    if (!v.At(i).IsNumber()) {
      ctx.Error("expected numbers in the array, found " + std::string(v.At(i).KindName()));
      return false;
    }
    // Converting a double beyond float's range is undefined, so it is refused before the cast.
    if (std::abs(v.At(i).AsNumber()) > static_cast<double>(std::numeric_limits<float>::max())) {
      ctx.Error("a number in the array is too large");
      return false;
    }
    out[i] = static_cast<float>(v.At(i).AsNumber());
  }
  return true;
}

void ReadRecordFields(const TypeInfo& type, void* self, const ContentValue& v, LoadContext& ctx) {
  if (!v.IsObject()) {
    ctx.Error(std::string("expected an object with the fields of ") + type.name + ", found " + v.KindName());
    return;
  }
  // Walks the keys present in the content, so a field that is not mentioned keeps its default.
  for (const std::string& key : v.Keys()) {
    FieldScope scope(ctx, key);
    const FieldInfo* f = type.FindField(key);
    if (!f) {
      ctx.Error(std::string("unknown field of ") + type.name + DidYouMean(key, type.FieldNames()));
      continue;
    }
    f->Read(self, v.Get(key), ctx);
  }
}

void RemapRecordFields(const TypeInfo& type, void* self, const CloneMap& map) {
  for (const FieldInfo& f : type.fields) f.ops->remap(f.access(self), map);
}

}  // namespace detail

void FieldInfo::Read(void* owner, const ContentValue& value, LoadContext& ctx) const {
  void* field = access(owner);
  ops->read(field, value, ctx);
  if (!range || !ops->number) return;
  // Checks the stored value, after conversion to the field's type. A number out of range is
  // reported but stays in the field.
  const double n = ops->number(field);
  if (n >= range->min && n <= range->max) return;
  const auto text = [](double d) {
    char s[32];
    std::snprintf(s, sizeof s, "%g", d);
    return std::string(s);
  };
  ctx.Error("the number " + text(n) + " is outside " + text(range->min) + ".." + text(range->max));
}

void FieldTraits<Color>::Read(Color& f, const ContentValue& v, LoadContext& ctx) {
  if (v.IsString()) {
    const std::string s = v.AsString();
    unsigned r = 0, g = 0, b = 0, a = 255;
    // The length test is needed because sscanf ignores trailing text. "#FF8000" gives 255, 128, 0
    // and keeps alpha at 255.
    const bool ok = (s.size() == 7 && std::sscanf(s.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3) ||
                    (s.size() == 9 && std::sscanf(s.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) == 4);
    if (!ok) {
      ctx.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + Quoted(s));
      return;
    }
    f = Color::FromBytes(int(r), int(g), int(b), int(a));
    return;
  }
  // With three numbers the fourth slot is left alone, so [1, 0, 0] becomes opaque red.
  float c[4] = {0, 0, 0, 1};
  if (detail::ReadFloats(v, ctx, c, 4, 3)) f = Color(c[0], c[1], c[2], c[3]);
}

