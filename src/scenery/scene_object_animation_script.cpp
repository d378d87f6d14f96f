/*
 * Moves scenery objects by itself once the SceneObjectBeh beside it is activated. Awake saves the
 * starting pose of each target; playing builds one closure per listed state, which blends from the
 * pose at that moment to the final one. Update feeds the closures the frame time and drops those
 * that return false. Relative targets build on the saved poses, so these must be taken before
 * anything moves the objects.
 */
#include "scenery/scene_object_animation_script.h"

#include "platform/time.h"

void SceneObjectAnimationScript::Awake() {
  SceneObjectAnimationBeh::Awake();
  SaveInitialStates();
}

SceneObjectAnimationScript::ObjectAnimationState SceneObjectAnimationScript::GetCurrentState(SceneObject& object) {
  ObjectAnimationState s;
  s.TargetObject = &object;
  const Transform& t = object.GetTransform();
  s.LocalPosition = t.LocalPosition();
  s.LocalRotation = t.LocalRotation();
  s.LocalScale = t.LocalScale();
  s.ActiveSelf = object.ActiveSelf();
  return s;
}

void SceneObjectAnimationScript::SaveInitialStates() {
  _initialStates.clear();
  for (const ObjectAnimationState& s : _animatedStates)
    if (SceneObject* o = s.TargetObject.Get()) _initialStates.emplace(o->Id(), GetCurrentState(*o));
}

void SceneObjectAnimationScript::PlayAnimations(const std::vector<ObjectAnimationState>& states) {
  for (const ObjectAnimationState& s : states)
    if (SceneObject* o = s.TargetObject.Get()) PlayAnimation(GetCurrentState(*o), s);
}

void SceneObjectAnimationScript::PlayAnimation(const ObjectAnimationState& current, const ObjectAnimationState& target) {
  _activeAnimations.push_back({Animate(current, target)});
}

SceneObjectAnimationScript::Pose SceneObjectAnimationScript::FinalPose(const ObjectAnimationState& s) const {
  if (!s.IsRelative) return {s.LocalPosition, s.LocalRotation, s.LocalScale};
  const auto it = _initialStates.find(s.TargetObject.Id());
  // Without a saved pose the defaults apply (position 0, no rotation, scale 1), so the record then
  // acts as an absolute pose.
  const ObjectAnimationState initial = it != _initialStates.end() ? it->second : ObjectAnimationState{};
  // Offsets add and scales multiply: position (1,0,0) with scale 2, and a record of (0,1,0) with
  // scale 0.5, give (1,1,0) and scale 1.
  return {initial.LocalPosition + s.LocalPosition, s.LocalRotation * initial.LocalRotation, initial.LocalScale * s.LocalScale};
}

std::function<bool(float)> SceneObjectAnimationScript::Animate(const ObjectAnimationState& current,
                                                                const ObjectAnimationState& target) {
  const Handle<SceneObject> object = target.TargetObject;
  const Pose final = FinalPose(target);
  Handle<SceneObjectAnimationScript> self(this);
  float elapsed = 0;
  // Captured by value, so the closure outlives both reference arguments; mutable lets it advance
  // its own elapsed.
  return [=](float dt) mutable {
    elapsed += dt;
    // Tested before the division below, so a Duration of 0 ends on the first update. The active
    // flag is applied only here, at the end.
    if (elapsed >= target.Duration) {
      if (SceneObjectAnimationScript* s = self.Get()) s->ChangeStateInstantly(target);
      return false;
    }
    SceneObject* o = object.Get();
    if (!o) return false;
    const float t = Math::Clamp01(elapsed / target.Duration);
    Transform& tr = o->GetTransform();
    tr.SetLocalPosition(Math::Lerp(current.LocalPosition, final.position, t));
    tr.SetLocalScale(Math::Lerp(current.LocalScale, final.scale, t));
    // Normalised linear interpolation along the shorter way round.
    const Quaternion to = glm::dot(current.LocalRotation, final.rotation) < 0 ? -final.rotation : final.rotation;
    tr.SetLocalRotation(glm::normalize(current.LocalRotation * (1 - t) + to * t));
    return true;
  };
}

void SceneObjectAnimationScript::ChangeStateInstantly(const ObjectAnimationState& state) {
  SceneObject* o = state.TargetObject.Get();
  if (!o) return;
  const Pose pose = FinalPose(state);
  Transform& t = o->GetTransform();
  t.SetLocalPosition(pose.position);
  t.SetLocalRotation(pose.rotation);
  t.SetLocalScale(pose.scale);
  o->SetActive(state.ActiveSelf);
}

void SceneObjectAnimationScript::Update() {
  const float dt = Time::DeltaTime(GetEngine());
  // Runs backwards so that erasing an entry does not shift those still to be visited.
  for (std::size_t i = _activeAnimations.size(); i-- > 0;)
    if (!_activeAnimations[i].Action(dt)) _activeAnimations.erase(_activeAnimations.begin() + static_cast<long>(i));
}
