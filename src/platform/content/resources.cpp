#include "platform/content/resources.h"

#include <algorithm>
#include <fstream>
#include <utility>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/asset.h"
#include "platform/content/content_file_loader.h"
#include "platform/content/nearest_name.h"
#include "platform/log.h"
#include "platform/quoted.h"
#include "platform/registration.h"
#include "platform/scene_object.h"

namespace fs = std::filesystem;

namespace {
// Paths from content (the level list) and from the list of late files name a file inside the
// content folder only.
bool InsideContent(std::string_view path) {
  const fs::path p(path);
  // The root name is tested separately because on Windows "C:x" has one without being absolute.
  if (p.empty() || p.is_absolute() || p.has_root_name()) return false;
  // Whole path elements are compared, so "scenes/../x" is refused while a file called "a..b"
  // passes.
  for (const fs::path& part : p)
    if (part == "..") return false;
  return true;
}
}  // namespace

Resources::Resources(fs::path contentDir, unsigned table) : _table(table), _dir(std::move(contentDir)) {
  RegisterPlatform(*this);
  Index();
}
Resources::~Resources() {
  // Templates go first, while the assets and the other members still exist, in case a prototype's
  // destructor reaches for an asset it uses.
  _templates.clear();
  _assets.clear();
}

fs::path Resources::DefaultContentDir() {
  if (const char* env = std::getenv("RAILSHOT_CONTENT")) return env;
  // Next to the executable when installed, else the source tree's content folder.
  std::error_code ec;
  // Where /proc is missing this sets ec instead of throwing, and the folder fixed at build time is
  // used.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && fs::is_directory(exe.parent_path() / "content")) return exe.parent_path() / "content";
  return RAILSHOT_DEFAULT_CONTENT_DIR;
}

void Resources::RegisterFileLoader(const TypeInfo& type, std::vector<std::string> extensions, FileLoader loader,
                                   StandIn standIn) {
  // Only the address of the type is kept, so the TypeInfo must outlive this object.
  _fileLoaders.push_back({&type, std::move(extensions), std::move(loader), std::move(standIn)});
}

// Matches in both directions, so a request for a base type also finds the loader of a derived one.
// The first registered match wins. The result points into _fileLoaders and is good only until the
// next registration.
const Resources::FileLoaderEntry* Resources::LoaderFor(const TypeInfo& type) const {
  for (const FileLoaderEntry& e : _fileLoaders)
    if (type.IsA(*e.type) || e.type->IsA(type)) return &e;
  return nullptr;
}

void Resources::AddSceneValidator(SceneValidator validator) { _sceneValidators.push_back(std::move(validator)); }

void Resources::AddContentCheck(ContentCheck check) { _contentChecks.push_back(std::move(check)); }

bool Resources::Has(std::string_view name, const TypeInfo& type) {
  std::vector<std::string> errors;
  return LoadAssetCollecting(name, type, errors) != nullptr;
}

SceneObject* Resources::FindTemplate(std::string_view name) {
  std::vector<std::string> errors;
  return LoadTemplateCollecting(name, errors);
}

std::string Resources::AssetFile(std::string_view name) const {
  auto it = _assetFiles.find(name);
  return it == _assetFiles.end() ? std::string() : InContent(it->second).generic_string();
}

std::vector<std::string> Resources::AssetNames() const {
  std::vector<std::string> names;
  names.reserve(_assetFiles.size());
  for (const auto& [name, path] : _assetFiles) names.push_back(name);
  return names;
}

std::string Resources::TemplateFile(std::string_view name) const {
  auto it = _templateFiles.find(name);
  return it == _templateFiles.end() ? std::string() : InContent(it->second).generic_string();
}

void Resources::Index() {
  std::error_code ec;
  if (!fs::is_directory(_dir, ec)) {
    _indexErrors.push_back(_dir.string() + ": the content folder does not exist");
    return;
  }
  for (auto it = fs::recursive_directory_iterator(_dir, ec); !ec && it != fs::recursive_directory_iterator(); ++it) {
    if (!it->is_regular_file()) continue;
    const fs::path rel = InContent(it->path());
    if (rel == LATE_FILES) continue;
    // For assets/ui/Button.json the first path element is "assets" and the stem is "Button".
    const std::string top = rel.begin()->string();
    const std::string stem = it->path().stem().string();
    // Subfolders do not count in a name, so assets/a/Rifle.json and assets/b/Rifle.json clash. The
    // one met first stays, and directory order is unspecified, so the clash is recorded as an
    // error.
    auto add = [&](auto& map) {
      if (auto found = map.find(stem); found != map.end()) {
        _indexErrors.push_back(OneLine(rel.string()) + ": the name " + Quoted(stem) + " is also used by " +
                               InContent(found->second).string());
        return;
      }
      map[stem] = it->path();
    };
    if (it->path().extension() == ".json" && top == "assets") add(_assetFiles);
    else if (it->path().extension() == ".json" && top == "templates") add(_templateFiles);
    else if (top != "scenes" && top != "physics") {
      // These keys keep the extension, so click.png and click.wav can stand side by side. Of two
      // files with the same full name, the first one met is kept.
      auto& map = _otherFiles;
      std::string key = stem + it->path().extension().string();
      if (!map.count(key)) map[key] = it->path();
    }
  }
  // Runs after the walk so that files already on disk take their names before the late ones.
  IndexLateFiles();
}

