#pragma once
// The engine: owns the live scene and runs the frame loop, one Step per frame:
//   1. input is polled (modules)           2. fixed physics steps for the accumulated game time
//   3. Start, then Update of components    4. routines whose wait is over
//   5. animation (modules), LateUpdate     6. end-of-frame routines, destructions, scene load
//   7. render (modules)
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/object_store.h"
#include "platform/routine_scheduler.h"
#include "platform/time.h"

class Resources;
class SceneManager;
class SceneObject;
class Component;

// Where a module runs in each stage of the frame. The host creates the frame's modules in this
// order (input, user interface, physics, animation, audio, render); services that only answer
// calls come between audio and render, in the order they were made.
enum class ModuleSlot { Input, UserInterface, Physics, Animation, Audio, Service, Render };

// A platform service that takes part in the frame (physics, animation, input, rendering...).
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual ModuleSlot Slot() const { return ModuleSlot::Service; }
  virtual void PollInput() {}
  virtual void FixedStep(float /*dt*/) {}
  virtual void Animate(float /*dt*/) {}
  virtual void EndOfFrame() {}
  virtual void Render() {}
};

struct EngineSettings {
  std::filesystem::path contentDir;  // empty: the shipped content folder
  float fixedDeltaTime = 0.02f;
  int maxFixedStepsPerFrame = 8;
  int screenWidth = 540;
  int screenHeight = 960;
};

