/*
 * Turns a JSON content file into an asset, a template object or a scene's objects, gathering
 * problems as text instead of stopping at the first one. Parse reads the file, BuildObject then
 * walks the JSON recursively and creates or clones objects, and ReadFields hands each value to the
 * field reader of its type. The current object path and field stack are shared state that Error
 * puts in front of its messages, so code that moves to another object must set them. References by
 * object path are queued during the walk and resolved once the roots are known, before names are
 * checked for duplicates.
 */
#include "platform/content/content_file_loader.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/asset.h"
#include "platform/content/nearest_name.h"
#include "platform/content/resources.h"
#include "platform/instantiate.h"
#include "platform/quoted.h"
#include "platform/scene_object.h"

namespace fs = std::filesystem;
using nlohmann::json;

// Completes the type the header only declares, which keeps the JSON library out of it. The untyped
// pointers passed between the methods mostly point into this value, so it has to stay in place for
// the whole load.
struct ContentFileLoader::Json {
  json value;
};

namespace {
// Undoes the untyped pointer of the header's signatures. Nothing checks the cast, so callers must
// pass the address of a json and not of a ContentValue.
const json& J(const void* p) { return *static_cast<const json*>(p); }

// Consulted twice: BuildObject reports keys outside this set unless they name a component of a
// placed template, and ApplyOverrides uses it to tell an object's own keys from component type
// names. A new object key has to be added here as well as where it is read.
const std::set<std::string> OBJECT_KEYS = {"name",  "active",     "layer",   "position", "rotation",
                                           "scale", "components", "children", "template", "overrides"};
}  // namespace

ContentFileLoader::ContentFileLoader(Resources& resources, fs::path file, std::vector<std::string>& errors)
    : _resources(resources), _file(std::move(file)), _errors(errors) {
  _fileName = OneLine(_resources.InContent(_file).generic_string());
}

ContentFileLoader::~ContentFileLoader() {
  // The number of unlisted problems is final only when loading is over, so the line is written
  // here. The error list is held by reference and must therefore outlive the loader.
  if (_suppressed > 0)
    _errors.push_back(_fileName + ": " + std::to_string(_suppressed) + " more problem" + (_suppressed == 1 ? "" : "s") +
                      " not listed");
}

namespace {
// An object path of names from the file, each shown escaped and cut, so a path stays one short line.
std::string ShownPath(std::string_view path) {
  std::string shown;
  for (std::size_t from = 0;;) {
    const std::size_t slash = path.find('/', from);
    shown += Shown(path.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from));
    if (slash == std::string_view::npos) return shown;
    shown += '/';
    from = slash + 1;
  }
}
}  // namespace

// Builds "file: object path: field: message". The fields "Label", "points", "[2]" are shown as
// "Label.points[2]", while the counting key gets only ".Label.points", so the entries of one array
// share one count.
void ContentFileLoader::Error(std::string_view message) {
  std::string where = _fileName;
  if (!_objectPath.empty()) where += ": " + ShownPath(_objectPath);
  std::string field;
  if (!_fields.empty()) {
    std::string f;
    for (const std::string& s : _fields) {
      f += (f.empty() || s[0] == '[') ? Shown(s) : "." + Shown(s);
      if (s[0] != '[') field += "." + s;
    }
    where += ": " + f;
  }
  // A broken array of millions of entries gives a few lines, not millions.
  if (_reported >= MAX_ERRORS_PER_FILE || ++_perField[_objectPath + field] > MAX_ERRORS_PER_FIELD) {
    // With a limit of 3 per field, the fourth problem of a field lands here and uses up none of
    // the file's 20. Once the file limit is reached, the || stops before the per-field count is
    // touched.
    ++_suppressed;
    return;
  }
  ++_reported;
  _errors.push_back(where + ": " + std::string(message));
}

