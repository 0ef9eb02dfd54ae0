/*
 * Turns zooms, tile counts and slider positions into the numbers the view and the zoom bar show.
 * Each function works from its arguments and the header's constants alone and keeps no state, so
 * calls can come in any order.
 */
#include "window/ImageViewMath.h"

#include <algorithm>
#include <cstddef>

namespace gm::view {

namespace {

constexpr size_t kStepCount = sizeof kZoomSteps / sizeof kZoomSteps[0];

}  // namespace

// The lower bound counts as inside the interval, so standing on a step moves on: 50 gives 100, and
// so does 60.
float NextZoomStep(float zoom) {
  for (size_t i = 0; i + 1 < kStepCount; ++i) {
    if (kZoomSteps[i] <= zoom && zoom < kZoomSteps[i + 1]) return kZoomSteps[i + 1];
  }
  return kMaxZoom;
}

// Here the upper bound is inside instead: 100 gives 50, and so does 60.
float PreviousZoomStep(float zoom) {
  for (size_t i = 0; i + 1 < kStepCount; ++i) {
    if (kZoomSteps[i] < zoom && zoom <= kZoomSteps[i + 1]) return kZoomSteps[i];
  }
  return kMinZoom;
}

float WheelZoom(float zoom, int32_t delta) {
  if (delta > 0) return static_cast<float>(zoom * kWheelZoomFactor);
  if (delta < 0) return static_cast<float>(zoom / kWheelZoomFactor);
  return zoom;
}

float ClampZoom(float zoom) { return std::clamp(zoom, kMinZoom, kMaxZoom); }

int32_t LevelForZoom(float zoom) {
  if (zoom > 50.0f) return 100;
  if (zoom > 25.0f) return 50;
  return 25;
}

// The pending share is truncated before it is subtracted: 3 visible with 1 pending gives 100 - 33
// = 67.
int32_t VisibleProgressPercent(int32_t visible, int32_t pending) {
  if (visible <= 0) return -1;
  return std::min(100, 100 - pending * 100 / visible);
}

bool ShouldRepaintOnProgress(int32_t progress, int32_t lastShown) {
  return progress - lastShown >= kRepaintStep || progress == 100;
}

// At full-size level and zoom 20 a tick takes 4, so 10 runs 6, 2, 0; otherwise it takes 2 or 3.
int32_t NextCaptionCounter(int32_t counter, bool usesZoomLevel, float zoom) {
  counter -= 2;
  if (!usesZoomLevel && zoom < 50.0f) counter -= 1;
  if (!usesZoomLevel && zoom < 25.0f) counter -= 1;
  return std::max(counter, 0);
}

float ZoomForSliderValue(int32_t value) {
  const float v = static_cast<float>(value);
  if (value < 0) return 100.0f - v * 90.0f / static_cast<float>(kSliderMinimum);
  if (value > 0) return v * 700.0f / static_cast<float>(kSliderMaximum) + 100.0f;
  return 100.0f;
}

// Inverse of ZoomForSliderValue, but truncated towards zero: 450 gives 50, while 104 gives 0.
int32_t SliderValueForZoom(float zoom) {
  if (zoom < 100.0f) {
    return static_cast<int32_t>(static_cast<float>(kSliderMinimum) * (zoom - 100.0f) / -90.0f);
  }
  if (zoom > 100.0f) {
    return static_cast<int32_t>(static_cast<float>(kSliderMaximum) * (zoom - 100.0f) / 700.0f);
  }
  return 0;
}

}  // namespace gm::view
