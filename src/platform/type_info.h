#pragma once
// Reflection of authored fields. A class declares its fields once:
//
//   class EnemyInfo : public Component {
//     RS_REFLECT(EnemyInfo, Component)
//    public:
//     static void Reflect(TypeBuilder<EnemyInfo>& t) { t.Field("_hitPoints", &EnemyInfo::_hitPoints); }
//   };
//
// The content loader reads fields by these names, and cloning copies them (remapping references
// that point inside the cloned hierarchy). Content names only the types its engine's TypeRegistry
// holds: each layer adds its own when the engine is made.
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/content/content_value.h"
#include "platform/content/load_context.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/quoted.h"

class Asset;
class SceneObject;
class Component;

using CloneMap = std::unordered_map<ObjectId, Object*, ObjectIdHash>;

struct FieldOps {
  void (*read)(void* field, const ContentValue& value, LoadContext& ctx);
  void (*copy)(void* dst, const void* src);
  void (*remap)(void* field, const CloneMap& map);
  double (*number)(const void* field);  // numeric fields only; nullptr otherwise
};

// The values a numeric field may take: what the game can run on, so that content outside it is
// refused with its file and field rather than played (a wait of 1e9 s, a level number past any).
struct FieldRange {
  double min, max;
};

struct FieldInfo {
  std::string name;
  std::function<void*(void*)> access;  // owner (as its own most-derived reflected type) -> field
  const FieldOps* ops = nullptr;
  std::optional<FieldRange> range;

  // Reads the field of `owner` from `value`; a number outside the range is an error of the field.
  void Read(void* owner, const ContentValue& value, LoadContext& ctx) const;
};

enum class TypeKind { Component, Asset, Record };

class TypeInfo {
 public:
  std::string name;
  TypeKind kind = TypeKind::Record;
  const TypeInfo* base = nullptr;
  std::vector<FieldInfo> fields;  // own fields and those of the bases
  std::function<Object*()> create;        // components and assets that can be made; empty otherwise
  void* (*fromObject)(Object*) = nullptr;  // Object* -> pointer to this type, for field access
  std::uint8_t frameHooks = 0xff;          // components: the per-frame hooks the class overrides
  std::uint8_t physicsNotices = 0xff;      // components: the physics notices the class overrides

  const FieldInfo* FindField(std::string_view fieldName) const;
  std::vector<std::string> FieldNames() const;
  bool IsA(const TypeInfo& other) const;

  // Copies every field of `src` into `dst` (both of this type) and remaps references through `map`.
  void CopyFields(Object& dst, const Object& src, const CloneMap& map) const;

};

template <class T>
const TypeInfo& TypeOf();

// The types that an engine's content may name, by name.
class TypeRegistry {
 public:
  template <class... T>
  void Add() {
    (Add(TypeOf<T>()), ...);
  }
  void Add(const TypeInfo& type);
  const TypeInfo* Find(std::string_view typeName) const;
  // The names of the types of `kind` that content can create.
  std::vector<std::string> CreatableNames(TypeKind kind) const;

 private:
  std::map<std::string, const TypeInfo*, std::less<>> _types;
};

// The per-frame hooks (FrameHook bits) and the physics notices (PhysicsNotice bits) that a
// component class overrides; defined with Component.
template <class T>
constexpr std::uint8_t FrameHooksOf();
template <class T>
constexpr std::uint8_t PhysicsNoticesOf();

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : _info(info) {}

  template <class F, class C>
    requires std::is_base_of_v<C, T> || std::is_same_v<C, T>
  TypeBuilder& Field(const char* name, F C::*member);
  template <class F, class C>
    requires(std::is_base_of_v<C, T> || std::is_same_v<C, T>) && std::is_arithmetic_v<F>
  TypeBuilder& Field(const char* name, F C::*member, FieldRange range);

 private:
  TypeInfo& _info;
};

// ---- field readers ---------------------------------------------------------------------------

template <class T, class Enable = void>
struct FieldTraits;

template <class T>
const FieldOps& OpsOf();

