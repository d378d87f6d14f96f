/*
 * Turns global combat events into short visual signals. HitFlash lights one character's renderer
 * when that character is damaged; HitFeedback remembers the last shot point, places a marker there
 * when damage follows, and shakes the camera on certain kills. The event handlers only store
 * points and countdowns, while the per-frame methods run these down in unscaled time, so slow
 * motion does not stretch them.
 */
#include "scenery/hit_feedback.h"

#include "core/events.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/render/camera.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/texture.h"
#include "simulation/enemy_config.h"
#include "simulation/enemy_info.h"

namespace {
constexpr int VIGNETTE_SIZE = 64;
// A shot that lands this soon after the tap is the tap's hit (projectiles fly a moment).
constexpr float SHOT_TO_HIT = 1.5f;

}  // namespace

void HitFlash::Awake() {
  _enemyInfo = GetSceneObject().GetComponentInParent<EnemyInfo>();
  _renderer = GetSceneObject().GetComponentInChildren<SkinnedMeshRenderer>(true);
  _damaged = GlobalEvents::Of(GetEngine()).OnEnemyWasDamaged.Connect<&HitFlash::EnemyWasDamaged>(this);
}

void HitFlash::EnemyWasDamaged(EnemyInfo* enemy, int) {
  if (enemy && enemy == _enemyInfo.Get()) _left = _duration;
}

void HitFlash::Update() {
  SkinnedMeshRenderer* r = _renderer.Get();
  // An idle body is skipped, but a flash left over with no time remaining is still written back to
  // 0.
  if (!r || (_left <= 0 && r->flash == 0)) return;
  _left = std::max(0.0f, _left - Time::UnscaledDeltaTime(GetEngine()));
  // Linear fade from 0.8: with a duration of 0.12, 0.06 left gives 0.4. The test avoids dividing
  // by a zero duration.
  r->flash = _duration > 0 ? 0.8f * _left / _duration : 0;
}

HitFeedback::HitFeedback() = default;
// Defined here because unique_ptr needs the complete Texture to destroy it, and the header only
// forward-declares it.
HitFeedback::~HitFeedback() = default;

