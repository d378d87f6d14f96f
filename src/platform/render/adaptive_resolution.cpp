#include "platform/render/adaptive_resolution.h"

#include <algorithm>
#include <cmath>

namespace {
// Frames kept for a judgement: a second at a high refresh rate, so feeding never allocates.
constexpr std::size_t MOST_FRAMES = 256;
// Scales are kept to whole twentieths, so they read plainly in the log.
float Rounded(float scale) { return std::round(scale * 20) / 20; }
}  // namespace

AdaptiveResolution::AdaptiveResolution(Settings settings) : _settings(settings), _scale(settings.highest) {
  _frames.reserve(MOST_FRAMES);
}

void AdaptiveResolution::Restart() {
  _frames.clear();
  _judged = 0;
}

AdaptiveResolution::Change AdaptiveResolution::Feed(double frameSeconds) {
  Change change{false, _scale, _scale, 0};
  if (!(frameSeconds > 0)) return change;
  _frames.push_back(frameSeconds);
  _judged += frameSeconds;
  const bool enough = _judged >= _settings.judgeEvery && _frames.size() >= std::size_t(JUDGED_FRAMES);
  if (!enough && _frames.size() < MOST_FRAMES) return change;
  const auto middle = _frames.begin() + std::ptrdiff_t(_frames.size() / 2);
  std::nth_element(_frames.begin(), middle, _frames.end());
  const double median = *middle;
  change.medianFrame = median;
  Restart();
  if (median > _settings.budget) {
    _roomy = 0;
    // The scene's pixels go as the square of the scale: shrink them as much as the frame is late.
    const float fits = _scale * float(std::sqrt(_settings.budget / median));
    const float to = std::max(_settings.lowest, Rounded(std::clamp(fits, _scale * 0.75f, _scale - 0.05f)));
    if (to < _scale) change = {true, _scale, to, median};
    _scale = std::min(_scale, to);
  } else if (median < _settings.budget * _settings.room && _scale < _settings.highest) {
    if (++_roomy >= _settings.roomyToRaise) {
      _roomy = 0;
      const float to = std::min(_settings.highest, Rounded(_scale + _settings.raiseStep));
      change = {true, _scale, to, median};
      _scale = to;
    }
  } else {
    _roomy = 0;
  }
  return change;
}