void Resources::IndexLateFiles() {
  // Without a list the stream fails to open and the loop does nothing.
  std::ifstream in(_dir / LATE_FILES);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    if (!InsideContent(line)) {
      _indexErrors.push_back(std::string(LATE_FILES) + ": \"" + line + "\" is not a path inside the content folder");
      continue;
    }
    const fs::path file = _dir / line;
    std::error_code ec;
    // A listed file that is already there was indexed by the walk and is read like any other.
    if (fs::exists(file, ec)) continue;
    const std::string key = file.stem().string() + file.extension().string();
    if (_otherFiles.count(key)) continue;
    // The entry in _otherFiles lets a load find the name; the one in _late tells it not to read
    // the file yet. The _late key uses forward slashes, and Arrived must be given that same
    // spelling.
    _otherFiles[key] = file;
    _late[InContent(file).generic_string()] = {};
  }
}

void Resources::SetFetcher(Fetcher fetch) {
  _fetch = std::move(fetch);
  // The list is emptied before the first call, so each waiting file is passed on once. Setting an
  // empty fetcher leaves the list as it is.
  if (_fetch)
    for (const std::string& file : std::exchange(_unasked, {})) _fetch(file);
}

void Resources::Want(const std::string& file) {
  if (_fetch) _fetch(file);
  else _unasked.push_back(file);
}

void Resources::Arrived(std::string_view file) {
  const ObjectTables::Making making(_table);
  auto late = _late.find(file);
  if (late == _late.end()) return;
  // Copied because erasing the entry would leave the iterator dangling.
  const LateFile waiting = late->second;
  _late.erase(late);
  if (!waiting.standIn) return;  // nothing waits: a load from now on reads the file
  const FileLoaderEntry* loader = LoaderFor(*waiting.type);
  std::string error;
  std::unique_ptr<Object> loaded = loader->load(_dir / file, error);
  if (!loaded) {
    Log::Error(std::string(file) + ": " + error);
    return;
  }
  // The content goes into the object already handed out, so pointers taken earlier stay valid; the
  // loaded object itself is freed on return.
  loader->standIn.fill(*waiting.standIn, *loaded);
  Log::Info(std::string(file) + " has arrived");
}

void Resources::NotFetched(std::string_view file, std::string_view why) {
  if (_late.find(file) == _late.end()) return;
  Log::Warning(std::string(file) + " could not be fetched (" + std::string(why) + "); the game goes on without it");
}

std::vector<std::string> Resources::LateFiles() const {
  std::vector<std::string> files;
  for (const auto& [file, waiting] : _late) files.push_back(file);
  return files;
}

void Resources::Report(const std::vector<std::string>& errors) {
  for (const std::string& e : errors) Log::Error(e);
}

Object* Resources::LoadAsset(std::string_view name, const TypeInfo& type) {
  std::vector<std::string> errors;
  Object* o = LoadAssetCollecting(name, type, errors);
  if (!o) Report(errors);
  return o;
}

SceneObject* Resources::LoadTemplate(std::string_view name) {
  std::vector<std::string> errors;
  SceneObject* t = LoadTemplateCollecting(name, errors);
  if (!t) Report(errors);
  return t;
}

