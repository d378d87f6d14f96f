#pragma once
// Coins that fly into a counter: copies of a coin picture leave one element one after the other and
// fly on an arc into another, which gives a little bump as each one lands. In real time (the game is
// paused under the windows) and only while the element is shown: a covered window holds its coins
// where they are until it shows again.
#include <vector>

#include "platform/component.h"
#include "platform/scene_object.h"
#include "platform/ui/rect_transform.h"

class CoinFlight : public Component {
  RS_REFLECT(CoinFlight, Component)

 public:
  // The coin picture that is copied, kept hidden itself; where the coins leave and land.
  Handle<SceneObject> _coin;
  Handle<RectTransform> _from;
  Handle<RectTransform> _to;
  int count = 8;              // coins of one flight, at most
  float flightSeconds = 0.4f; // each coin's way
  float arcHeight = 0.25f;    // how far the arc bows up, as a part of the way's length
  float landingBump = 0.25f;  // how much bigger the target grows for a moment as a coin lands

  // Sends up to `count` coins (never more than `coins`), the last landing after `seconds`.
  void Launch(int coins, float seconds);
  // Every coin still on its way lands at once.
  void Finish();
  int InFlight() const { return int(_flying.size()); }
  int Landed() const { return _landed; }

  void Awake() override;
  void Update() override;

  static void Reflect(TypeBuilder<CoinFlight>& t) {
    t.Field("_coin", &CoinFlight::_coin).Field("_from", &CoinFlight::_from).Field("_to", &CoinFlight::_to);
    t.Field("count", &CoinFlight::count).Field("flightSeconds", &CoinFlight::flightSeconds);
    t.Field("arcHeight", &CoinFlight::arcHeight).Field("landingBump", &CoinFlight::landingBump);
  }

 private:
  struct Coin {
    Handle<SceneObject> object;
    float startsIn = 0;  // seconds until it leaves
    float flown = 0;     // seconds on its way
  };
  void Land(Coin& coin);

  std::vector<Coin> _flying;
  int _landed = 0;
  float _bump = 0;  // seconds left of the target's bump
  Vector3 _targetScale{1};
};