bool ContentFileLoader::Parse() {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(_file, ec);
  // The limit is 4 << 20, or 4194304 bytes, and a file of exactly that size still passes. If the
  // size cannot be found, the check is skipped and the open below decides.
  if (!ec && size > MAX_FILE_BYTES) {
    Error("is " + std::to_string(size) + " bytes, more than the " + std::to_string(MAX_FILE_BYTES) + " a content file may have");
    return false;
  }
  std::ifstream in;
  // A path that is no regular file leaves the stream unopened, so a missing file, a folder and a
  // failed open all end in the same message.
  if (fs::is_regular_file(_file, ec)) in.open(_file);
  if (!in.is_open() || !in) {
    Error("cannot be read");
    return false;
  }
  _json = std::make_unique<Json>();
  try {
    _json->value = json::parse(in);
  } catch (const json::exception& e) {
    // Syntax errors, and numbers a double cannot hold (1e400).
    Error(std::string("bad JSON: ") + e.what());
    return false;
  }
  return true;
}

// Copies the current object path and fields, because both will have moved on by the time the
// reference is resolved. The null type marks this entry as a reference to an object and not to a
// component.
void ContentFileLoader::DeferObject(std::string path, std::function<void(SceneObject*)> assign) {
  _deferred.push_back({std::move(path), nullptr, std::move(assign), nullptr, _objectPath, _fields});
}

void ContentFileLoader::DeferComponent(std::string path, const TypeInfo& type, std::function<void(Component*)> assign) {
  _deferred.push_back({std::move(path), &type, nullptr, std::move(assign), _objectPath, _fields});
}

// Problems go to a list of their own first, since ReportNested must know whether the name or the
// named file is at fault. An entry in _failed means the file is. Templates carry a "template:"
// prefix there, so an asset of the same name is not confused with one.
SceneObject* ContentFileLoader::LoadTemplate(std::string_view name) {
  std::vector<std::string> inner;
  SceneObject* t = _resources.LoadTemplateCollecting(name, inner);
  if (!t) ReportNested(inner, _resources._failed.count("template:" + std::string(name)) > 0);
  return t;
}

// Called for a reference to another asset, whereas the std::string overload reads this loader's
// own file. A std::string argument selects that other overload, so pass a string_view here.
Object* ContentFileLoader::LoadAsset(std::string_view name, const TypeInfo& type) {
  std::vector<std::string> inner;
  Object* o = _resources.LoadAssetCollecting(name, type, inner);
  if (!o) ReportNested(inner, _resources._failed.count(std::string(name)) > 0);
  return o;
}

// Problems of the name go through Error and get this reference's place in front. Those of a broken
// file are appended as they are, outside the limits of this file, and skipped if the same text is
// already listed.
void ContentFileLoader::ReportNested(const std::vector<std::string>& problems, bool brokenFile) {
  if (!brokenFile) {
    // The name itself is wrong (missing, of another type, circular): a problem of this reference.
    for (const std::string& p : problems) Error(p);
    return;
  }
  // The named file is broken: its own problems, which name it, are the root cause; every file that
  // uses it fails with it, and says so once.
  for (const std::string& p : problems)
    if (std::find(_errors.begin(), _errors.end(), p) == _errors.end()) _errors.push_back(p);
}

// Expects a JSON object, which callers check first. An unknown field is reported and the remaining
// ones are still read, so one pass finds several mistakes.
void ContentFileLoader::ReadFields(Object& target, const TypeInfo& type, const void* jsonPtr, bool skipType) {
  const json& j = J(jsonPtr);
  // Field readers work on the pointer fromObject returns, not on the Object base pointer, so it
  // must come from the type whose fields are looked up.
  void* self = type.fromObject(&target);
  for (auto it = j.begin(); it != j.end(); ++it) {
    // Where "type" has already chosen the class it is not a field. Overrides pass false, and there
    // the key is looked up like any other.
    if (skipType && it.key() == "type") continue;
    FieldScope scope(*this, it.key());
    const FieldInfo* f = type.FindField(it.key());
    if (!f) {
      Error("unknown field of " + type.name + DidYouMean(it.key(), type.FieldNames()));
      continue;
    }
    f->Read(self, ContentValue(&it.value()), *this);
  }
}