Object* Resources::LoadAssetCollecting(std::string_view name, const TypeInfo& type, std::vector<std::string>& errors) {
  const ObjectTables::Making making(_table);
  const std::string key(name);
  // One cache serves all types by name alone: once "Click" is held as a sound, asking for it as a
  // picture is an error, not a second search.
  if (auto it = _assets.find(key); it != _assets.end()) {
    const TypeInfo* actual = it->second->GetTypeInfo();
    if (!actual || !actual->IsA(type)) {
      errors.push_back("asset " + Quoted(key) + " is a " + (actual ? actual->name : "?") + ", not a " + type.name);
      return nullptr;
    }
    return it->second.get();
  }
  // A name that failed is not read again; its stored problems are given to each later caller.
  if (auto f = _failed.find(key); f != _failed.end()) {
    errors.insert(errors.end(), f->second.begin(), f->second.end());
    return nullptr;
  }
  // Files read by a registered loader (pictures, sounds).
  const FileLoaderEntry* fileLoader = LoaderFor(type);
  if (fileLoader) {
    // Extensions are tried in the order they were registered, and the first file found decides: if
    // it fails to load, the next extension is not tried.
    for (const std::string& ext : fileLoader->extensions) {
      auto it = _otherFiles.find(key + ext);
      if (it == _otherFiles.end()) continue;
      const std::string inContent = InContent(it->second).generic_string();
      if (auto late = _late.find(inContent); late != _late.end()) {
        // Not stored in _failed, because the same request can succeed once the file has arrived.
        if (!fileLoader->standIn.make) {
          errors.push_back(inContent + ": has not arrived yet, and a " + fileLoader->type->name + " cannot wait for it");
          return nullptr;
        }
        std::unique_ptr<Object> o = fileLoader->standIn.make();
        if (auto* a = dynamic_cast<Asset*>(o.get())) a->SetName(key);
        late->second = {o.get(), fileLoader->type};
        Object* raw = o.get();
        _assets[key] = std::move(o);
        Want(inContent);
        return raw;
      }
      std::string error;
      std::unique_ptr<Object> o = fileLoader->load(it->second, error);
      if (!o) {
        const std::string msg = InContent(it->second).string() + ": " + error;
        errors.push_back(msg);
        _failed[key] = {msg};
        return nullptr;
      }
      if (auto* a = dynamic_cast<Asset*>(o.get())) a->SetName(key);
      Object* raw = o.get();
      _assets[key] = std::move(o);
      return raw;
    }
  }
  // Reached when the type has no file loader or no file with its extensions has this name.
  auto file = _assetFiles.find(key);
  if (file == _assetFiles.end()) {
    // Names of the asset files, and of the files its loader reads (meshes, pictures, sounds).
    std::vector<std::string> known;
    for (const auto& [assetName, path] : _assetFiles) known.push_back(assetName);
    std::string lookedFor;
    if (fileLoader)
      for (const std::string& ext : fileLoader->extensions) {
        lookedFor += "**/" + Shown(key) + ext + ", ";
        for (const auto& [fileName, path] : _otherFiles)
          if (path.extension() == ext) known.push_back(path.stem().string());
      }
    errors.push_back("no asset named " + Quoted(key) + " (looked for " + lookedFor + "assets/**/" + Shown(key) + ".json)" +
                     DidYouMean(key, known));
    return nullptr;
  }
  ContentFileLoader loader(*this, file->second, errors);
  return loader.LoadAsset(key, type);
}

SceneObject* Resources::LoadTemplateCollecting(std::string_view name, std::vector<std::string>& errors) {
  const ObjectTables::Making making(_table);
  const std::string key(name);
  if (auto it = _templates.find(key); it != _templates.end()) return it->second.root;
  // The prefix keeps a template apart from an asset of the same name in the shared _failed map.
  if (auto f = _failed.find("template:" + key); f != _failed.end()) {
    errors.insert(errors.end(), f->second.begin(), f->second.end());
    return nullptr;
  }
  // With A, B and C being read, a request for B gives "B -> C -> B"; A is left out because it is
  // not part of the cycle.
  if (auto again = std::find(_loading.begin(), _loading.end(), key); again != _loading.end()) {
    std::string chain;
    for (auto it = again; it != _loading.end(); ++it) chain += Shown(*it, 80) + " -> ";
    errors.push_back("template " + Quoted(key) + " includes itself (" + chain + Shown(key, 80) + ")");
    return nullptr;
  }
  auto file = _templateFiles.find(key);
  if (file == _templateFiles.end()) {
    std::vector<std::string> known;
    for (const auto& [templateName, path] : _templateFiles) known.push_back(templateName);
    errors.push_back("no template named " + Quoted(key) + " (looked for templates/**/" + Shown(key) + ".json)" +
                     DidYouMean(key, known));
    return nullptr;
  }
  _loading.push_back(key);
  auto store = std::make_unique<ObjectStore>(_table, false);
  // The list may already hold the caller's problems. If it had 2 and now has 5, only the last 3
  // belong to this template and are remembered.
  const std::size_t before = errors.size();
  SceneObject* root = nullptr;
  {
    ContentFileLoader loader(*this, file->second, errors);
    root = loader.LoadTemplate(*store);
  }
  _loading.pop_back();
  // A root that came with problems is refused too, and its store is freed on return.
  if (!root || errors.size() > before) {
    _failed["template:" + key] = std::vector<std::string>(errors.begin() + static_cast<long>(before), errors.end());
    return nullptr;
  }
  // The store owns the prototype, so both are kept together; moving the pointer does not move the
  // objects.
  _templates[key] = {std::move(store), root};
  return root;
}

