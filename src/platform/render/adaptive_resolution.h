#pragma once
// Picks the share of the screen's resolution that the 3D scene is drawn at (see
// SceneRenderer::SetSceneScale) from the time frames take. Every second or so (and at least
// JUDGED_FRAMES frames) the median frame of that stretch is judged: over the budget, the scale
// drops as far as the scene's pixels must shrink to fit (at most a quarter at a time); well under
// it for a few judgements running, it rises a step. The median keeps one slow frame (a level
// loading) from moving anything, and the gap between budget and room keeps it from see-sawing.
#include <vector>

class AdaptiveResolution {
 public:
  static constexpr int JUDGED_FRAMES = 8;
  struct Settings {
    double budget = 1.0 / 30;  // the seconds a frame may take
    double room = 0.7;         // under this share of the budget there is room to draw more
    float lowest = 0.5f;
    float highest = 1;
    float raiseStep = 0.1f;
    double judgeEvery = 1;     // seconds of frames in each judgement
    int roomyToRaise = 3;      // judgements with room, one after another, before the scale rises
  };
  // What a judgement found.
  struct Change {
    bool changed = false;
    float from = 1, to = 1;
    double medianFrame = 0;  // seconds
  };

  explicit AdaptiveResolution(Settings settings);
  AdaptiveResolution() : AdaptiveResolution(Settings{}) {}

  // Feeds the time since the frame before; a frame that ends a judgement may change the scale.
  Change Feed(double frameSeconds);
  float Scale() const { return _scale; }
  const Settings& GetSettings() const { return _settings; }
  // Forgets the frames of the stretch under way: after a pause, whose first frame says nothing.
  void Restart();

 private:
  Settings _settings;
  float _scale;
  std::vector<double> _frames;
  double _judged = 0;  // seconds of frames since the last judgement
  int _roomy = 0;
};
