#pragma once
// Reads one content file (an asset, a template or a scene) into objects, collecting every problem
// with its file, object path and field. Used by Resources only.
#include <filesystem>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/load_context.h"

class Resources;
class ObjectStore;
class Transform;
class TypeInfo;

class ContentFileLoader final : public LoadContext {
 public:
  // Larger files are refused before they are read: no authored file comes near it.
  static constexpr std::uintmax_t MAX_FILE_BYTES = 4 << 20;
  // Objects nested deeper (children of children ...) are refused.
  static constexpr int MAX_DEPTH = 64;
  // Problems listed per file and per field; the rest are counted in one closing line.
  static constexpr int MAX_ERRORS_PER_FILE = 20;
  static constexpr int MAX_ERRORS_PER_FIELD = 3;

  ContentFileLoader(Resources& resources, std::filesystem::path file, std::vector<std::string>& errors);
  ~ContentFileLoader() override;

  Object* LoadAsset(const std::string& name, const TypeInfo& expected);
  SceneObject* LoadTemplate(ObjectStore& store);
  std::vector<SceneObject*> LoadScene(ObjectStore& store);

  void Error(std::string_view message) override;
  void DeferObject(std::string path, std::function<void(SceneObject*)> assign) override;
  void DeferComponent(std::string path, const TypeInfo& type, std::function<void(Component*)> assign) override;
  SceneObject* LoadTemplate(std::string_view name) override;
  Object* LoadAsset(std::string_view name, const TypeInfo& type) override;
  void PushField(std::string_view name) override { _fields.emplace_back(name); }
  void PopField() override { _fields.pop_back(); }
  const std::filesystem::path& ContentDir() const override;

 private:
  struct Json;
  struct Deferred {
    std::string path;
    const TypeInfo* type;
    std::function<void(SceneObject*)> assignObject;
    std::function<void(Component*)> assignComponent;
    std::string objectPath;
    std::vector<std::string> fields;
  };
  bool Parse();
  // Problems of a nested load: the reference's own, or the root cause in a broken file.
  void ReportNested(const std::vector<std::string>& problems, bool brokenFile);
  // Siblings, and the roots of a scene, need names of their own: a path reaches only the first.
  void CheckUniqueNames(const std::vector<SceneObject*>& siblings, const std::string& parentPath);
  SceneObject* BuildObject(const void* json, Transform* parent, const std::string& parentPath);
  void AddComponents(SceneObject& object, const void* json, const std::string& path);
  void ReadFields(Object& target, const TypeInfo& type, const void* json, bool skipType);
  void ApplyOverrides(SceneObject& root, const void* json);
  // Reads fields into the component of that type on the object (of a placed template).
  void OverrideComponent(SceneObject& target, const std::string& typeName, const void* json);
  bool IsComponentType(const std::string& name) const;
  void ApplyObjectKeys(SceneObject& object, const void* json);
  void ResolveDeferred();
  SceneObject* ResolvePath(const std::string& path) const;

  Resources& _resources;
  std::filesystem::path _file;
  std::string _fileName;
  std::vector<std::string>& _errors;
  std::unique_ptr<Json> _json;
  ObjectStore* _store = nullptr;
  std::string _objectPath;
  std::vector<std::string> _fields;
  std::vector<Deferred> _deferred;
  bool _isTemplate = false;
  std::vector<SceneObject*> _roots;
  int _depth = 0;
  int _reported = 0;
  int _suppressed = 0;
  std::map<std::string, int> _perField;  // by the field's place with its array indices left out
};
