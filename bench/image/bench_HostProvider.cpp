// Reading and writing back a 24-megapixel, 8-bit RGB filter area (6000 x 4000)
// through the emulated host's advanceState, in process, with an identity tile filter:
// the provider's construction (the whole area into the cached 8-bit source, tiles of
// 600 with margins of 92) and the final render (each full-depth tile read again and
// its cell written back). The time is that of the module and the host together; the
// memory is the peak of the module's tile buffers. A second run serves the same pixels
// from a host that only copies rows, so that the module's own share shows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <vector>

#include "HostProviderHarness.h"

namespace {

constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;

// The module's allocator with a count of the bytes it holds.
class CPeakAllocator : public CGenericMemoryAllocator {
 public:
  void* Allocate(uint64_t bytes) override {
    void* block = CGenericMemoryAllocator::Allocate(bytes + kHeader);
    *static_cast<uint64_t*>(block) = bytes;
    const uint64_t live = mLive += bytes;
    uint64_t peak = mPeak.load();
    while (live > peak && !mPeak.compare_exchange_weak(peak, live)) {
    }
    return static_cast<uint8_t*>(block) + kHeader;
  }
  void Free(void* block) noexcept override {
    if (block == nullptr) return;
    uint8_t* start = static_cast<uint8_t*>(block) - kHeader;
    mLive -= *reinterpret_cast<uint64_t*>(start);
    CGenericMemoryAllocator::Free(start);
  }
  uint64_t Peak() const { return mPeak; }

