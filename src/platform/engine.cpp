#include "platform/engine.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "platform/animation/animation_system.h"
#include "platform/assert.h"
#include "platform/content/resources.h"
#include "platform/content/scene_manager.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/scene_object.h"
#include "platform/ui/ui_module.h"

Engine::Engine(EngineSettings settings)
    : _objectTable(ObjectTables::Open(*this)),
      _settings(std::move(settings)),
      _scene(_objectTable, true),
      _routines(_clock),
      _components(&Component::_slot),
      _ticking(&Component::_tickSlot),
      _unstarted(&Component::_startSlot),
      _screenWidth(_settings.screenWidth),
      _screenHeight(_settings.screenHeight) {
  const ObjectTables::Making making(_objectTable);
  _clock.fixedDeltaTime = _settings.fixedDeltaTime;
  _resources = std::make_unique<Resources>(
      _settings.contentDir.empty() ? Resources::DefaultContentDir() : _settings.contentDir, _objectTable);
  _sceneManager = std::make_unique<SceneManager>(*this);
  CreateFrameModules();
}

void Engine::CreateFrameModules() {
  // In the order they take part in each stage; audio and render come from the host's backends.
  Service<InputModule>();
  Service<UiModule>();
  Service<PhysicsWorld>();
  Service<AnimationSystem>();
}

Engine::~Engine() {
  const ObjectTables::Making making(_objectTable);
  // Tear the live scene down with its hooks, then the modules and prototypes.
  UnloadScene(false);
  _routines.Clear();
  _sceneManager.reset();
  _scene.Clear();
  _resources.reset();
  while (!_sessionOrder.empty()) {
    SessionObject& s = _session[_sessionOrder.back()];
    _sessionOrder.pop_back();
    s.destroy(std::exchange(s.object, nullptr));
  }
  _session.clear();
  _modules.clear();
  _found.clear();
  _ownedModules.clear();
  ObjectTables::Close(_objectTable);
}

void Engine::AddModule(EngineModule* module) {
  // After the last module of the same or an earlier slot. One made during a stage that lands before
  // the module running now (a service made while rendering) moves the stage's place along with it,
  // so no module runs twice in a stage.
  const auto at = std::find_if(_modules.begin(), _modules.end(), [&](EngineModule* m) { return m->Slot() > module->Slot(); });
  if (_inStage && std::size_t(at - _modules.begin()) < _nextModule) ++_nextModule;
  _modules.insert(at, module);
  _found.clear();
}

std::size_t Engine::NextModuleKind() {
  static std::size_t kinds = 0;
  return kinds++;
}

std::size_t Engine::NextSessionKind() {
  static std::size_t kinds = 0;
  return kinds++;
}

void Engine::SetPaused(PauseSource source, bool paused) {
  const unsigned bit = static_cast<unsigned>(source);
  _pauseSources = paused ? (_pauseSources | bit) : (_pauseSources & ~bit);
}

bool Engine::Processes(const SceneObject& object) const {
  return _pauseSources == 0 || object.EffectiveProcessMode() == ProcessMode::Always;
}

bool Engine::Processes(const Component& component) const { return Processes(component.GetSceneObject()); }

bool Engine::Runs(const Component* c, std::uint8_t hook) const {
  return c && (c->_frameHooks & hook) && c->_running && c->_started && !c->_doomed && Processes(*c);
}

void Engine::ComponentList::Add(Component* c) {
  c->*_slot = _items.size();
  _items.push_back(c);
}

void Engine::ComponentList::Remove(Component* c) {
  const std::size_t slot = c->*_slot;
  if (slot < _items.size() && _items[slot] == c) {
    _items[slot] = nullptr;
    _dirty = true;
  }
}

void Engine::ComponentList::Compact() {
  if (!_dirty) return;
  _dirty = false;
  _items.erase(std::remove(_items.begin(), _items.end(), nullptr), _items.end());
  for (std::size_t i = 0; i < _items.size(); ++i) _items[i]->*_slot = i;
}

