#pragma once
// What a field reader may ask of the loader: report an error at the current place, defer a
// reference until every object of the file exists, or load something else by name.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

class Object;
class SceneObject;
class Component;
class TypeInfo;

class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // Reports a problem at the current file, object path and field.
  virtual void Error(std::string_view message) = 0;
  // Resolves `path` (an object path inside the file being loaded) once all its objects exist.
  virtual void DeferObject(std::string path, std::function<void(SceneObject*)> assign) = 0;
  // The same, for the component of `type` on that object.
  virtual void DeferComponent(std::string path, const TypeInfo& type, std::function<void(Component*)> assign) = 0;
  // A template object by name, or nullptr after reporting an error.
  virtual SceneObject* LoadTemplate(std::string_view name) = 0;
  // A configuration asset (or other named resource) of the given type, or nullptr after an error.
  virtual Object* LoadAsset(std::string_view name, const TypeInfo& type) = 0;
  // The content folder being read (where its fonts are).
  virtual const std::filesystem::path& ContentDir() const = 0;
  // Pushes a field name (or "[i]") onto the current location while reading nested values.
  virtual void PushField(std::string_view name) = 0;
  virtual void PopField() = 0;
};

class FieldScope {
 public:
  FieldScope(LoadContext& ctx, std::string_view name) : _ctx(ctx) { _ctx.PushField(name); }
  ~FieldScope() { _ctx.PopField(); }
  FieldScope(const FieldScope&) = delete;
  FieldScope& operator=(const FieldScope&) = delete;

 private:
  LoadContext& _ctx;
};