namespace detail {
bool ReadNumber(const ContentValue& v, LoadContext& ctx, double& out);
bool ReadFloats(const ContentValue& v, LoadContext& ctx, float* out, std::size_t count, std::size_t minCount);
void ReadRecordFields(const TypeInfo& type, void* self, const ContentValue& v, LoadContext& ctx);
void RemapRecordFields(const TypeInfo& type, void* self, const CloneMap& map);
}  // namespace detail

template <>
struct FieldTraits<bool> {
  static void Read(bool& f, const ContentValue& v, LoadContext& ctx) {
    if (v.IsBool()) f = v.AsBool();
    else if (v.IsInteger() && (v.AsInteger() == 0 || v.AsInteger() == 1)) f = v.AsInteger() == 1;
    else ctx.Error(std::string("expected a boolean, found ") + v.KindName());
  }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(T& f, const ContentValue& v, LoadContext& ctx) {
    if constexpr (std::is_integral_v<T>) {
      if (!v.IsInteger()) {
        ctx.Error(std::string("expected an integer, found ") + v.KindName());
        return;
      }
      const long long n = v.AsInteger();
      const bool above = std::is_unsigned_v<T> ? v.AsNumber() > static_cast<double>(std::numeric_limits<T>::max())
                                               : n > static_cast<long long>(std::numeric_limits<T>::max());
      if (above || n < static_cast<long long>(std::numeric_limits<T>::min())) {
        ctx.Error("the integer is outside " + std::to_string(std::numeric_limits<T>::min()) + ".." +
                  std::to_string(std::numeric_limits<T>::max()));
        return;
      }
      f = static_cast<T>(n);
    } else {
      double d;
      if (!detail::ReadNumber(v, ctx, d)) return;
      if (std::abs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
        ctx.Error("the number is too large for the field");
        return;
      }
      f = static_cast<T>(d);
    }
  }
};

template <>
struct FieldTraits<std::string> {
  static void Read(std::string& f, const ContentValue& v, LoadContext& ctx) {
    if (v.IsString()) f = v.AsString();
    else if (v.IsNull()) f.clear();
    else ctx.Error(std::string("expected a string, found ") + v.KindName());
  }
};

template <>
struct FieldTraits<Vector2> {
  static void Read(Vector2& f, const ContentValue& v, LoadContext& ctx) { detail::ReadFloats(v, ctx, &f.x, 2, 2); }
};
template <>
struct FieldTraits<Vector3> {
  static void Read(Vector3& f, const ContentValue& v, LoadContext& ctx) { detail::ReadFloats(v, ctx, &f.x, 3, 3); }
};
// Rotations are written as Euler angles in degrees [x, y, z].
template <>
struct FieldTraits<Vector4> {
  static void Read(Vector4& f, const ContentValue& v, LoadContext& ctx) { detail::ReadFloats(v, ctx, &f.x, 4, 4); }
};
template <>
struct FieldTraits<Quaternion> {
  static void Read(Quaternion& f, const ContentValue& v, LoadContext& ctx) {
    Vector3 e(0);
    if (detail::ReadFloats(v, ctx, &e.x, 3, 3)) f = Math::Euler(e);
  }
};
// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldTraits<Color> {
  static void Read(Color& f, const ContentValue& v, LoadContext& ctx);
};

// Enums are written by name (or by number). Declare the names with RS_ENUM_NAMES.
template <class E>
struct EnumEntry {
  std::string_view name;
  E value;
};
template <class E>
struct EnumNames;

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(E& f, const ContentValue& v, LoadContext& ctx) {
    if (v.IsInteger()) {
      // Only the numbers of named values: any other would index past the tables behind the enum.
      const long long n = v.AsInteger();
      for (const auto& e : EnumNames<E>::Entries())
        if (static_cast<long long>(e.value) == n) {
          f = e.value;
          return;
        }
      ctx.Error("unknown value " + std::to_string(n) + " (expected one of: " + KnownNames() + ")");
      return;
    }
    if (v.IsString()) {
      const std::string s = v.AsString();
      for (const auto& e : EnumNames<E>::Entries())
        if (e.name == s) {
          f = e.value;
          return;
        }
      ctx.Error("unknown value " + Quoted(s) + " (expected one of: " + KnownNames() + ")");
      return;
    }
    ctx.Error(std::string("expected a name, found ") + v.KindName());
  }
  static std::string KnownNames() {
    std::string known;
    for (const auto& e : EnumNames<E>::Entries()) known += (known.empty() ? "" : ", ") + std::string(e.name);
    return known;
  }
};

