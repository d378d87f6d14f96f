#pragma once
// The special-weapon roulette: a marker that runs along the slots in play, slows down along a
// quarter cosine and, once slowed down, moves on one slot per frame until it reaches the slot drawn
// to win. Its steps are per frame: the frame time only moves the slow-down along.
class SpecialWeaponRoulette {
 public:
  static constexpr float MIN_SPEED = 0.1f;
  // Below this the marker has slowed down and may stop on the drawn slot.
  static constexpr float STOP_SPEED = 0.1f;

  // Slots advanced per frame at full speed, and seconds the slow-down takes.
  float _speedScale = 10;
  float _timeScale = 1;

  int _selectedIndex = 0;
  int _weaponIndexToGive = -1;  // -1 while no advert was watched in this show
  float _animationTime = 0;
  float _accumulatedValue = 0;  // fractional slots carried from frame to frame
  bool _animated = false;
  int _maxSlotsCount = 0;

  // A new offer over `slots` slots: nothing drawn, nothing running.
  void Offer(int slots);
  // Starts the run towards `weaponIndexToGive` from slot 0. The carried fraction stays.
  void Start(int weaponIndexToGive);

  struct Step {
    bool moved = false;    // the marker is on another slot
    bool stopped = false;  // the run ended on the drawn slot this frame
  };
  // One frame of `frameTime` seconds; nothing while not running.
  Step Update(float frameTime);
};