bool Resources::SceneExists(std::string_view scenePath) const {
  if (!InsideContent(scenePath)) return false;
  std::error_code ec;
  // The extension is appended, not replaced, so a scene called "Level1.5" keeps its full name.
  return fs::is_regular_file(_dir / (std::string(scenePath) + ".json"), ec);
}

Resources::SceneFile Resources::LoadScene(std::string_view scenePath) {
  const ObjectTables::Making making(_table);
  SceneFile result;
  // Made before the first early return, so even a refused scene comes back with a store.
  result.store = std::make_unique<ObjectStore>(_table, false);
  if (!InsideContent(scenePath)) {
    result.errors.push_back(Quoted(scenePath) + " is not a scene path inside the content folder");
    return result;
  }
  const fs::path file = _dir / (std::string(scenePath) + ".json");
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    result.errors.push_back(std::string(scenePath) + ".json: no such scene in " + _dir.string());
    return result;
  }
  ContentFileLoader loader(*this, file, result.errors);
  result.roots = loader.LoadScene(*result.store);
  // Validators see only scenes that were read without problems.
  if (result.errors.empty()) {
    std::vector<std::string> problems;
    for (const SceneValidator& validate : _sceneValidators) validate(result.roots, problems);
    for (const std::string& p : problems) result.errors.push_back(std::string(scenePath) + ".json: " + p);
  }
  if (!result.errors.empty()) {
    // The roots point into the store, so they are dropped before it is cleared.
    result.roots.clear();
    result.store->Clear();
  }
  return result;
}

const LayerTable& Resources::Layers() {
  // Read at the first call and then kept, so a broken file is logged once. After a failure a fresh
  // table replaces whatever was partly read.
  if (!_layers) {
    _layers = std::make_unique<LayerTable>();
    const fs::path file = _dir / "physics" / "layers.json";
    std::string error;
    if (!_layers->Load(file, error)) {
      Log::Error(error + " (using only the layer \"Default\")");
      *_layers = LayerTable();
    }
  }
  return *_layers;
}

std::vector<std::string> Resources::CheckAll() {
  std::vector<std::string> errors = _indexErrors;
  {
    // A separate table puts the problem in the returned list and leaves the one behind Layers()
    // untouched.
    LayerTable table;
    std::string error;
    if (!table.Load(_dir / "physics" / "layers.json", error)) errors.push_back(error);
  }
  for (const auto& [name, path] : _assetFiles) {
    std::vector<std::string> e;
    std::error_code sizeError;
    std::ifstream in(path);
    // Parsed here only to learn the type to ask for. A file over the limit, or one whose size
    // cannot be read, counts as discarded and is not parsed.
    nlohmann::json j = fs::file_size(path, sizeError) <= ContentFileLoader::MAX_FILE_BYTES
                           ? nlohmann::json::parse(in, nullptr, false)
                           : nlohmann::json(nlohmann::json::value_t::discarded);
    const TypeInfo* type = nullptr;
    if (!j.is_discarded() && j.is_object() && j.contains("type") && j["type"].is_string())
      type = _types.Find(j["type"].get<std::string>());
    // An unknown type is requested as a plain Asset, and a failure without a message still gets
    // one.
    if (!LoadAssetCollecting(name, type ? *type : TypeOf<Asset>(), e) && e.empty())
      e.push_back(InContent(path).string() + ": could not be loaded");
    errors.insert(errors.end(), e.begin(), e.end());
  }
  for (const auto& [name, path] : _templateFiles) {
    std::vector<std::string> e;
    LoadTemplateCollecting(name, e);
    errors.insert(errors.end(), e.begin(), e.end());
  }
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(_dir / "scenes", ec); !ec && it != fs::recursive_directory_iterator(); ++it) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    fs::path rel = InContent(it->path());
    // LoadScene adds ".json" itself, so scenes/Level1.json is passed as "scenes/Level1".
    rel.replace_extension();
    SceneFile s = LoadScene(rel.generic_string());
    errors.insert(errors.end(), s.errors.begin(), s.errors.end());
  }
  for (const ContentCheck& check : _contentChecks) check(*this, errors);
  // The same problem can be reached from several files; list it once.
  std::vector<std::string> unique;
  std::set<std::string> seen;
  // Problems keep the order in which they first appeared; the set holds its own copy, so the
  // string can be moved out.
  for (std::string& e : errors)
    if (seen.insert(e).second) unique.push_back(std::move(e));
  return unique;
}
