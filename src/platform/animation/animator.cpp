/*
 * Runs a controller's layered state machines and writes the resulting pose to the bones. Bind
 * turns the controller's names into indices and pointers once; Evaluate, which AnimationSystem
 * calls while the component is registered, steps each layer and then applies its clips, later
 * layers over earlier ones. Game code steers the transitions through parameters that the layers
 * share. A changed controller is noticed by comparing it with _bound, and Find, Play and Evaluate
 * bind again before they go on.
 */
#include "platform/animation/animator.h"

#include <algorithm>

#include "platform/animation/animation_system.h"
#include "platform/log.h"
#include "platform/quoted.h"

namespace {
const std::string NO_STATE;
constexpr std::string_view ANY_STATE = "Any";
}  // namespace

void Animator::Awake() { Bind(); }

void Animator::OnEnable() { AnimationSystem::Of(GetEngine()).Add(this); }

void Animator::OnDisable() {
  AnimationSystem::Of(GetEngine()).Remove(this);
}

// Starts over: parameters return to their defaults and layers to their default states. The order
// matters, since conditions look up _parameters and bound layers point into _bindings, so both
// must be complete before BindLayer runs.
void Animator::Bind() {
  _bound = controller;
  _parameters.clear();
  _layers.clear();
  _bindings.clear();
  _boundLayers.clear();
  if (!controller) return;
  for (const AnimatorParameter& p : controller->parameters)
    _parameters.push_back({AnimationParameters::StringToHash(p.name), p.type, p.defaultValue});
  for (const AnimationClip& clip : controller->clips) {
    ClipBinding b{&clip, {}};
    for (const AnimationCurve& curve : clip.curves) {
      Transform* t = curve.path.empty() ? &GetTransform() : GetTransform().Find(curve.path);
      if (!t) Log::Warning("Animator on " + Quoted(GetSceneObject().Name()) + ": clip " + Quoted(clip.name) + " names no bone " + Quoted(curve.path));
      // A missing bone still takes a slot, because Apply pairs targets with curves by index.
      b.targets.emplace_back(t ? &t->GetSceneObject() : nullptr);
    }
    _bindings.push_back(std::move(b));
  }
  for (const AnimatorLayer& layer : controller->layers) {
    LayerState s;
    // Without a named default the first state is used. A layer with no states gets -1, which makes
    // StepLayer and Evaluate pass it by.
    s.current = layer.defaultState.empty() ? (layer.states.empty() ? -1 : 0) : layer.StateIndex(layer.defaultState);
    _layers.push_back(s);
    BindLayer(layer);
  }
}

void Animator::BindLayer(const AnimatorLayer& layer) {
  BoundLayer& bound = _boundLayers.emplace_back();
  for (const AnimatorState& state : layer.states) bound.stateBindings.push_back(BindingOf(state));
  for (const AnimatorTransition& t : layer.transitions) {
    BoundTransition& b = bound.transitions.emplace_back();
    b.transition = &t;
    b.fromAny = t.from == ANY_STATE;
    b.to = layer.StateIndex(t.to);
    for (const AnimatorCondition& c : t.conditions) {
      const int id = AnimationParameters::StringToHash(c.parameter);
      const auto it = std::find_if(_parameters.begin(), _parameters.end(), [id](const Parameter& p) { return p.id == id; });
      // An unknown parameter gets index -1, which ConditionsHold treats as never true.
      b.conditions.push_back({&c, id, it == _parameters.end() ? -1 : static_cast<int>(it - _parameters.begin())});
    }
  }
  // Pointers into transitions are taken only now that the list is full, as growth could move its
  // entries. Each state's list keeps the controller's order, so the earlier of two possible
  // transitions wins.
  bound.transitionsFrom.resize(layer.states.size());
  for (std::size_t s = 0; s < layer.states.size(); ++s)
    for (const BoundTransition& b : bound.transitions)
      if (b.fromAny || b.transition->from == layer.states[s].name) bound.transitionsFrom[s].push_back(&b);
}

// ---- parameters --------------------------------------------------------------------------------

Animator::Parameter* Animator::Find(int id, AnimatorParameterType type) {
  return const_cast<Parameter*>(static_cast<const Animator*>(this)->Find(id, type));
}

const Animator::Parameter* Animator::Find(int id, AnimatorParameterType type) const {
  // The controller may have been set after creation: its parameters come with it.
  if (_bound != controller) const_cast<Animator*>(this)->Bind();
  for (const Parameter& p : _parameters)
    if (p.id == id) {
      // An id of another type ends the search as if unknown: the caller gets nullptr, so setters
      // do nothing and getters return false or 0.
      if (p.type == type) return &p;
      break;
    }
  WarnUnknown(id);
  return nullptr;
}

