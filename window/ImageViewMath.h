// The arithmetic of the image view and its zoom bar, as pure functions: the zoom
// steps, the wheel factor, the levels, the progress, the captions' fade, the zoom
// slider's mapping and the size of the trial allocation. The view and the bar compute
// with these; the tests check them against tables.
#pragma once

#include <cstdint>

namespace gm::view {

inline constexpr float kMinZoom = 10.0f;
inline constexpr float kMaxZoom = 800.0f;
inline constexpr float kZoomSteps[] = {10.0f, 25.0f, 50.0f, 100.0f, 200.0f, 400.0f, 800.0f};
// The wheel's zoom factor: the single-precision 1.2, widened.
inline constexpr double kWheelZoomFactor = static_cast<double>(1.2f);

// Visible progress repaints come in steps of at least this many points, and at 100.
inline constexpr int32_t kRepaintStep = 20;
// The pane captions: the counter starts at 10 and counts opacity in tenths of this.
inline constexpr int32_t kCaptionOpacity = 128;
inline constexpr int32_t kCaptionCounterStart = 10;
inline constexpr uint32_t kCaptionHoldMs = 1000;
inline constexpr uint32_t kCaptionFadeMs = 20;

// The full-size source stays cached only when an image of its size in three bytes a
// pixel could still be had; above this the answer is no without trying (a 32-bit
// process has no such block to give).
inline constexpr uint64_t kMaxTrialAllocationBytes = 1536ull * 1024 * 1024;

// The next larger step after the zoom (800 when none is larger).
float NextZoomStep(float zoom);
// The next smaller step before the zoom (10 when none is smaller).
float PreviousZoomStep(float zoom);
// The zoom one wheel notch in (delta > 0) or out (delta < 0) from the zoom; the zoom
// itself for a delta of 0.
float WheelZoom(float zoom, int32_t delta);
// The zoom limited to 10 ... 800.
float ClampZoom(float zoom);

// The level (100, 50, 25) for a zoom when the level follows the zoom.
int32_t LevelForZoom(float zoom);

// n visible tiles of which p are queued or running: -1 without a visible tile.
int32_t VisibleProgressPercent(int32_t visible, int32_t pending);
// Whether a notification at progress p repaints after a paint that showed `last`.
bool ShouldRepaintOnProgress(int32_t progress, int32_t lastShown);

// One tick of the captions' fade after the hold: the next counter value. The fade is
// faster while the full-size level draws a zoom below 50 and below 25.
int32_t NextCaptionCounter(int32_t counter, bool usesZoomLevel, float zoom);
// The opacity of the caption boxes for a counter.
inline int32_t CaptionAlpha(int32_t counter) { return counter * kCaptionOpacity / 10; }

// The zoom slider: values -100 ... 100 map onto 10 ... 100 ... 800.
inline constexpr int32_t kSliderMinimum = -100;
inline constexpr int32_t kSliderMaximum = 100;
float ZoomForSliderValue(int32_t value);
int32_t SliderValueForZoom(float zoom);

// Bytes of the trial allocation, computed without overflow.
inline uint64_t TrialAllocationBytes(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return 0;
  return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 3u;
}

}  // namespace gm::view