Object* ContentFileLoader::LoadAsset(const std::string& name, const TypeInfo& expected) {
  if (!Parse()) return nullptr;
  const json& j = _json->value;
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
    Error("expected an object with a \"type\"");
    return nullptr;
  }
  const std::string typeName = j["type"].get<std::string>();
  const TypeInfo* type = _resources.Types().Find(typeName);
  // A type that exists but is of another kind, or has no create function, is treated like an
  // unknown name. This check also makes the cast to Asset below valid.
  if (!type || type->kind != TypeKind::Asset || !type->create) {
    PushField("type");
    Error("unknown asset type " + Quoted(typeName) + DidYouMean(typeName, _resources.Types().CreatableNames(TypeKind::Asset)));
    PopField();
    return nullptr;
  }
  if (!type->IsA(expected)) {
    Error("is a " + typeName + ", but a " + expected.name + " was asked for");
    return nullptr;
  }
  // The list may already hold earlier problems, so failure is judged by growth. With 2 entries
  // before and 5 after, entries 2 to 4 are the ones remembered for this asset.
  const std::size_t before = _errors.size();
  std::unique_ptr<Object> owned(type->create());
  static_cast<Asset*>(owned.get())->SetName(name);
  Object* raw = owned.get();
  // Registered before its fields are read, so assets may refer to each other.
  _resources._assets[name] = std::move(owned);
  ReadFields(*raw, *type, &j, true);
  // Asset files have no objects to resolve a path against, so a queued reference is an error here
  // and is never resolved.
  if (!_deferred.empty()) {
    _objectPath.clear();
    Error("an asset cannot refer to objects by path; use {\"template\": name}");
  }
  // Undoes the early registration: erasing the entry destroys the asset that raw points at, so raw
  // must not be used past this point.
  if (_errors.size() > before) {
    _resources._failed[name] = std::vector<std::string>(_errors.begin() + static_cast<long>(before), _errors.end());
    _resources._assets.erase(name);
    return nullptr;
  }
  return raw;
}

// Touches only keys that are present, so a placed template keeps its own values for the others.
// ApplyOverrides relies on this when it passes an object with a single key.
void ContentFileLoader::ApplyObjectKeys(SceneObject& o, const void* jsonPtr) {
  const json& j = J(jsonPtr);
  auto vec = [&](const char* key, auto apply) {
    if (!j.contains(key)) return;
    FieldScope scope(*this, key);
    Vector3 v(0);
    // Writes three floats starting at v.x, which relies on x, y and z lying next to each other. If
    // reading fails, the transform is left as it was.
    if (detail::ReadFloats(ContentValue(&j[key]), *this, &v.x, 3, 3)) apply(v);
  };
  vec("position", [&](Vector3 v) { o.GetTransform().SetLocalPosition(v); });
  vec("rotation", [&](Vector3 v) { o.GetTransform().SetLocalRotation(Math::Euler(v)); });
  vec("scale", [&](Vector3 v) { o.GetTransform().SetLocalScale(v); });
  if (j.contains("active")) {
    FieldScope scope(*this, "active");
    bool active = true;
    FieldTraits<bool>::Read(active, ContentValue(&j["active"]), *this);
    o.SetActive(active);
  }
  if (j.contains("layer")) {
    FieldScope scope(*this, "layer");
    if (!j["layer"].is_string()) {
      Error("expected a layer name");
    } else {
      const std::string name = j["layer"].get<std::string>();
      const LayerTable& table = _resources.Layers();
      const int layer = table.NameToLayer(name);
      if (layer == LayerTable::NOT_FOUND) {
        // The list of names is needed only for the suggestion, so it is built only on failure.
        // Layers without a name are left out.
        std::vector<std::string> known;
        for (int i = 0; i < LayerTable::COUNT; ++i)
          if (!table.LayerToName(i).empty()) known.push_back(table.LayerToName(i));
        Error("unknown physics layer " + Quoted(name) + DidYouMean(name, known));
      } else {
        o.SetLayer(layer);
      }
    }
  }
}

void ContentFileLoader::AddComponents(SceneObject& o, const void* jsonPtr, const std::string& path) {
  const json& comps = J(jsonPtr);
  if (!comps.is_array()) {
    PushField("components");
    Error("expected an array");
    PopField();
    return;
  }
  for (std::size_t i = 0; i < comps.size(); ++i) {
    // Set again on every pass, because the path is shared by the whole loader and errors of this
    // entry must name this object.
    _objectPath = path;
    const json& c = comps[i];
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      PushField("components[" + std::to_string(i) + "]");
      Error("expected an object with a \"type\"");
      PopField();
      continue;
    }
    const std::string typeName = c["type"].get<std::string>();
    const TypeInfo* type = _resources.Types().Find(typeName);
    if (!type || type->kind != TypeKind::Component || !type->create) {
      // From here on the type name stands for the entry in messages, where an entry without a
      // usable type is shown by its index, such as "components[2]".
      PushField(typeName);
      Error("unknown component type" + DidYouMean(typeName, _resources.Types().CreatableNames(TypeKind::Component)));
      PopField();
      continue;
    }
    Component* comp = o.AddComponent(*type);
    FieldScope scope(*this, typeName);
    ReadFields(*comp, *type, &c, true);
  }
}