void Engine::RemoveModule(EngineModule* module) {
  const auto at = std::find(_modules.begin(), _modules.end(), module);
  if (at == _modules.end()) return;
  // A module removed before the one running now: the next in the stage is still the next.
  if (_inStage && std::size_t(at - _modules.begin()) < _nextModule) --_nextModule;
  _modules.erase(at);
  _found.clear();
}

void Engine::Step(float frameSeconds) {
  const ObjectTables::Making making(_objectTable);
  CompactComponents();
  Clock& c = _clock;
  ++c.frameCount;
  c.unscaledDeltaTime = frameSeconds;
  // Paused, game time stands still: no physics step comes due and game-time waits wait.
  c.deltaTime = IsPaused() ? 0.0f : frameSeconds * c.timeScale;
  c.gameTime += c.deltaTime;
  c.realTime += frameSeconds;

  // 1. input and widget events
  ForEachModule([&](EngineModule& m) { m.PollInput(); });

  // 2. fixed physics steps for the scaled time that has accumulated
  c.fixedAccumulator += c.deltaTime;
  int steps = 0;
  while (c.fixedAccumulator >= c.fixedDeltaTime && steps < _settings.maxFixedStepsPerFrame) {
    RunFixedUpdates();
    ForEachModule([&](EngineModule& m) { m.FixedStep(c.fixedDeltaTime); });
    c.fixedAccumulator -= c.fixedDeltaTime;
    ++steps;
  }
  if (steps == _settings.maxFixedStepsPerFrame) c.fixedAccumulator = std::min<double>(c.fixedAccumulator, c.fixedDeltaTime);

  // 3. Start, then Update, in creation order
  RunStarts();
  for (std::size_t i = 0; i < _ticking.Size(); ++i)
    if (Component* comp = _ticking[i]; Runs(comp, FRAME_UPDATE)) comp->Update();

  // 4. routines whose wait is over
  _routines.RunDue(c.gameTime, c.realTime, c.frameCount, IsPaused());

  // 5. animation and ragdoll blending, then LateUpdate
  ForEachModule([&](EngineModule& m) { m.Animate(c.deltaTime); });
  for (std::size_t i = 0; i < _ticking.Size(); ++i)
    if (Component* comp = _ticking[i]; Runs(comp, FRAME_LATE_UPDATE)) comp->LateUpdate();

  // 6. end of frame
  _routines.RunEndOfFrame(c.frameCount);
  FlushDestructions();
  _sceneManager->ApplyPendingLoad();
  FlushDestructions();
  ForEachModule([&](EngineModule& m) { m.EndOfFrame(); });

  // 7. render
  ForEachModule([&](EngineModule& m) { m.Render(); });
}

template <class F>
void Engine::ForEachModule(F&& f) {
  // By index, which AddModule and RemoveModule keep pointing at the next module: a module may be made or
  // removed while the others run. One made during the stage runs in it when it lands later in the
  // order, and from the next frame on otherwise.
  _inStage = true;
  for (_nextModule = 0; _nextModule < _modules.size();) f(*_modules[_nextModule++]);
  _inStage = false;
}

void Engine::RegisterComponent(Component* c) {
  _components.Add(c);
  if (c->_frameHooks) _ticking.Add(c);
  _unstarted.Add(c);
  _startsPending = true;
}

void Engine::Unregister(Component* c) {
  _components.Remove(c);
  _ticking.Remove(c);
  _unstarted.Remove(c);
}

void Engine::RunStarts() {
  // Only a component that began to run since the last look can start: most frames have none.
  if (!_startsPending) return;
  _startsPending = false;
  for (std::size_t i = 0; i < _unstarted.Size(); ++i) {
    Component* comp = _unstarted[i];
    if (comp && comp->_running && !comp->_doomed) {
      comp->_started = true;
      _unstarted.Remove(comp);
      comp->Start();
    }
  }
}

void Engine::RunFixedUpdates() {
  for (std::size_t i = 0; i < _ticking.Size(); ++i)
    if (Component* comp = _ticking[i]; Runs(comp, FRAME_FIXED_UPDATE)) comp->FixedUpdate();
}

