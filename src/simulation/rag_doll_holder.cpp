/*
 * Moves a bone vertically towards a target height at a steady speed, snapping to it when less than
 * one step remains.
 */
#include "simulation/rag_doll_holder.h"

#include "platform/time.h"

void RagDollHolder::Update() {
  SceneObject* bone = _headBone.Get();
  if (!_moving || !bone) return;
  Transform& t = bone->GetTransform();
  Vector3 p = t.Position();
  const float step = _moveSpeed * Time::DeltaTime(GetEngine());
  if (std::abs(_targetYPosition - p.y) < step) p.y = _targetYPosition;
  else p.y += _targetYPosition > p.y ? step : -step;
  t.SetPosition(p);
}