void HitFeedback::Awake() {
  // Dark toward the corners, clear in the middle.
  std::vector<std::uint8_t> pixels(std::size_t(VIGNETTE_SIZE) * VIGNETTE_SIZE * 4);
  for (int y = 0; y < VIGNETTE_SIZE; ++y)
    for (int x = 0; x < VIGNETTE_SIZE; ++x) {
      const float dx = (float(x) + 0.5f) / VIGNETTE_SIZE * 2 - 1, dy = (float(y) + 0.5f) / VIGNETTE_SIZE * 2 - 1;
      // Clear up to distance 0.45 from the middle, full from 1.35. At the middle of an edge the
      // distance is about 1, so d is about 0.61 and the smoothed alpha about 169.
      const float d = std::clamp((std::sqrt(dx * dx + dy * dy) - 0.45f) / 0.9f, 0.0f, 1.0f);
      std::uint8_t* p = &pixels[(std::size_t(y) * VIGNETTE_SIZE + std::size_t(x)) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = std::uint8_t(255 * d * d * (3 - 2 * d));
    }
  _vignette = std::make_unique<Texture>(VIGNETTE_SIZE, VIGNETTE_SIZE, std::move(pixels));
  _subscriptions.Add(GlobalEvents::Of(GetEngine()).OnShootInPoint.Connect<&HitFeedback::Shot>(this));
  _subscriptions.Add(GlobalEvents::Of(GetEngine()).OnEnemyWasDamaged.Connect<&HitFeedback::EnemyWasDamaged>(this));
  _subscriptions.Add(GlobalEvents::Of(GetEngine()).OnEnemyWasKilled.Connect<&HitFeedback::EnemyWasKilled>(this));
}

void HitFeedback::Shot(Vector3 point, const RaycastHit&) {
  _lastShot = point;
  _sinceShot = 0;
}

void HitFeedback::EnemyWasDamaged(EnemyInfo*, int) {
  // _sinceShot starts at 1e9, so damage before the first shot places no marker.
  if (_sinceShot > SHOT_TO_HIT) return;
  _marker = _lastShot;
  _markerLeft = _markerTime;
}

void HitFeedback::EnemyWasKilled(EnemyInfo* enemy) {
  if (enemy && enemy->Config && enemy->Config->Name() == _heavyConfig) _shakeLeft = _shakeTime;
}

void HitFeedback::LateUpdate() {
  const float dt = Time::UnscaledDeltaTime(GetEngine());
  _sinceShot += dt;
  // The camera moves before the marker is projected, so the marker fits this frame's view.
  Shake(dt);
  _markerLeft = std::max(0.0f, _markerLeft - dt);
  if (_markerLeft > 0) DrawMarker();
  DrawVignette();
}

void HitFeedback::Shake(float dt) {
  Camera* camera = Camera::Main(GetEngine());
  if (!camera) return;
  Transform& t = camera->GetTransform();
  // Take back last frame's offset, unless something else has placed the camera since.
  if (_shakeApplied != Vector3(0) && t.Position() == _shakenPosition) t.SetPosition(t.Position() - _shakeApplied);
  // Cleared even when the shake has ended, so the same offset is not taken back twice.
  _shakeApplied = Vector3(0);
  if (_shakeLeft <= 0) return;
  _shakeLeft = std::max(0.0f, _shakeLeft - dt);
  // The swing shrinks with the time left: 0.175 of 0.35 gives at most 0.04 along each axis.
  const float size = _shakeSize * _shakeLeft / _shakeTime;
  _shakeApplied = (t.Right() * Random::Range(GetEngine(), -1.0f, 1.0f) + t.Up() * Random::Range(GetEngine(), -1.0f, 1.0f)) * size;
  t.SetPosition(t.Position() + _shakeApplied);
  // Read back from the transform, since the next frame compares positions exactly.
  _shakenPosition = t.Position();
}

void HitFeedback::DrawMarker() const {
  SceneRenderer* renderer = SceneRenderer::Of(GetEngine());
  const Camera* camera = Camera::Main(GetEngine());
  if (!renderer || !camera) return;
  const Vector3 p = camera->WorldToScreenPoint(_marker);
  if (p.z <= 0) return;
  // Four short bars around the point, opening out as the marker fades.
  const float k = _markerLeft / _markerTime;
  // Sizes follow the view height: at 1080 pixels unit is 6.75, and the gap grows from 10.8 to
  // about 20.9.
  const float unit = camera->PixelSize().y / 160;
  const float gap = unit * (1.6f + 1.5f * (1 - k)), len = unit * 2.2f, width = unit * 0.55f;
  const Color white(1, 1, 1, k);
  const Vector2 c(p.x, p.y);
  for (float s : {-1.0f, 1.0f}) {
    const Vector2 h = c + Vector2(s * (gap + len * 0.5f), 0), v = c + Vector2(0, s * (gap + len * 0.5f));
    renderer->DrawScreenQuad(h - Vector2(len, width) * 0.5f, h + Vector2(len, width) * 0.5f, nullptr, white);
    renderer->DrawScreenQuad(v - Vector2(width, len) * 0.5f, v + Vector2(width, len) * 0.5f, nullptr, white);
  }
}

void HitFeedback::DrawVignette() const {
  SceneRenderer* renderer = SceneRenderer::Of(GetEngine());
  const float scale = GetEngine().GetClock().timeScale;
  if (!renderer || scale >= 0.999f) return;
  // Time scale 0.5 gives 0.375; from 0.2 downwards the cap of 0.6 holds.
  const float strength = std::clamp((1 - scale) * 0.75f, 0.0f, 0.6f);
  const Engine& e = GetEngine();
  renderer->DrawScreenQuad({0, 0}, {float(e.ScreenWidth()), float(e.ScreenHeight())}, _vignette.get(), Color(0.05f, 0.02f, 0.08f, strength));
}