 private:
  static constexpr uint64_t kHeader = 16;
  std::atomic<uint64_t> mLive{0};
  std::atomic<uint64_t> mPeak{0};
};

const gm::filterhost::CHostImage& Document() {
  static const gm::filterhost::CHostImage document = [] {
    hpp::CDocSpec spec;
    spec.kind = hpp::EDocKind::kRGB;
    spec.depth = 8;
    spec.width = kWidth;
    spec.height = kHeight;
    return hpp::MakeHostDocument(spec);
  }();
  return document;
}

// Seconds on the monotonic clock (<chrono> does not build with the tree's code page).
double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Seconds per run of the two phases: reading the source copy, and the render.
void ReportPhases(benchmark::State& state, double cacheSeconds, double renderSeconds) {
  const double n = double(state.iterations());
  state.counters["cache_s"] = cacheSeconds / n;
  state.counters["render_s"] = renderSeconds / n;
  state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

void ReadAndWriteBack(benchmark::State& state) {
  double cacheSeconds = 0, renderSeconds = 0;
  uint64_t peak = 0;
  bool identical = true;
  int32_t requests = 0;
  for (auto _ : state) {
    double total = 0;
    hpp::CHostRun run = hpp::RunInHost(Document(), {}, [&](hpp::CStartCall& call) {
      CPeakAllocator allocator;
      const double start = Now();
      {
        CImagePSDataProvider provider(allocator, call.runState, call.links);
        const double cached = Now();
        const hpp::CRenderResult render = hpp::RenderThrough(provider, 600, 92, hpp::IdentityFilter);
        const double rendered = Now();
        benchmark::DoNotOptimize(render.written);
        cacheSeconds += cached - start;
        renderSeconds += rendered - cached;
        total = rendered - start;
      }
      peak = std::max(peak, allocator.Peak());
    });
    state.SetIterationTime(total);
    identical = identical && run.ok && run.source.channels == run.result.channels;
    requests = run.advanceCalls;
  }
  ReportPhases(state, cacheSeconds, renderSeconds);
  state.counters["requests"] = requests;
  state.counters["peak_MB"] = double(peak) / (1024.0 * 1024.0);
  state.counters["identical"] = identical ? 1 : 0;
}

BENCHMARK(ReadAndWriteBack)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A host that does nothing but copy rows: 8-bit planar planes, the planes of a request
// interleaved, rows packed, output committed at the next call.
class CCopyingHost {
 public:
  CCopyingHost() : mPlanes(3, std::vector<uint8_t>(size_t(kWidth) * kHeight)) {
    const gm::filterhost::CHostImage& document = Document();
    for (size_t p = 0; p < 3; ++p)
      for (size_t i = 0; i < mPlanes[p].size(); ++i) mPlanes[p][i] = uint8_t(document.channels[p][i]);
    std::memset(&mRecord, 0, sizeof(mRecord));
    mRecord.filterRect = gm::host::Rect16{0, 0, int16_t(kHeight), int16_t(kWidth)};
    mRecord.planes = 3;
    mRecord.inLayerPlanes = mRecord.outLayerPlanes = 3;
    mRecord.imageMode = gm::host::kModeRGBColor;
    mRecord.depth = 8;
    mRecord.advanceState = &CCopyingHost::Advance;
    sActive = this;
  }
  ~CCopyingHost() { sActive = nullptr; }
  gm::host::FilterRecord& Record() { return mRecord; }

 private:
  struct CRequest {
    gm::host::Rect16 rect{};
    int16_t lo = 0, hi = 0;
    size_t Planes() const { return size_t(hi - lo + 1); }
    size_t RowBytes() const { return size_t(Width(rect)) * Planes(); }
  };

  static gm::host::OSErr Advance() { return sActive->Serve(); }
  static int32_t Width(const gm::host::Rect16& r) { return r.right - r.left; }
  static int32_t Height(const gm::host::Rect16& r) { return r.bottom - r.top; }

  // One plane of a row to or from the interleaved buffer row, the planes fixed where the
  // module asks one or three a call, so that the host's share stays small.
  template <size_t kPlanes>
  static void Interleave(const uint8_t* plane, uint8_t* row, int32_t width, size_t planes) {
    const size_t step = kPlanes != 0 ? kPlanes : planes;
    for (int32_t x = 0; x < width; ++x) row[size_t(x) * step] = plane[x];
  }
  template <size_t kPlanes>
  static void Deinterleave(const uint8_t* row, uint8_t* plane, int32_t width, size_t planes) {
    const size_t step = kPlanes != 0 ? kPlanes : planes;
    for (int32_t x = 0; x < width; ++x) plane[x] = row[size_t(x) * step];
  }
  static void Copy(bool toBuffer, uint8_t* plane, uint8_t* row, int32_t width, size_t planes) {
    if (planes == 1) {
      toBuffer ? std::memcpy(row, plane, size_t(width)) : std::memcpy(plane, row, size_t(width));
    } else if (planes == 3) {
      toBuffer ? Interleave<3>(plane, row, width, 3) : Deinterleave<3>(row, plane, width, 3);
    } else {
      toBuffer ? Interleave<0>(plane, row, width, planes) : Deinterleave<0>(row, plane, width, planes);
    }
  }

  gm::host::OSErr Serve() {
    if (Width(mPending.rect) > 0) {
      for (int32_t y = 0; y < Height(mPending.rect); ++y) {
        uint8_t* in = mOut.data() + size_t(y) * mPending.RowBytes();
        const size_t at = size_t(mPending.rect.top + y) * kWidth + size_t(mPending.rect.left);
        for (size_t p = 0; p < mPending.Planes(); ++p)
          Copy(false, &mPlanes[size_t(mPending.lo) + p][at], in + p, Width(mPending.rect), mPending.Planes());
      }
      mPending = {};
    }
    const CRequest in{mRecord.inRect, mRecord.inLoPlane, mRecord.inHiPlane};
    const CRequest out{mRecord.outRect, mRecord.outLoPlane, mRecord.outHiPlane};
    Serve(in, mIn, mRecord.inData, mRecord.inRowBytes);
    Serve(out, mOut, mRecord.outData, mRecord.outRowBytes);
    if (Width(out.rect) > 0) mPending = out;
    return 0;
  }
  void Serve(const CRequest& r, std::vector<uint8_t>& buffer, void*& data, int32_t& rowBytes) {
    if (Width(r.rect) <= 0 || Height(r.rect) <= 0) return;
    buffer.resize(r.RowBytes() * size_t(Height(r.rect)));
    for (int32_t y = 0; y < Height(r.rect); ++y) {
      uint8_t* out = buffer.data() + size_t(y) * r.RowBytes();
      const size_t at = size_t(r.rect.top + y) * kWidth + size_t(r.rect.left);
      for (size_t p = 0; p < r.Planes(); ++p)
        Copy(true, &mPlanes[size_t(r.lo) + p][at], out + p, Width(r.rect), r.Planes());
    }
    data = buffer.data();
    rowBytes = int32_t(r.RowBytes());
  }

  static inline CCopyingHost* sActive = nullptr;
  std::vector<std::vector<uint8_t>> mPlanes;
  std::vector<uint8_t> mIn, mOut;
  CRequest mPending;
  gm::host::FilterRecord mRecord;
};

void ReadAndWriteBackModuleOnly(benchmark::State& state) {
  CCopyingHost host;
  double cacheSeconds = 0, renderSeconds = 0;
  for (auto _ : state) {
    hpp::CTestRunState runState;
    CGenericMemoryAllocator allocator;
    CImagePSHostLinks links;
    links.record = &host.Record();
    const double start = Now();
    CImagePSDataProvider provider(allocator, runState, links);
    const double cached = Now();
    const hpp::CRenderResult render = hpp::RenderThrough(provider, 600, 92, hpp::IdentityFilter);
    const double rendered = Now();
    benchmark::DoNotOptimize(render.written);
    cacheSeconds += cached - start;
    renderSeconds += rendered - cached;
    state.SetIterationTime(rendered - start);
  }
  ReportPhases(state, cacheSeconds, renderSeconds);
}

BENCHMARK(ReadAndWriteBackModuleOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
