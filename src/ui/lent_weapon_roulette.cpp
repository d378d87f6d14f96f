#include "ui/lent_weapon_roulette.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void SpecialWeaponRoulette::Offer(int slots) {
  _weaponIndexToGive = -1;
  _animated = false;
  _maxSlotsCount = slots;
}

void SpecialWeaponRoulette::Start(int weaponIndexToGive) {
  _weaponIndexToGive = weaponIndexToGive;
  _selectedIndex = 0;
  _animated = _maxSlotsCount > 0;
  _animationTime = 0;
}

SpecialWeaponRoulette::Step SpecialWeaponRoulette::Update(float frameTime) {
  Step step;
  if (!_animated) return step;
  _animationTime += frameTime;
  const float c = std::clamp(_animationTime, 0.0f, _timeScale);
  const float a = _timeScale > 0 ? std::cos(c / _timeScale * std::numbers::pi_v<float> * 0.5f) : 0.0f;
  _accumulatedValue += _speedScale * std::max(a, MIN_SPEED);
  const float whole = std::floor(_accumulatedValue);
  const bool slowedDown = a <= STOP_SPEED;
  if (whole >= 1) {
    _accumulatedValue -= whole;
    // Slowed down, the marker visits every slot in turn, so it cannot skip the drawn one forever
    // (a speed scale above 10 would jump two or more slots per frame).
    const long advance = slowedDown ? 1 : long(whole);
    _selectedIndex = int((long(_selectedIndex) + advance) % _maxSlotsCount);
    step.moved = true;
  }
  if (slowedDown && _selectedIndex == _weaponIndexToGive) {
    _animated = false;
    step.stopped = true;
  }
  return step;
}