// Warns once per id, so a call repeated each frame does not fill the log.
void Animator::WarnUnknown(int id) const {
  if (std::find(_warned.begin(), _warned.end(), id) != _warned.end()) return;
  _warned.push_back(id);
  Log::Warning("Animator on " + Quoted(GetSceneObject().Name()) + ": no parameter of that kind with id " + std::to_string(id));
}

bool Animator::HasParameter(int id) const {
  return std::any_of(_parameters.begin(), _parameters.end(), [id](const Parameter& p) { return p.id == id; });
}

// Stays set until a transition consumes it, ResetTrigger clears it or a new Bind restores the
// default; setting it twice before that counts once.
void Animator::SetTrigger(int id) {
  if (Parameter* p = Find(id, AnimatorParameterType::Trigger)) p->value = 1;
}
void Animator::ResetTrigger(int id) {
  if (Parameter* p = Find(id, AnimatorParameterType::Trigger)) p->value = 0;
}
void Animator::SetBool(int id, bool value) {
  if (Parameter* p = Find(id, AnimatorParameterType::Bool)) p->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(int id) const {
  const Parameter* p = Find(id, AnimatorParameterType::Bool);
  return p && p->value != 0;
}
// Held as a float, which is exact for whole numbers up to 16,777,216.
void Animator::SetInteger(int id, int value) {
  if (Parameter* p = Find(id, AnimatorParameterType::Int)) p->value = static_cast<float>(value);
}
int Animator::GetInteger(int id) const {
  const Parameter* p = Find(id, AnimatorParameterType::Int);
  return p ? static_cast<int>(p->value) : 0;
}
void Animator::SetFloat(int id, float value) {
  if (Parameter* p = Find(id, AnimatorParameterType::Float)) p->value = value;
}
float Animator::GetFloat(int id) const {
  const Parameter* p = Find(id, AnimatorParameterType::Float);
  return p ? p->value : 0;
}

// ---- states ------------------------------------------------------------------------------------

const std::string& Animator::CurrentStateName(int layer) const {
  if (!_bound || layer < 0 || layer >= static_cast<int>(_layers.size())) return NO_STATE;
  // During a cross-fade this is already the new state.
  const int s = _layers[static_cast<std::size_t>(layer)].current;
  return s < 0 ? NO_STATE : _bound->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(s)].name;
}

bool Animator::IsInTransition(int layer) const {
  if (layer < 0 || layer >= static_cast<int>(_layers.size())) return false;
  const LayerState& s = _layers[static_cast<std::size_t>(layer)];
  return s.previous >= 0 && s.fade < s.fadeDuration;
}

void Animator::Play(std::string_view stateName, int layer) {
  if (_bound != controller) Bind();
  if (layer < 0 || layer >= static_cast<int>(_layers.size())) return;
  const int s = _bound->layers[static_cast<std::size_t>(layer)].StateIndex(stateName);
  if (s < 0) return;
  // Restarts the state even if it is already playing, and the -1 for previous drops any running
  // cross-fade.
  _layers[static_cast<std::size_t>(layer)] = LayerState{s, 0, -1, 0, 0, 0};
}

bool Animator::ConditionsHold(const BoundTransition& t) const {
  for (const BoundCondition& b : t.conditions) {
    if (b.parameter < 0) return false;
    const AnimatorCondition& c = *b.condition;
    const float v = _parameters[static_cast<std::size_t>(b.parameter)].value;
    switch (c.mode) {
      case AnimatorConditionMode::If: if (v == 0) return false; break;
      case AnimatorConditionMode::IfNot: if (v != 0) return false; break;
      case AnimatorConditionMode::Greater: if (!(v > c.threshold)) return false; break;
      case AnimatorConditionMode::Less: if (!(v < c.threshold)) return false; break;
      case AnimatorConditionMode::Equals: if (v != c.threshold) return false; break;
      case AnimatorConditionMode::NotEqual: if (v == c.threshold) return false; break;
    }
  }
  return true;
}

// Bools and numbers keep their values. Parameters are shared by the layers, so a trigger used by
// one layer is gone for the layers stepped after it.
void Animator::ConsumeTriggers(const BoundTransition& t) {
  for (const BoundCondition& b : t.conditions)
    for (Parameter& p : _parameters)
      if (p.id == b.id && p.type == AnimatorParameterType::Trigger) p.value = 0;
}

const Animator::ClipBinding* Animator::BindingOf(const AnimatorState& state) const {
  for (const ClipBinding& b : _bindings)
    if (b.clip->name == state.clip) return &b;
  return nullptr;
}

