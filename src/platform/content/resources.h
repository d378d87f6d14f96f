#pragma once
// Content by name: configuration assets (content/assets/**/NAME.json), template objects
// (content/templates/**/NAME.json), level scenes (by path, e.g. "scenes/Level1"), the layer table
// (content/physics/layers.json) and files read by registered loaders (pictures, sounds).
// Everything is validated when loaded; a broken file yields errors naming the file, the object
// path and the field, and nothing of it is kept.
//
// A copy of the content folder may lack some files that come after start-up, and list them in its
// LATE_FILES (the browser's package leaves the music out and fetches it while the first level
// plays). Their names resolve from the start: the loader of their type gives a stand-in, the
// fetcher is asked for the file the first time it is wanted, and when it arrives the stand-in takes
// on what the file holds, so whoever holds the stand-in has the real thing.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object_store.h"
#include "platform/physics/layer_table.h"
#include "platform/type_info.h"

class SceneObject;

class Resources {
 public:
  // What it loads goes into the object table `table` (an engine's, or that of no engine).
  explicit Resources(std::filesystem::path contentDir, unsigned table = ObjectTables::NO_ENGINE);
  ~Resources();

  static std::filesystem::path DefaultContentDir();
  // In the browser the content is the site's own, packed in when the site is built, and its late
  // files (the music) are fetched only when first read; elsewhere it is a folder that may change.
#ifdef __EMSCRIPTEN__
  static constexpr bool PACKED_IN_BUILD = true;
#else
  static constexpr bool PACKED_IN_BUILD = false;
#endif
  const std::filesystem::path& ContentDir() const { return _dir; }
  // A file of the content folder named from the folder. Every file the index holds is a path under
  // the folder, so this is worked out on the names alone, without asking the file system.
  std::filesystem::path InContent(const std::filesystem::path& file) const { return file.lexically_relative(_dir); }

  template <class T>
  T* LoadAsset(std::string_view name) {
    return static_cast<T*>(LoadAsset(name, TypeOf<T>()));
  }
  // The asset, or nullptr after logging every problem as an error.
  Object* LoadAsset(std::string_view name, const TypeInfo& type);
  // The template's prototype (never part of the scene; clone it with Instantiate), or nullptr.
  SceneObject* LoadTemplate(std::string_view name);

  struct SceneFile {
    std::unique_ptr<ObjectStore> store;  // prototypes of the scene's objects
    std::vector<SceneObject*> roots;
    std::vector<std::string> errors;
    bool Ok() const { return errors.empty(); }
  };
  SceneFile LoadScene(std::string_view scenePath);
  bool SceneExists(std::string_view scenePath) const;

  // Loads every content file and returns every problem found.
  std::vector<std::string> CheckAll();

  const LayerTable& Layers();


  using FileLoader = std::function<std::unique_ptr<Object>(const std::filesystem::path& file, std::string& error)>;
  // How a type waits for a late file: a stand-in now, and the loaded object's content moved into it
  // once the file is there.
  struct StandIn {
    std::function<std::unique_ptr<Object>()> make;
    std::function<void(Object& standIn, Object& loaded)> fill;
  };
  // Named resources read from files of these extensions (".png", ".wav"), by file name without
  // extension; without a stand-in, a late file of the type is an error until it has arrived.
  void RegisterFileLoader(const TypeInfo& type, std::vector<std::string> extensions, FileLoader loader,
                          StandIn standIn = {});

  // The name of the list of late files, one path relative to the content folder a line.
  static constexpr const char* LATE_FILES = ".late-files";
  // Asked once for each late file that is wanted (with its path relative to the content folder);
  // wants from before it is set are asked for then.
  using Fetcher = std::function<void(const std::string& file)>;
  void SetFetcher(Fetcher fetch);
  // The late file is in place now: its stand-in, if one was made, takes on what it holds.
  void Arrived(std::string_view file);
  // The late file cannot come: its stand-in stays as it is (a sound stays silent).
  void NotFetched(std::string_view file, std::string_view why);
  // The late files that have not arrived, in name order.
  std::vector<std::string> LateFiles() const;

  // Checks of a whole scene that only the game knows (a level needs a start, ...): each adds its
  // problems; a scene with any is not loaded.
  using SceneValidator = std::function<void(const std::vector<SceneObject*>& roots, std::vector<std::string>& problems)>;
  void AddSceneValidator(SceneValidator validator);
  // Checks across the content that only the game knows (every catalogue weapon has its pictures):
  // run by CheckAll, each adds its problems.
  using ContentCheck = std::function<void(Resources& resources, std::vector<std::string>& problems)>;
  void AddContentCheck(ContentCheck check);

  // The types that content may name.
  TypeRegistry& Types() { return _types; }
  const TypeRegistry& Types() const { return _types; }

  // Whether a named resource of this type exists and loads; logs nothing.
  bool Has(std::string_view name, const TypeInfo& type);
  // LoadTemplate without logging: for checks that report the problems themselves.
  SceneObject* FindTemplate(std::string_view name);
  // The file an asset or a template is read from, relative to the content folder; "" when none.
  std::string AssetFile(std::string_view name) const;
  // The names of every asset file found (assets/**/NAME.json), in name order.
  std::vector<std::string> AssetNames() const;
  std::string TemplateFile(std::string_view name) const;

 private:
  friend class ContentFileLoader;
  struct TemplateEntry {
    std::unique_ptr<ObjectStore> store;
    SceneObject* root = nullptr;
  };
  void Index();
  Object* LoadAssetCollecting(std::string_view name, const TypeInfo& type, std::vector<std::string>& errors);
  SceneObject* LoadTemplateCollecting(std::string_view name, std::vector<std::string>& errors);
  void Report(const std::vector<std::string>& errors);
  void IndexLateFiles();
  void Want(const std::string& file);
  struct FileLoaderEntry {
    const TypeInfo* type;
    std::vector<std::string> extensions;
    FileLoader load;
    StandIn standIn;
  };
  const FileLoaderEntry* LoaderFor(const TypeInfo& type) const;

  unsigned _table;
  std::filesystem::path _dir;
  std::map<std::string, std::filesystem::path, std::less<>> _assetFiles, _templateFiles, _otherFiles;
  std::vector<std::string> _indexErrors;
  std::map<std::string, std::unique_ptr<Object>, std::less<>> _assets;
  std::map<std::string, TemplateEntry, std::less<>> _templates;
  std::map<std::string, std::vector<std::string>, std::less<>> _failed;  // name -> its problems
  std::vector<std::string> _loading;  // the templates being read, outermost first: a cycle guard
  struct LateFile {
    Object* standIn = nullptr;  // one of _assets, once the file was wanted
    const TypeInfo* type = nullptr;
  };
  std::map<std::string, LateFile, std::less<>> _late;  // path in the content folder -> its stand-in
  std::vector<std::string> _unasked;
  Fetcher _fetch;
  std::unique_ptr<LayerTable> _layers;
  TypeRegistry _types;
  std::vector<FileLoaderEntry> _fileLoaders;
  std::vector<SceneValidator> _sceneValidators;
  std::vector<ContentCheck> _contentChecks;
};