// Returns nullptr when no object could be made, with the reason already reported. Problems found
// after creation leave the object in place, so a non-null result does not mean an error-free one.
SceneObject* ContentFileLoader::BuildObject(const void* jsonPtr, Transform* parent, const std::string& parentPath) {
  const json& j = J(jsonPtr);
  // Counts down in its destructor, so each of the early returns restores the depth. A root has
  // depth 1, so with a limit of 64 the 65th level is refused.
  struct DepthScope {
    int& depth;
    explicit DepthScope(int& d) : depth(++d) {}
    ~DepthScope() { --depth; }
  } depth(_depth);
  if (_depth > MAX_DEPTH) {
    // The object's own name has not been read yet, so the problem is placed at the parent.
    _objectPath = parentPath;
    Error("objects are nested more than " + std::to_string(MAX_DEPTH) + " deep");
    return nullptr;
  }
  if (!j.is_object()) {
    _objectPath = parentPath;
    Error("expected an object, found " + std::string(ContentValue(&j).KindName()));
    return nullptr;
  }
  std::string name;
  // A "name" that is not a string counts as missing: a placed template then falls back to the
  // template's name, and a plain object is refused.
  if (j.contains("name") && j["name"].is_string()) name = j["name"].get<std::string>();
  const bool placed = j.contains("template");
  SceneObject* proto = nullptr;
  if (placed) {
    if (!j["template"].is_string()) {
      _objectPath = parentPath.empty() ? name : parentPath + "/" + name;
      PushField("template");
      Error("expected a template name");
      PopField();
      return nullptr;
    }
    const std::string templateName = j["template"].get<std::string>();
    // Unnamed, a placed template takes the template's name.
    const std::string& shown = name.empty() ? templateName : name;
    // Set before the template is loaded, so a failure is reported at the object that asked for it.
    // Under "Hud", an unnamed placement of "Button" is shown as "Hud/Button".
    _objectPath = parentPath.empty() ? shown : parentPath + "/" + shown;
    proto = LoadTemplate(templateName);
    if (!proto) return nullptr;
    if (name.empty()) name = proto->Name();
  } else if (name.empty()) {
    _objectPath = parentPath;
    Error("an object needs a \"name\"");
    return nullptr;
  }
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  _objectPath = path;
  // A placed template may name its root's components directly: {"template": "T", "Label": {fields}}.
  auto rootOverride = [&](const std::string& key) { return placed && IsComponentType(key); };
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!OBJECT_KEYS.count(it.key()) && !rootOverride(it.key())) {
      FieldScope scope(*this, it.key());
      if (IsComponentType(it.key()))
        Error("only a placed template's components can be changed here; add components with \"components\"");
      else
        Error("unknown key of an object" + DidYouMean(it.key(), std::vector<std::string>(OBJECT_KEYS.begin(), OBJECT_KEYS.end())));
    }
  if (j.contains("overrides") && !placed) Error("\"overrides\" only applies to a placed template");

  SceneObject* o = nullptr;
  if (placed) {
    // The changes below are applied to the object returned here and not to proto, which belongs to
    // the loaded template.
    o = CloneInto(*_store, *proto, parent);
    o->SetName(name);
  } else {
    o = _store->Create(name, parent);
  }
  // The order decides which value wins: the object's own keys come first, then components named
  // directly, then "overrides". New children are built last, so the override paths are looked up
  // before they exist.
  ApplyObjectKeys(*o, &j);
  if (placed)
    for (auto it = j.begin(); it != j.end(); ++it)
      if (rootOverride(it.key())) OverrideComponent(*o, it.key(), &it.value());
  if (placed && j.contains("overrides")) ApplyOverrides(*o, &j["overrides"]);

  if (j.contains("components")) AddComponents(*o, &j["components"], path);
  if (j.contains("children")) {
    const json& children = j["children"];
    if (!children.is_array()) {
      PushField("children");
      Error("expected an array");
      PopField();
    } else {
      // The result is ignored on purpose: a child that fails has reported why, and its siblings
      // are still built.
      for (const json& child : children) BuildObject(&child, &o->GetTransform(), path);
    }
  }
  _objectPath = path;
  return o;
}