class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The number of the engine's own table of objects (ObjectTables): every object it makes goes there.
  unsigned ObjectTable() const { return _objectTable; }

  void Step(float frameSeconds);

  const EngineSettings& Settings() const { return _settings; }
  Clock& GetClock() { return _clock; }
  const Clock& GetClock() const { return _clock; }
  ObjectStore& Scene() { return _scene; }
  RoutineScheduler& Routines() { return _routines; }
  Resources& GetResources() { return *_resources; }
  SceneManager& GetSceneManager() { return *_sceneManager; }

  // Not owned; must outlive its registration. Kept in slot order, then in the order added.
  void AddModule(EngineModule* module);
  void RemoveModule(EngineModule* module);
  const std::vector<EngineModule*>& Modules() const { return _modules; }
  // The first module of kind T. Each kind is looked for once until the modules change: the game
  // asks for its services many times a frame.
  template <class T>
  T* FindModule() const {
    static const std::size_t kind = NextModuleKind();
    if (kind < _found.size() && _found[kind].known) return static_cast<T*>(_found[kind].module);
    T* module = nullptr;
    for (EngineModule* m : _modules)
      if ((module = dynamic_cast<T*>(m))) break;
    if (kind >= _found.size()) _found.resize(kind + 1);
    _found[kind] = {module, true};
    return module;
  }
  // Owned services that live as long as the engine. The frame's own modules (input, user
  // interface, physics, animation) are made by the engine when it starts; other services are made
  // by whoever needs them first.
  template <class T>
  T& Service() {
    if (T* t = FindModule<T>()) return *t;
    std::unique_ptr<T> owned;
    if constexpr (std::is_constructible_v<T, Engine&>) owned = std::make_unique<T>(*this);
    else owned = std::make_unique<T>();
    T* raw = owned.get();
    _ownedModules.push_back(std::move(owned));
    AddModule(raw);
    return *raw;
  }

  // The engine's one T of the session: state that lives as long as the engine and takes no part in
  // the frame (the random stream, the game's event bus, the loaded profile, the handle of its one
  // window manager...). Made on first use (given the engine when T takes it), gone with the engine
  // after the scene and the resources, the newest first: one that uses another gets it when it is
  // made, so that it goes first.
  template <class T>
  T& Session() {
    static const std::size_t kind = NextSessionKind();
    if (kind < _session.size() && _session[kind].object) return *static_cast<T*>(_session[kind].object);
    T* made;
    if constexpr (std::is_constructible_v<T, Engine&>) made = new T(*this);
    else made = new T();
    if (kind >= _session.size()) _session.resize(kind + 1);
    _session[kind] = {made, [](void* p) { delete static_cast<T*>(p); }};
    _sessionOrder.push_back(kind);
    return *made;
  }

  // Queues an object (with its children) or a component for destruction at the end of the frame;
  // from now on it reads as absent.
  void Destroy(SceneObject* object);
  void Destroy(Component* component);
  // Whether something was destroyed since the last frame's end: it reads as absent, and its hooks
  // are still to run.
  bool DestructionsPending() const { return !_pendingObjects.empty() || !_pendingComponents.empty(); }

  int ScreenWidth() const { return _screenWidth; }
  int ScreenHeight() const { return _screenHeight; }
  void SetScreenSize(int w, int h) {
    _screenWidth = w;
    _screenHeight = h;
  }

  // The engine pause: game time stands still (so physics does not step and game-time waits wait),
  // and objects that are not marked to run always get no updates, routines or animation. Each
  // source holds its own pause (the game's windows, the host's own, e.g. a debugger's); the engine
  // is paused while any of them does.
  enum class PauseSource : unsigned { Game = 1, Host = 2 };
  void SetPaused(PauseSource source, bool paused);
  bool IsPaused() const { return _pauseSources != 0; }
  // Whether the object runs this frame: always while the engine is not paused.
  bool Processes(const SceneObject& object) const;
  bool Processes(const Component& component) const;

  // Components receive Update in this order (creation order).
  void RegisterComponent(Component* c);
  // Sends the application pause notice to every live component.
  void NotifyApplicationPause(bool paused);

 private:
  // Components in creation order, each knowing its slot here: a removal leaves a hole that the next
  // frame's compaction closes, so loops by index survive hooks that add or remove components.
  class ComponentList {
   public:
    explicit ComponentList(std::size_t Component::*slot) : _slot(slot) {}
    void Add(Component* c);
    void Remove(Component* c);
    void Compact();
    std::size_t Size() const { return _items.size(); }
    Component* operator[](std::size_t i) const { return _items[i]; }

   private:
    std::size_t Component::*_slot;
    std::vector<Component*> _items;
    bool _dirty = false;
  };

  template <class F>
  void ForEachModule(F&& f);
  friend class SceneManager;
  friend class Component;
  // Destroys every root (but those that survive scene loads when `keepSurvivors`) with its hooks.
  // Walks ids and looks again after each root, until none is left: a hook may destroy, reparent or
  // keep other roots. No object may be created meanwhile.
  void UnloadScene(bool keepSurvivors);
  // Destroys at once, hooks first: the end of the frame and the unload only.
  void DestroyImmediate(SceneObject* object);
  void RunStarts();
  void RunFixedUpdates();
  void FlushDestructions();
  void CompactComponents();
  void CreateFrameModules();
  bool Runs(const Component* c, std::uint8_t hook) const;
  void Unregister(Component* c);

  unsigned _objectTable;  // first: held from before the first object until after the last
  EngineSettings _settings;
  Clock _clock;
  ObjectStore _scene;
  RoutineScheduler _routines;
  std::unique_ptr<Resources> _resources;
  std::unique_ptr<SceneManager> _sceneManager;
  std::vector<EngineModule*> _modules;
  bool _inStage = false;       // a stage of the frame is running the modules
  std::size_t _nextModule = 0;  // and this is the index of the next one it runs
  struct FoundModule {
    void* module = nullptr;  // a T*, for the kind whose slot this is
    bool known = false;
  };
  static std::size_t NextModuleKind();
  static std::size_t NextSessionKind();
  struct SessionObject {
    void* object = nullptr;
    void (*destroy)(void*) = nullptr;
  };
  std::vector<SessionObject> _session;  // by kind
  std::vector<std::size_t> _sessionOrder;  // kinds, in the order they were made
  mutable std::vector<FoundModule> _found;  // by kind, since the modules last changed
  std::vector<std::unique_ptr<EngineModule>> _ownedModules;
  ComponentList _components;  // all live components
  ComponentList _ticking;     // those whose class has a per-frame hook
  ComponentList _unstarted;   // those not started yet
  bool _startsPending = false;  // one of them may have become startable since the last look
  std::vector<ObjectId> _pendingObjects;
  std::vector<ObjectId> _pendingComponents;
  unsigned _pauseSources = 0;
  int _screenWidth;
  int _screenHeight;
};

// Shorthands for the engine the object or component lives in; nothing for nullptr.
void Destroy(SceneObject* object);
void Destroy(Component* component);