#define RS_ENUM_NAMES(E, ...)                                          \
  template <>                                                          \
  struct EnumNames<E> {                                                \
    static std::span<const EnumEntry<E>> Entries() {                   \
      static const EnumEntry<E> entries[] = {__VA_ARGS__};             \
      return entries;                                                  \
    }                                                                  \
  };

// A reference to a scene object (a path inside the file, or {"template": name}) or to a component
// (the same, naming the object that carries it).
template <class T>
struct FieldTraits<Handle<T>> {
  static void Read(Handle<T>& f, const ContentValue& v, LoadContext& ctx) {
    if (v.IsNull()) {
      f.Reset();
      return;
    }
    Handle<T>* field = &f;
    if (v.IsObject() && v.Has("template") && v.Get("template").IsString()) {
      SceneObject* t = ctx.LoadTemplate(v.Get("template").AsString());
      if (!t) return;
      Assign(*field, t, ctx);
      return;
    }
    if (!v.IsString()) {
      ctx.Error(std::string("expected an object path or {\"template\": name}, found ") + v.KindName());
      return;
    }
    if constexpr (std::is_same_v<T, SceneObject>) {
      ctx.DeferObject(v.AsString(), [field](SceneObject* o) { *field = Handle<T>(o); });
    } else {
      ctx.DeferComponent(v.AsString(), TypeOf<T>(), [field](Component* c) { *field = Handle<T>(static_cast<T*>(c)); });
    }
  }
  static void Assign(Handle<T>& f, SceneObject* object, LoadContext& ctx);
  static void Remap(Handle<T>& f, const CloneMap& map) {
    if (auto it = map.find(f.Id()); it != map.end()) f = Handle<T>(static_cast<T*>(it->second));
  }
};

// A configuration asset (or another named resource) by name. Assets live for the whole run.
template <class T>
struct FieldTraits<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
  static void Read(T*& f, const ContentValue& v, LoadContext& ctx) {
    if (v.IsNull()) {
      f = nullptr;
      return;
    }
    if (!v.IsString()) {
      ctx.Error(std::string("expected an asset name, found ") + v.KindName());
      return;
    }
    f = static_cast<T*>(ctx.LoadAsset(v.AsString(), TypeOf<T>()));
  }
};

template <class E>
struct FieldTraits<std::vector<E>> {
  static void Read(std::vector<E>& f, const ContentValue& v, LoadContext& ctx) {
    if (!v.IsArray()) {
      ctx.Error(std::string("expected an array, found ") + v.KindName());
      return;
    }
    f.clear();
    f.resize(v.Size());
    for (std::size_t i = 0; i < f.size(); ++i) {
      FieldScope scope(ctx, "[" + std::to_string(i) + "]");
      if constexpr (std::is_same_v<E, bool>) {
        bool b = false;
        FieldTraits<bool>::Read(b, v.At(i), ctx);
        f[i] = b;
      } else {
        FieldTraits<E>::Read(f[i], v.At(i), ctx);
      }
    }
  }
  static void Remap(std::vector<E>& f, const CloneMap& map) {
    if constexpr (requires(E& e) { FieldTraits<E>::Remap(e, map); })
      for (E& e : f) FieldTraits<E>::Remap(e, map);
  }
};

