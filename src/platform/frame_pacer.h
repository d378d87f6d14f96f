#pragma once
// Keeps game time in step with real time whatever the frame rate. The real time since the last
// frame is run as engine steps of at most MAX_STEP seconds, at most MAX_STEPS of them a frame: a
// slow device (down to 1 / (MAX_STEP * MAX_STEPS) frames a second) plays at the same speed as a
// fast one, and no step is long enough to carry a runner through a wall. Time beyond the bound (a
// stall, a dragged window, a page that was away) is dropped rather than replayed.
class FramePacer {
 public:
  static constexpr double MAX_STEP = 0.05;
  static constexpr int MAX_STEPS = 5;
  // A frame's share of time: `count` engine steps of `seconds` each.
  struct Steps {
    int count;
    float seconds;
  };

  // The steps of a frame that begins at `now`, in seconds of a steady clock. The first frame (and
  // one that finds the clock standing still) is one step of a 60th of a second.
  Steps Next(double now);
  // The next frame starts afresh, as the first: for a return after a while without frames.
  void Restart() { _last = -1; }

 private:
  double _last = -1;
};
