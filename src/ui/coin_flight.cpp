/*
 * Flies copies of a template coin from one screen element to another. Launch makes the hidden
 * copies and gives each a delay, Update moves them along an arc in unscaled time, and Land removes
 * a coin, counts it and starts a bump of the target's scale.
 */
#include "ui/coin_flight.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/instantiate.h"
#include "platform/time.h"

namespace {
constexpr float BUMP_SECONDS = 0.12f;
}

void CoinFlight::Awake() {
  if (SceneObject* coin = _coin.Get()) coin->SetActive(false);
  if (RectTransform* to = _to.Get()) _targetScale = to->GetTransform().LocalScale();
}

void CoinFlight::Launch(int coins, float seconds) {
  // Lands the coins of an earlier launch before the count restarts.
  Finish();
  _landed = 0;
  const int n = std::min(count, coins);
  SceneObject* coin = _coin.Get();
  if (n <= 0 || !coin) return;
  // The departures spread so that the last coin lands when the time is up.
  const float spread = std::max(0.0f, seconds - flightSeconds);
  for (int i = 0; i < n; ++i) {
    SceneObject* copy = Instantiate(*coin, coin->GetTransform().Parent());
    copy->SetActive(false);
    // With a spread of 0.4 s, five coins leave at 0, 0.1, 0.2, 0.3 and 0.4; a single coin leaves
    // at once, which also avoids dividing by zero.
    _flying.push_back({Handle<SceneObject>(copy), n > 1 ? spread * float(i) / float(n - 1) : 0.0f, 0});
  }
}

void CoinFlight::Finish() {
  for (Coin& c : _flying) Land(c);
  _flying.clear();
}

void CoinFlight::Land(Coin& coin) {
  if (SceneObject* o = coin.object.Get()) ::Destroy(o);
  ++_landed;
  _bump = BUMP_SECONDS;
}

void CoinFlight::Update() {
  const float dt = Time::UnscaledDeltaTime(GetEngine());
  RectTransform* from = _from.Get();
  RectTransform* to = _to.Get();
  if (_bump > 0 && to) {
    _bump = std::max(0.0f, _bump - dt);
    // The swelling fades evenly: half of landingBump is left at 0.06 s, none at 0.
    to->GetTransform().SetLocalScale(_targetScale * (1 + landingBump * _bump / BUMP_SECONDS));
  }
  if (!from || !to) return;
  const Vector2 a = from->ScreenCenter(), b = to->ScreenCenter();
  const float lift = glm::length(b - a) * arcHeight;
  std::erase_if(_flying, [&](Coin& c) {
    if (c.startsIn > 0) {
      c.startsIn -= dt;
      if (c.startsIn > 0) return false;
    }
    SceneObject* o = c.object.Get();
    // A coin destroyed elsewhere is dropped without counting as landed.
    if (!o) return true;
    c.flown += dt;
    const float t = std::min(1.0f, c.flown / std::max(flightSeconds, 1e-3f));
    if (t >= 1) {
      Land(c);
      return true;
    }
    o->SetActive(true);
    // Eased along the way, bowed upward in the middle, a little smaller as it nears the counter.
    const float e = t * t * (3 - 2 * t);
    // The bow 4t(1 - t) is 0 at both ends and 1 at t = 0.5, where the coin is lifted by the full
    // arc height.
    o->GetComponent<RectTransform>()->SetScreenPosition(a + (b - a) * e + Vector2(0, lift * 4 * t * (1 - t)));
    o->GetTransform().SetLocalScale(Vector3(1.0f - 0.3f * t));
    return false;
  });
}
