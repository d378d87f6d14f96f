#pragma once
// What tells the player a shot landed: the hit character's body flashes white for a moment, a
// marker shows where the tap hit, the view shakes when a heavy goes down, and the slow-motion dip
// darkens the edges of the screen.
#include <memory>

#include "core/event.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/render/skinned_mesh_renderer.h"

class EnemyInfo;
class Texture;
struct RaycastHit;

// On a character: its own body's flash.
class HitFlash : public Component {
  RS_REFLECT(HitFlash, Component)

 public:
  void Awake() override;
  void Update() override;

  static void Reflect(TypeBuilder<HitFlash>& t) { t.Field("_duration", &HitFlash::_duration); }

 private:
  void EnemyWasDamaged(EnemyInfo* enemy, int damage);

  float _duration = 0.12f;
  float _left = 0;
  Handle<EnemyInfo> _enemyInfo;
  Handle<SkinnedMeshRenderer> _renderer;
  Subscription _damaged;
};

// On the player: the marker, the shake and the vignette, drawn over the screen.
class HitFeedback : public Component {
  RS_REFLECT(HitFeedback, Component)

 public:
  HitFeedback();
  ~HitFeedback() override;

  void Awake() override;
  void LateUpdate() override;

  static void Reflect(TypeBuilder<HitFeedback>& t) {
    t.Field("_markerTime", &HitFeedback::_markerTime).Field("_shakeTime", &HitFeedback::_shakeTime);
    t.Field("_shakeSize", &HitFeedback::_shakeSize).Field("_heavyConfig", &HitFeedback::_heavyConfig);
  }

 private:
  void Shot(Vector3 point, const RaycastHit& hit);
  void EnemyWasDamaged(EnemyInfo* enemy, int damage);
  void EnemyWasKilled(EnemyInfo* enemy);
  void DrawMarker() const;
  void Shake(float dt);
  void DrawVignette() const;

  float _markerTime = 0.3f;
  float _shakeTime = 0.35f;
  float _shakeSize = 0.08f;
  std::string _heavyConfig = "Heavy";  // the character configuration whose kills shake the view

  Vector3 _lastShot{0};
  float _sinceShot = 1e9f;
  float _markerLeft = 0;
  Vector3 _marker{0};
  float _shakeLeft = 0;
  Vector3 _shakeApplied{0};
  Vector3 _shakenPosition{0};
  std::unique_ptr<Texture> _vignette;
  Subscriptions _subscriptions;
};