void ContentFileLoader::ApplyOverrides(SceneObject& root, const void* jsonPtr) {
  const json& overrides = J(jsonPtr);
  // A copy, because the loop overwrites _objectPath for each target and the caller needs the old
  // value back at the end.
  const std::string rootPath = _objectPath;
  if (!overrides.is_object()) {
    PushField("overrides");
    Error("expected an object of {\"path\": {\"Component\": {fields}}}");
    PopField();
    return;
  }
  // The JSON library iterates an object's keys in sorted order, not file order, so the "" entry
  // for the root is applied first wherever it was written.
  for (auto it = overrides.begin(); it != overrides.end(); ++it) {
    SceneObject* target = it.key().empty() ? &root : nullptr;
    if (!target)
      if (Transform* t = root.GetTransform().Find(it.key())) target = &t->GetSceneObject();
    // Set before the target is checked, so that a wrong path is shown in full: key "Panel/Text"
    // under "Hud/Score" becomes "Hud/Score/Panel/Text".
    _objectPath = it.key().empty() ? rootPath : rootPath + "/" + it.key();
    if (!target) {
      Error("the template has no such object");
      continue;
    }
    if (!it.value().is_object()) {
      Error("expected an object of {\"Component\": {fields}}");
      continue;
    }
    for (auto c = it.value().begin(); c != it.value().end(); ++c) {
      if (c.key() == "components") {
        AddComponents(*target, &c.value(), _objectPath);
        continue;
      }
      if (c.key() == "children" && c.value().is_array()) {
        // BuildObject takes the parent path by reference and overwrites _objectPath, so it must be
        // given a copy. Otherwise, after child A of "P", child B would be placed at "P/A/B"
        // instead of "P/B".
        const std::string targetPath = _objectPath;
        for (const json& child : c.value()) BuildObject(&child, &target->GetTransform(), targetPath);
        _objectPath = targetPath;
        continue;
      }
      if (OBJECT_KEYS.count(c.key())) {
        // Wraps the one key in an object so that ApplyObjectKeys can read it without seeing its
        // neighbours, which may be component names.
        json single = json::object({{c.key(), c.value()}});
        ApplyObjectKeys(*target, &single);
        continue;
      }
      OverrideComponent(*target, c.key(), &c.value());
    }
  }
  _objectPath = rootPath;
}

bool ContentFileLoader::IsComponentType(const std::string& name) const {
  const TypeInfo* type = _resources.Types().Find(name);
  return type && type->kind == TypeKind::Component;
}

void ContentFileLoader::OverrideComponent(SceneObject& target, const std::string& typeName, const void* jsonPtr) {
  FieldScope scope(*this, typeName);
  const TypeInfo* type = _resources.Types().Find(typeName);
  Component* comp = type ? target.GetComponent(*type) : nullptr;
  if (!comp) {
    Error("no such component on the object");
    return;
  }
  if (!J(jsonPtr).is_object()) {
    Error("expected an object of fields");
    return;
  }
  // Uses the type of the component actually found, not the one named in the file, so the known
  // fields are those of its own class.
  ReadFields(*comp, *comp->GetTypeInfo(), jsonPtr, false);
}