// A plain record with its own Reflect, written as a JSON object.
template <class R>
struct FieldTraits<R, std::enable_if_t<std::is_class_v<R> && requires(TypeBuilder<R>& b) { R::Reflect(b); } &&
                                       !std::is_base_of_v<Object, R>>> {
  static void Read(R& f, const ContentValue& v, LoadContext& ctx) { detail::ReadRecordFields(TypeOf<R>(), &f, v, ctx); }
  static void Remap(R& f, const CloneMap& map) { detail::RemapRecordFields(TypeOf<R>(), &f, map); }
};

template <class T>
auto NumberOf() -> double (*)(const void*) {
  if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
    return [](const void* field) { return static_cast<double>(*static_cast<const T*>(field)); };
  else
    return nullptr;
}

template <class T>
const FieldOps& OpsOf() {
  static const FieldOps ops{
      [](void* field, const ContentValue& v, LoadContext& ctx) { FieldTraits<T>::Read(*static_cast<T*>(field), v, ctx); },
      [](void* dst, const void* src) { *static_cast<T*>(dst) = *static_cast<const T*>(src); },
      [](void* field, const CloneMap& map) {
        if constexpr (requires(T& f) { FieldTraits<T>::Remap(f, map); }) FieldTraits<T>::Remap(*static_cast<T*>(field), map);
      },
      NumberOf<T>()};
  return ops;
}

template <class T>
template <class F, class C>
  requires std::is_base_of_v<C, T> || std::is_same_v<C, T>
TypeBuilder<T>& TypeBuilder<T>::Field(const char* name, F C::*member) {
  _info.fields.push_back({name, [member](void* self) -> void* { return &(static_cast<C*>(static_cast<T*>(self))->*member); },
                          &OpsOf<F>()});
  return *this;
}

template <class T>
template <class F, class C>
  requires(std::is_base_of_v<C, T> || std::is_same_v<C, T>) && std::is_arithmetic_v<F>
TypeBuilder<T>& TypeBuilder<T>::Field(const char* name, F C::*member, FieldRange range) {
  Field(name, member);
  _info.fields.back().range = range;
  return *this;
}

// ---- declaring reflected types ---------------------------------------------------------------

// Inside a class body: names the class and its reflected base (Object for roots, void for records).
#define RS_REFLECT(T, BaseT)                                                      \
 public:                                                                          \
  using ReflectBase = BaseT;                                                      \
  static constexpr const char* TypeName = #T;                                     \
  const TypeInfo* GetTypeInfo() const override { return &TypeOf<T>(); }           \
                                                                                  \
 private:

#define RS_RECORD(T)                          \
 public:                                      \
  using ReflectBase = void;                   \
  static constexpr const char* TypeName = #T;

namespace detail {
template <class T>
void BuildTypeInfo(TypeInfo& info) {
  using B = typename T::ReflectBase;
  info.name = T::TypeName;
  if constexpr (!std::is_same_v<B, void> && !std::is_same_v<B, Object>) {
    const TypeInfo& base = TypeOf<B>();
    info.base = &base;
    info.kind = base.kind;
    for (const FieldInfo& f : base.fields)
      info.fields.push_back({f.name, [acc = f.access](void* self) { return acc(static_cast<B*>(static_cast<T*>(self))); }, f.ops});
  }
  if constexpr (std::is_base_of_v<Object, T>) {
    info.fromObject = [](Object* o) -> void* { return static_cast<T*>(o); };
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      info.create = []() -> Object* { return new T(); };
    if constexpr (std::is_base_of_v<Component, T>) {
      info.frameHooks = FrameHooksOf<T>();
      info.physicsNotices = PhysicsNoticesOf<T>();
    }
  }
  if constexpr (requires(TypeBuilder<T>& b) { T::Reflect(b); }) {
    TypeBuilder<T> builder(info);
    T::Reflect(builder);
  }
}
void SetRootKind(TypeInfo& info, std::string_view name);
}  // namespace detail

template <class T>
const TypeInfo& TypeOf() {
  static const TypeInfo* info = [] {
    auto* t = new TypeInfo();
    detail::SetRootKind(*t, T::TypeName);
    detail::BuildTypeInfo<T>(*t);
    return t;
  }();
  return *info;
}