void Engine::Destroy(SceneObject* object) {
  if (!object || !object->IsAlive()) return;
  if (object->IsPrototype()) return;  // prototypes belong to their file
  // Everything below reads as absent from now on, in one walk down; hooks run at the end of the frame.
  auto mark = [](auto& self, SceneObject& o) -> void {
    for (const auto& c : o.Components())
      if (c->IsAlive()) {
        c->MarkDestroyed();
        c->_doomed = true;
      }
    o.MarkDestroyed();
    for (Transform* child : o.GetTransform().Children()) self(self, child->GetSceneObject());
  };
  mark(mark, *object);
  _pendingObjects.push_back(object->Id());
}

void Engine::Destroy(Component* component) {
  if (!component || !component->IsAlive()) return;
  component->MarkDestroyed();
  component->_doomed = true;
  _pendingComponents.push_back(component->Id());
}

void Engine::DestroyImmediate(SceneObject* object) {
  if (!object) return;
  if (object->IsAlive()) {
    Destroy(object);
    _pendingObjects.pop_back();
  }
  // Hooks may hang more under the object; what they bring gets its hooks too, until nothing is left.
  std::vector<Component*> comps;
  std::vector<SceneObject*> stack;
  for (bool hooksRan = true; hooksRan;) {
    hooksRan = false;
    comps.clear();
    stack.assign(1, object);
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      for (const auto& c : o->Components()) comps.push_back(c.get());
      for (Transform* child : o->GetTransform().Children()) stack.push_back(&child->GetSceneObject());
    }
    for (Component* c : comps) {
      _routines.StopAllOf(c->Id());
      if (c->_running) {
        c->_running = false;
        c->OnDisable();
        hooksRan = true;
      }
    }
    for (Component* c : comps) {
      if (c->_awoken) {
        c->_awoken = false;
        c->OnDestroy();
        hooksRan = true;
      }
    }
  }
  for (Component* c : comps) Unregister(c);
  _scene.Erase(object);
}

void Engine::UnloadScene(bool keepSurvivors) {
  _scene.RefuseCreation(true);
  for (;;) {
    std::vector<ObjectId> doomed;
    for (const auto& o : _scene.Objects())
      if (!o->GetTransform().Parent() && !(keepSurvivors && o->SurvivesSceneLoad())) doomed.push_back(o->Id());
    if (doomed.empty()) break;
    for (const ObjectId id : doomed) {
      // Gone with an earlier root, or kept or moved under another by one of its hooks.
      auto* root = static_cast<SceneObject*>(Object::FindAllocated(id));
      if (root && !root->GetTransform().Parent() && !(keepSurvivors && root->SurvivesSceneLoad()))
        DestroyImmediate(root);
    }
  }
  _scene.RefuseCreation(false);
}

void Engine::FlushDestructions() {
  while (!_pendingObjects.empty() || !_pendingComponents.empty()) {
    std::vector<ObjectId> objects = std::move(_pendingObjects);
    std::vector<ObjectId> components = std::move(_pendingComponents);
    _pendingObjects.clear();
    _pendingComponents.clear();
    for (const ObjectId id : components) {
      // Gone already when its object was destroyed at once in the meantime (a scene load).
      auto* c = static_cast<Component*>(Object::FindAllocated(id));
      if (!c) continue;
      SceneObject& owner = c->GetSceneObject();
      _routines.StopAllOf(c->Id());
      if (c->_running) {
        c->_running = false;
        c->OnDisable();
      }
      if (c->_awoken) {
        c->_awoken = false;
        c->OnDestroy();
      }
      Unregister(c);
      auto& list = owner._components;
      list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
    }
    for (const ObjectId id : objects) {
      // A root destroyed together with one of its ancestors is already gone.
      if (auto* o = static_cast<SceneObject*>(Object::FindAllocated(id))) DestroyImmediate(o);
    }
  }
}

void Engine::CompactComponents() {
  _components.Compact();
  _ticking.Compact();
  _unstarted.Compact();
}

void Engine::NotifyApplicationPause(bool paused) {
  for (std::size_t i = 0; i < _components.Size(); ++i)
    if (Component* c = _components[i]; c && c->IsAlive()) c->OnApplicationPause(paused);
}

void Destroy(SceneObject* object) {
  if (object) object->GetEngine().Destroy(object);
}
void Destroy(Component* component) {
  if (component) component->GetEngine().Destroy(component);
}