void Animator::StepLayer(const AnimatorLayer& layer, const BoundLayer& bound, LayerState& s, float dt) {
  if (s.current < 0) return;
  const AnimatorState& current = layer.states[static_cast<std::size_t>(s.current)];
  s.time += dt * current.speed;
  if (s.previous >= 0) {
    s.previousTime += dt * layer.states[static_cast<std::size_t>(s.previous)].speed;
    s.fade += dt;
    if (s.fade >= s.fadeDuration) s.previous = -1;
  }
  if (s.previous >= 0) return;  // a cross-fade runs to its end
  const ClipBinding* binding = bound.stateBindings[static_cast<std::size_t>(s.current)];
  // A state without a clip counts as 1 second long, which also keeps the division below from
  // meeting zero.
  const float length = binding && binding->clip->length > 0 ? binding->clip->length : 1.0f;
  for (const BoundTransition* b : bound.transitionsFrom[static_cast<std::size_t>(s.current)]) {
    const AnimatorTransition& t = *b->transition;
    // Without the second test, an any-state transition whose conditions stay true would keep
    // restarting its own target.
    if (b->to < 0 || (b->fromAny && b->to == s.current)) continue;
    // Time is not wrapped at the clip's end: with length 2, an exitTime of 0.75 is reached at 1.5
    // s and one of 1.5 at 3 s.
    if (t.hasExitTime && s.time / length < t.exitTime) continue;
    if (!ConditionsHold(*b)) continue;
    ConsumeTriggers(*b);
    s.previous = s.current;
    s.previousTime = s.time;
    s.current = b->to;
    s.time = 0;
    s.fade = 0;
    s.fadeDuration = std::max(t.duration, 0.0f);
    return;
  }
}

// Below full weight it blends from the bone's current pose, so the order of calls matters: what an
// earlier layer or the old state wrote is the base.
void Animator::Apply(const ClipBinding* binding, float stateTime, float weight) {
  if (!binding || weight <= 0) return;
  const AnimationClip& clip = *binding->clip;
  const float t = clip.ClipTime(stateTime);
  // Raw bone pointers are reused while Object::Destructions() is unchanged. After a change the
  // handles are resolved again, and a bone that comes back null is skipped.
  if (!binding->bonesKnown || binding->bonesLookedUp != Object::Destructions()) {
    binding->bones.clear();
    for (const Handle<SceneObject>& h : binding->targets) {
      SceneObject* o = h.Get();
      binding->bones.push_back(o ? &o->GetTransform() : nullptr);
    }
    binding->bonesLookedUp = Object::Destructions();
    binding->bonesKnown = true;
  }
  for (std::size_t i = 0; i < clip.curves.size(); ++i) {
    Transform* target = binding->bones[i];
    if (!target) continue;
    Transform& bone = *target;
    const AnimationCurve& curve = clip.curves[i];
    if (curve.property == AnimatedProperty::Position) {
      const Vector3 v = curve.SamplePosition(t);
      bone.SetLocalPosition(weight >= 1 ? v : Math::Lerp(bone.LocalPosition(), v, weight));
    } else {
      const Quaternion q = curve.SampleRotation(t);
      bone.SetLocalRotation(weight >= 1 ? q : Math::Slerp(bone.LocalRotation(), q, weight));
    }
  }
}

void Animator::Evaluate(float dt) {
  if (_bound != controller) Bind();
  if (!_bound) return;
  // With dt 0 time stands still, but transitions are still tested and the bones still posed.
  const float step = dt * speed;
  for (std::size_t l = 0; l < _layers.size(); ++l) {
    const AnimatorLayer& layer = _bound->layers[l];
    const BoundLayer& bound = _boundLayers[l];
    LayerState& s = _layers[l];
    StepLayer(layer, bound, s, step);
    if (s.current < 0) continue;
    const ClipBinding* current = bound.stateBindings[static_cast<std::size_t>(s.current)];
    if (s.previous >= 0) {
      // Cross-fade: the old state's pose, then the new one over it by the fade's progress. A cut
      // still shows where the old state ended, under the new state's bones.
      Apply(bound.stateBindings[static_cast<std::size_t>(s.previous)], s.previousTime, layer.weight);
      // On a layer of weight 1, a 0.25 s fade in steps of 0.1 s gives the new state 0, 0.4 and
      // 0.8, after which it plays alone. A cut uses 1 at once.
      Apply(current, s.time, layer.weight * (s.fadeDuration > 0 ? s.fade / s.fadeDuration : 1.0f));
      if (s.fadeDuration <= 0) s.previous = -1;
    } else {
      Apply(current, s.time, layer.weight);
    }
  }
}
