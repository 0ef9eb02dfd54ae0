// A kernel set that only records what the driver asks of it, for the driver's tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/LevelContext.h"
#include "engine/LevelKernels.h"

// Records kernel and noise meter calls in the order they arrive, as pairs of a name and a level,
// without touching a pixel. The spy implements both interfaces, so one object can stand in for
// both. Its overrides are const, which is why the record they write to is mutable; nothing locks
// it, so calls must not come from several threads at once.
struct CKernelCall {
  std::string what;  // "Classify", "SmoothLuma0", "Expand", ...
  int32_t level = 0;
  bool operator==(const CKernelCall&) const = default;
};

std::string ToString(const std::vector<CKernelCall>& calls);

class CLevelKernelSpy : public CLevelKernels, public CLevelNoiseMeter {
 public:
  void Classify(CLevelContext& level) const override { Record("Classify", level); }
  // The digit in the name is the pass, not the level: any pass other than kPassAllPixels is
  // recorded as 1.
  void SmoothLuma(CLevelContext& level, ESmoothingPass pass) const override {
    Record(pass == kPassAllPixels ? "SmoothLuma0" : "SmoothLuma1", level);
  }
  void SmoothChroma(CLevelContext& level, ESmoothingPass pass) const override {
    Record(pass == kPassAllPixels ? "SmoothChroma0" : "SmoothChroma1", level);
  }
  void Expand(CLevelContext& coarser) const override { Record("Expand", coarser); }
  void Sharpen(CLevelContext& level) const override { Record("Sharpen", level); }
  void WriteOutput(CLevelContext& level, const CSampleOffsets& offsets) const override {
    // Stored before Record runs, so an inspect callback can already look at these offsets.
    lastOffsets = offsets;
    Record("WriteOutput", level);
  }
  int32_t BuildBlockGrid(CLevelContext& level) const override {
    Record("BuildBlockGrid", level);
    return blocksPerLevel;
  }
  void MeasureNoise(CLevelContext& level, CTileStatistics* statistics) const override {
    lastStatistics = statistics;
    Record("MeasureNoise", level);
  }

  // Called with every context the driver passes, before the call is recorded.
  std::function<void(const std::string&, const CLevelContext&)> inspect;
  // What BuildBlockGrid reports for any level; a test can change it to steer the caller.
  int32_t blocksPerLevel = 1;
  mutable std::vector<CKernelCall> calls;
  mutable CSampleOffsets lastOffsets;
  mutable CTileStatistics* lastStatistics = nullptr;

 private:
  void Record(const char* what, const CLevelContext& level) const {
    if (inspect) inspect(what, level);
    calls.push_back({what, level.level});
  }
};