void ContentFileLoader::CheckUniqueNames(const std::vector<SceneObject*>& siblings, const std::string& parentPath) {
  // The keys are views, so the strings that Name() refers to must stay in place while the map is
  // in use.
  std::map<std::string_view, std::size_t> firstOf;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    const std::string& name = siblings[i]->Name();
    // emplace keeps the existing entry, so later twins are all compared with the first. For roots
    // A, B, A the third finds index 0, and the message says "roots 1 and 3".
    const auto [first, isNew] = firstOf.emplace(name, i);
    if (isNew) continue;
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    _objectPath = parentPath;
    _fields.clear();
    Error(Quoted(path) + " and " + Quoted(path) + " are two objects of one name (" +
          (parentPath.empty() ? "roots " : "children ") + std::to_string(first->second + 1) + " and " +
          std::to_string(i + 1) + (parentPath.empty() ? "" : " of " + Quoted(parentPath)) +
          "); a path reaches only the first");
  }
  // Descends into every sibling, including the twins just reported, so the whole tree below is
  // checked in one call.
  for (SceneObject* o : siblings) {
    std::vector<SceneObject*> children;
    for (Transform* t : o->GetTransform().Children()) children.push_back(&t->GetSceneObject());
    CheckUniqueNames(children, parentPath.empty() ? o->Name() : parentPath + "/" + o->Name());
  }
}

// In a template, paths start below the root, and "" or "." means the root itself. In a scene the
// first part names a root: "Hud/Panel/Text" looks for root "Hud" and then for "Panel/Text" inside
// it.
SceneObject* ContentFileLoader::ResolvePath(const std::string& path) const {
  if (_isTemplate) {
    if (_roots.empty()) return nullptr;
    if (path.empty() || path == ".") return _roots[0];
    Transform* t = _roots[0]->GetTransform().Find(path);
    return t ? &t->GetSceneObject() : nullptr;
  }
  const std::size_t slash = path.find('/');
  const std::string first = path.substr(0, slash);
  for (SceneObject* r : _roots) {
    if (r->Name() != first) continue;
    if (slash == std::string::npos) return r;
    // If nothing is found, the loop goes on, since a later root may have the same name and contain
    // the path.
    if (Transform* t = r->GetTransform().Find(path.substr(slash + 1))) return &t->GetSceneObject();
  }
  return nullptr;
}

void ContentFileLoader::ResolveDeferred() {
  // Moved out first, so an assign function that defers again adds to a fresh list and does not
  // disturb this loop.
  std::vector<Deferred> deferred = std::move(_deferred);
  _deferred.clear();
  for (Deferred& d : deferred) {
    // Puts back the place where the reference was written, so errors point at that field and not
    // at the end of the file.
    _objectPath = d.objectPath;
    _fields = d.fields;
    SceneObject* target = ResolvePath(d.path);
    if (!target) {
      Error("refers to " + Quoted(d.path) + ", which is not an object of this file");
      continue;
    }
    if (!d.type) {
      d.assignObject(target);
      continue;
    }
    Component* c = target->GetComponent(*d.type);
    if (!c) {
      Error("refers to " + Quoted(d.path) + ", which has no " + d.type->name);
      continue;
    }
    d.assignComponent(c);
  }
  _fields.clear();
}

SceneObject* ContentFileLoader::LoadTemplate(ObjectStore& store) {
  _isTemplate = true;
  _store = &store;
  if (!Parse()) return nullptr;
  SceneObject* root = BuildObject(&_json->value, nullptr, "");
  if (!root) return nullptr;
  // Must be set before ResolveDeferred, because ResolvePath searches only _roots.
  _roots = {root};
  ResolveDeferred();
  std::vector<SceneObject*> children;
  for (Transform* t : root->GetTransform().Children()) children.push_back(&t->GetSceneObject());
  CheckUniqueNames(children, root->Name());
  _objectPath.clear();
  return root;
}

std::vector<SceneObject*> ContentFileLoader::LoadScene(ObjectStore& store) {
  _store = &store;
  if (!Parse()) return {};
  const json& j = _json->value;
  if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
    Error("expected {\"objects\": [...]}");
    return {};
  }
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "objects") {
      FieldScope scope(*this, it.key());
      Error("unknown key of a scene");
    }
  // References between roots may point forwards, so all roots are collected before any is
  // resolved. A root that could not be built is left out, and the others are still returned.
  for (const json& o : j["objects"])
    if (SceneObject* root = BuildObject(&o, nullptr, "")) _roots.push_back(root);
  _objectPath.clear();
  ResolveDeferred();
  CheckUniqueNames(_roots, "");
  _objectPath.clear();
  return _roots;
}

const std::filesystem::path& ContentFileLoader::ContentDir() const { return _resources.ContentDir(); }
