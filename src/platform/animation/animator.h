#pragma once
// The animation controller of an object: parameters set by name or by identifier
// (AnimationParameters::StringToHash), a playback speed (0 freezes) and the layers of an authored
// AnimatorController, posing the bones below the object in frame stage 5.
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/animation/parameter_hash.h"
#include "platform/component.h"
#include "platform/scene_object.h"

class Animator : public Component {
  RS_REFLECT(Animator, Component)

 public:
  AnimatorController* controller = nullptr;
  float speed = 1;

  void SetTrigger(std::string_view name) { SetTrigger(AnimationParameters::StringToHash(name)); }
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name) { ResetTrigger(AnimationParameters::StringToHash(name)); }
  void ResetTrigger(int id);
  void SetBool(std::string_view name, bool value) { SetBool(AnimationParameters::StringToHash(name), value); }
  void SetBool(int id, bool value);
  bool GetBool(std::string_view name) const { return GetBool(AnimationParameters::StringToHash(name)); }
  bool GetBool(int id) const;
  void SetInteger(std::string_view name, int value) { SetInteger(AnimationParameters::StringToHash(name), value); }
  void SetInteger(int id, int value);
  int GetInteger(std::string_view name) const { return GetInteger(AnimationParameters::StringToHash(name)); }
  int GetInteger(int id) const;
  void SetFloat(std::string_view name, float value) { SetFloat(AnimationParameters::StringToHash(name), value); }
  void SetFloat(int id, float value);
  float GetFloat(std::string_view name) const { return GetFloat(AnimationParameters::StringToHash(name)); }
  float GetFloat(int id) const;
  bool HasParameter(int id) const;

  // The state a layer is in (after a transition began, its target), or "" without a controller.
  const std::string& CurrentStateName(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  // Jumps a layer to a state at once.
  void Play(std::string_view stateName, int layer = 0);

  // Advances by dt game seconds times `speed` and poses the bones.
  void Evaluate(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::controller).Field("speed", &Animator::speed);
  }

 private:
  struct Parameter {
    int id = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float value = 0;
  };
  struct LayerState {
    int current = -1;
    float time = 0;  // seconds in the current state
    int previous = -1;
    float previousTime = 0;
    float fade = 0;  // seconds of the cross-fade so far
    float fadeDuration = 0;
  };
  // The bone each curve of each clip drives.
  struct ClipBinding {
    const AnimationClip* clip = nullptr;
    std::vector<Handle<SceneObject>> targets;
    // The targets' transforms (nullptr: gone), looked up again only after some object began to be
    // destroyed.
    mutable std::vector<Transform*> bones;
    mutable std::uint64_t bonesLookedUp = 0;
    mutable bool bonesKnown = false;
  };
  // A layer's states and transitions with their names looked up once, when the controller is bound.
  struct BoundCondition {
    const AnimatorCondition* condition = nullptr;
    int id = 0;          // of the parameter's name
    int parameter = -1;  // the first parameter with that id, -1 if there is none
  };
  struct BoundTransition {
    const AnimatorTransition* transition = nullptr;
    bool fromAny = false;
    int to = -1;  // state index
    std::vector<BoundCondition> conditions;
  };
  struct BoundLayer {
    std::vector<const ClipBinding*> stateBindings;  // by state index, null for a state without a clip
    // By state index: the transitions that may leave it, in their authored order.
    std::vector<std::vector<const BoundTransition*>> transitionsFrom;
    std::vector<BoundTransition> transitions;
  };

  Parameter* Find(int id, AnimatorParameterType type);
  const Parameter* Find(int id, AnimatorParameterType type) const;
  void WarnUnknown(int id) const;
  void Bind();
  void BindLayer(const AnimatorLayer& layer);
  bool ConditionsHold(const BoundTransition& t) const;
  void ConsumeTriggers(const BoundTransition& t);
  void StepLayer(const AnimatorLayer& layer, const BoundLayer& bound, LayerState& state, float dt);
  void Apply(const ClipBinding* binding, float clipTime, float weight);
  const ClipBinding* BindingOf(const AnimatorState& state) const;

  std::vector<Parameter> _parameters;
  std::vector<LayerState> _layers;
  std::vector<ClipBinding> _bindings;
  std::vector<BoundLayer> _boundLayers;  // beside _layers
  const AnimatorController* _bound = nullptr;
  mutable std::vector<int> _warned;
};
