// The module running short of memory in a real silent run through the emulated host:
// wherever an allocation fails, PluginMain answers -108 (nothing is thrown across it,
// which would end this program), and the host says so, exits non-zero, writes no
// output and leaves the input as it was.
//
// This program stands in an allocation limit for the module: while the limit is on,
// the module's large blocks (tile buffers, caches, work blocks: what fails first in a
// 32-bit address space) may take a budget of bytes in all, and every large request
// beyond it fails. The host's pixel service (advanceState) allocates outside the limit,
// and the host's other procedures make only small allocations, so every failed
// allocation is the module's own, and the report must show no host failure.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "host/HostInterface.h"
#include "host/PluginEntry.h"
#include "tools/MemoryHostEnvironment.h"
#include "tools/ToolsTestImages.h"
#include "tools/host/HostSession.h"

using namespace gm::host;
using namespace gm::filterhost;
using gm::filterhost::testing::CMemoryEnvironment;
using gm::filterhost::testing::CTestRandom;

namespace {

constexpr std::size_t kLargeBytes = 64 << 10;

std::atomic<bool> gLimitOn{false};
std::atomic<int64_t> gBudget{0};
std::atomic<int64_t> gRefused{0};
thread_local bool tInHost = false;

void* Allocate(std::size_t size) noexcept {
  if (size >= kLargeBytes && gLimitOn.load(std::memory_order_relaxed) && !tInHost &&
      gBudget.fetch_sub(int64_t(size), std::memory_order_relaxed) < int64_t(size)) {
    gRefused.fetch_add(1, std::memory_order_relaxed);
    return nullptr;
  }
  return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size) {
  void* block = Allocate(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace {

// The large blocks' budget of the next start call; negative runs it without a limit.
int64_t gStartBudget = -1;
AdvanceStateProc gHostAdvance = nullptr;

OSErr AdvanceOutsideTheLimit() {
  tInHost = true;
  const OSErr result = gHostAdvance();
  tInHost = false;
  return result;
}

// PluginMain as the module exports it, with the limit on during the start call (where
// the filter measures the noise and renders).
void LimitedPluginMain(int16_t selector, void* record, intptr_t* data, int16_t* result) {
  auto* filter = selector == kSelectorAbout ? nullptr : static_cast<FilterRecord*>(record);
  if (filter != nullptr) {
    gHostAdvance = filter->advanceState;
    filter->advanceState = AdvanceOutsideTheLimit;
  }
  const bool limited = selector == kSelectorStart && gStartBudget >= 0;
  gBudget = gStartBudget;
  gLimitOn = limited;
  DispatchSelector(selector, record, data, result);
  gLimitOn = false;
  if (filter != nullptr) filter->advanceState = gHostAdvance;
}

CRaster NoisyRaster(int32_t width, int32_t height, int32_t bits) {
  CRaster raster;
  raster.width = width;
  raster.height = height;
  raster.channels = 3;
  raster.bits = bits;
  raster.samples.resize(raster.SampleCount());
  CTestRandom random(7);
  const uint32_t top = raster.MaxValue();
  for (uint16_t& sample : raster.samples) sample = uint16_t(top / 4 + random.Below(top / 2));
  return raster;
}

class OutOfMemoryRunTest : public ::testing::Test {
 protected:
  int Run(int32_t bits, int64_t budget) {
    mEnv.mImages.clear();
    mEnv.mImages["in.png"] = NoisyRaster(640, 480, bits);
    mInput = mEnv.mImages["in.png"].samples;
    gStartBudget = budget;
    gRefused = 0;
    CHostOptions options;
    std::string error;
    EXPECT_TRUE(ParseHostOptions({"--module", "m.8bf", "in.png", "out.png"}, options, error)) << error;
    mReport = CHostReport{};
    return RunHostSession(options, mEnv, mReport, mOutcome);
  }

  CMemoryEnvironment mEnv{LimitedPluginMain};
  CHostReport mReport;
  CRunOutcome mOutcome;
  std::vector<uint16_t> mInput;
};

TEST_F(OutOfMemoryRunTest, WithoutALimitTheRunSucceeds) {
  for (int32_t bits : {8, 16}) {
    SCOPED_TRACE(bits);
    EXPECT_EQ(Run(bits, -1), kExitSuccess) << mOutcome.details << mReport.Text();
    EXPECT_EQ(mEnv.mImages.count("out.png"), 1u);
  }
}

// From the first allocation of the call to one deep in the render, at both depths.
TEST_F(OutOfMemoryRunTest, TheModulesShortageEndsTheCallWithMemFull) {
  for (int32_t bits : {8, 16}) {
    for (int64_t budget : {int64_t(0), int64_t(1) << 20, int64_t(4) << 20, int64_t(16) << 20}) {
      SCOPED_TRACE(::testing::Message() << bits << "-bit, budget " << budget);
      EXPECT_EQ(Run(bits, budget), kExitModuleError) << mOutcome.details << mReport.Text();
      EXPECT_GT(gRefused.load(), 0) << "the limit was never met";
      EXPECT_EQ(mReport.FirstError(), kMemFullErr);
      EXPECT_FALSE(mReport.HasProblems()) << mReport.Text();
      EXPECT_TRUE(gm::filterhost::testing::Tells(mOutcome, "the filter failed in its start call: -108 (out of memory); out.png was not written"))
          << mOutcome.details;
      EXPECT_EQ(mEnv.mImages.count("out.png"), 0u);
      EXPECT_EQ(mEnv.mImages["in.png"].samples, mInput);
    }
  }
}

}  // namespace
