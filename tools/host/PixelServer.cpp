/*
 * Serves a filter's pixel requests by copying between planar 16-bit samples and interleaved
 * buffers that the filter reads and writes. Advance and Deliver both go through Serve, which
 * commits the previous output, checks the guard zones, withdraws the old pointers, validates the
 * request and only then fills new buffers. Input is gathered from mSource, while output is seeded
 * from mResult and scattered back into it. Written pixels stay pending until the next Serve,
 * injected fault or Flush, so Flush has to run before the result is read or compared.
 */
#include "tools/host/PixelServer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace gm::filterhost {

using namespace gm::host;

namespace {

// These bytes follow the data of each buffer; an overrun shows when one of them no longer holds
// the guard value.
constexpr size_t kGuardBytes = 32;
constexpr uint8_t kGuardByte = 0xA7;

// The two differ for zero extent: top 5, bottom 5 is empty and simply asks for nothing, while top
// 5, bottom 4 is also inverted, which CheckRequest refuses.
bool IsEmpty(const Rect16& r) { return r.bottom <= r.top || r.right <= r.left; }
bool IsInverted(const Rect16& r) { return r.bottom < r.top || r.right < r.left; }

std::string RectText(const Rect16& r) {
  return "(top " + std::to_string(r.top) + ", left " + std::to_string(r.left) + ", bottom " +
         std::to_string(r.bottom) + ", right " + std::to_string(r.right) + ")";
}

// One sample of the interleaved buffers: a byte, or two (16-bit rows need not be aligned).
template <int kBytes>
void Store(uint8_t* at, uint16_t v) {
  if constexpr (kBytes == 2) {
    std::memcpy(at, &v, 2);
  } else {
    *at = uint8_t(v);
  }
}

template <int kBytes>
uint16_t Load(const uint8_t* at) {
  if constexpr (kBytes == 2) {
    uint16_t v;
    std::memcpy(&v, at, 2);
    return v;
  } else {
    return *at;
  }
}

// Interleaves one buffer row: for every plane, the sample of document column xs[i] of the
// row that starts at rowStart, or pad where xs[i] is -1 or the row lies outside (rowStart
// -1). Where the columns are consecutive (no padding, the full rate) they are copied as
// a run. One plane at a time, so the inner loops are plain strided copies.
template <int kBytes>
void GatherRow(const std::vector<uint16_t*>& planes, std::ptrdiff_t rowStart, const std::vector<int32_t>& xs,
               bool consecutive, uint16_t pad, uint8_t* out) {
  // Distance between two samples of one plane: with 3 planes of 2 bytes it is 6, and plane 1
  // starts at byte 2.
  const size_t stride = planes.size() * kBytes;
  const size_t n = xs.size();
  for (size_t p = 0; p < planes.size(); ++p) {
    uint8_t* at = out + p * kBytes;
    // The whole row lies outside the image, so no source pointer may be formed from rowStart.
    if (rowStart < 0) {
      for (size_t i = 0; i < n; ++i, at += stride) Store<kBytes>(at, pad);
    } else if (consecutive && planes.size() == 1) {
      // One plane at a time is how filters usually ask: a constant stride the compiler
      // turns into vector copies.
      const uint16_t* run = planes[p] + rowStart + xs.front();
      for (size_t i = 0; i < n; ++i) Store<kBytes>(at + i * kBytes, run[i]);
    } else if (consecutive) {
      const uint16_t* run = planes[p] + rowStart + xs.front();
      for (size_t i = 0; i < n; ++i, at += stride) Store<kBytes>(at, run[i]);
    } else {
      const uint16_t* row = planes[p] + rowStart;
      for (size_t i = 0; i < n; ++i, at += stride) Store<kBytes>(at, xs[i] >= 0 ? row[xs[i]] : pad);
    }
  }
}

// Whether the columns are the consecutive ones xs[0], xs[0] + 1, ... inside the image.
bool Consecutive(const std::vector<int32_t>& xs) {
  // The sign test matters: one padded column followed by the image edge gives -1, 0, 1, which
  // would otherwise pass as a run. A rate of 0.5 gives 0, 0, 1, 1 and fails at the second entry.
  for (size_t i = 0; i < xs.size(); ++i) {
    if (xs[i] < 0 || xs[i] != xs[0] + int32_t(i)) return false;
  }
  return true;
}

// The reverse for the filter's output: width interleaved samples of every plane into the
// document row from rowStart on, limited to maxValue; returns how many were limited.
template <int kBytes>
size_t ScatterRow(const uint8_t* in, int32_t width, uint16_t maxValue, const std::vector<uint16_t*>& planes,
                  size_t rowStart) {
  const size_t stride = planes.size() * kBytes;
  size_t clamped = 0;
  for (size_t p = 0; p < planes.size(); ++p) {
    const uint8_t* at = in + p * kBytes;
    uint16_t* row = planes[p] + rowStart;
    for (int32_t x = 0; x < width; ++x, at += stride) {
      const uint16_t v = Load<kBytes>(at);
      // Counted from the raw value, before the next line limits it; a sample equal to maxValue is
      // not counted.
      clamped += v > maxValue ? 1 : 0;
      row[x] = std::min(v, maxValue);
    }
  }
  return clamped;
}

}  // namespace

Rect16 SelectionBounds(const CHostImage& image) {
  if (image.mask.empty()) return Rect16{0, 0, int16_t(image.height), int16_t(image.width)};
  // The bounds start inside out so that the first selected pixel sets all four. Bottom and right
  // are exclusive: a single selected pixel at row 3, column 7 gives top 3, left 7, bottom 4, right
  // 8.
  int32_t top = image.height, left = image.width, bottom = 0, right = 0;
  for (int32_t y = 0; y < image.height; ++y) {
    const uint8_t* row = image.mask.data() + size_t(y) * size_t(image.width);
    for (int32_t x = 0; x < image.width; ++x) {
      if (row[x] == 0) continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y + 1);
      left = std::min(left, x);
      right = std::max(right, x + 1);
    }
  }
  // Any selected pixel makes bottom at least 1, so 0 means the mask selects nothing. With this
  // empty filter rectangle CheckRequest refuses every non-empty outRect.
  if (bottom == 0) return Rect16{0, 0, 0, 0};
  return Rect16{int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)};
}

// Keeps the memory for the next request: a filter asks for one tile after another, and
// fresh pages for each would cost more than the copying. Only the guard zone, and the
// gaps at the ends of the rows when there are some, are filled: every other byte is
// copied into by the request, and filling it first would double the work.
void CPixelServer::CBuffer::Allocate(size_t dataSize, bool fillData) {
  // The vector grows but does not shrink. Growing can move the bytes, so pointers from an earlier
  // request must be withdrawn first, as Serve does.
  if (bytes.size() < dataSize + kGuardBytes) bytes.resize(dataSize + kGuardBytes);
  size = dataSize;
  held = true;
  // The guard zone sits right behind this request's data, not at the end of the vector, and must
  // be written anew each time because a larger earlier request may have left pixels there.
  std::fill(bytes.begin() + std::ptrdiff_t(fillData ? 0 : dataSize),
            bytes.begin() + std::ptrdiff_t(dataSize + kGuardBytes), kGuardByte);
}

// The bytes stay allocated, but with size 0 the guard position is lost. GuardIntact therefore
// means something only between Allocate and Release, and callers test held or active first.
void CPixelServer::CBuffer::Release() {
  size = 0;
  held = false;
}

bool CPixelServer::CBuffer::GuardIntact() const {
  for (size_t i = size; i < size + kGuardBytes; ++i)
    if (bytes[i] != kGuardByte) return false;
  return true;
}

// mResult copies mSource, not document, which has been moved from by then. This relies on mSource
// being declared before mResult. The report is held by reference and must outlive the server.
CPixelServer::CPixelServer(CHostImage document, CHostReport& report)
    : mSource(std::move(document)), mResult(mSource), mReport(report) {
  mFilterRect = SelectionBounds(mSource);
}

// Transparency, when delivered, is the last plane: three targets plus transparency give planes
// 0..3, the same order PlaneSamples uses.
int32_t CPixelServer::Planes() const {
  return int32_t(mSource.targets.size()) + (mSource.DeliversTransparency() ? 1 : 0);
}

void CPixelServer::SetupRecord(FilterRecord& record) const {
  const bool composite = mSource.TargetsComposite();
  const bool transparency = mSource.DeliversTransparency();
  const int16_t colorPlanes = int16_t(mSource.targets.size());
  record.imageSize = Point16{int16_t(mSource.height), int16_t(mSource.width)};
  record.wholeSize = record.imageSize;
  record.floatCoord = Point16{0, 0};
  record.planes = int16_t(Planes());
  record.filterRect = mFilterRect;
  record.imageMode = mSource.ImageMode();
  record.depth = mSource.depth;
  // The targeted channels are counted either as layer planes or as non-layer planes, and the other
  // count is 0; transparency is counted separately below.
  record.inLayerPlanes = composite ? colorPlanes : 0;
  record.outLayerPlanes = record.inLayerPlanes;
  record.inNonLayerPlanes = composite ? 0 : colorPlanes;
  record.outNonLayerPlanes = record.inNonLayerPlanes;
  record.inTransparencyMask = transparency ? 1 : 0;
  record.outTransparencyMask = record.inTransparencyMask;
  record.haveMask = mSource.mask.empty() ? 0 : 1;
  record.autoMask = 1;
  record.isFloating = 0;
  record.filterCase = int16_t(transparency ? (record.haveMask ? 5 : 4) : (record.haveMask ? 2 : 1));
  record.supportsPadding = 1;
  record.samplingSupport = 2;  // fractional rates
  // 0x10000 is 1.0 in 16.16, so a filter that leaves the rates alone reads at full resolution; a
  // rate left at 0 would be refused by CheckRequest.
  record.inputRate = record.maskRate = 0x10000;
  record.inputPadding = record.outputPadding = record.maskPadding = 0;
  record.imageHRes = record.imageVRes = 72 << 16;
}

bool CPixelServer::RectsEmpty(const FilterRecord& record) {
  return IsEmpty(record.inRect) && IsEmpty(record.outRect) && IsEmpty(record.maskRect);
}

// The call is counted before the comparison, so calls number from 1 and a mFaultCall of 0 means no
// fault. The count moves on, so later calls are served normally.
OSErr CPixelServer::Advance(FilterRecord& record) {
  ++mAdvanceCalls;
  mReport.Count("advanceState");
  if (mFaultCall != 0 && mAdvanceCalls == mFaultCall) {
    // What the filter wrote after the previous call is still kept; only the new request goes
    // unanswered.
    Commit();
    Withdraw(record);
    mReport.Note("advanceState call " + std::to_string(mAdvanceCalls) + " answered " +
                 std::to_string(mFaultCode) + " as asked");
    return mFaultCode;
  }
  return Serve(record);
}

// Leaves mAdvanceCalls alone, so these deliveries do not shift the call number on which an
// injected fault falls.
OSErr CPixelServer::Deliver(FilterRecord& record) {
  mReport.Count("delivery after a selector returned");
  return Serve(record);
}

void CPixelServer::Flush(FilterRecord& record) {
  Commit();
  // Has to come before Withdraw, which clears the held flags that CheckGuards depends on.
  CheckGuards();
  Withdraw(record);
  // The count gathers over all commits since the last Flush, giving one report line instead of one
  // for each tile; the reset keeps it from being reported twice.
  if (mClampedSamples != 0) {
    mReport.Problem("the filter wrote " + std::to_string(mClampedSamples) +
                    " 16-bit samples above 32768; they were limited to 32768");
    mClampedSamples = 0;
  }
}

OSErr CPixelServer::Serve(FilterRecord& record) {
  Commit();
  CheckGuards();
  Withdraw(record);
  // Withdraw has already run, so a refused request leaves the record with null data pointers
  // rather than those of the previous tile.
  if (!CheckRequest(record)) return kHostBadRequest;
  if (!FillInput(record) || !FillMask(record)) {
    // FillInput may have succeeded before FillMask failed; this takes its pointer back, so a
    // failed call delivers nothing.
    Withdraw(record);
    return kHostBadRequest;
  }
  HandOutOutput(record);
  return kNoErr;
}

// Returns false so that a check can report the reason and refuse the request in one statement.
bool CPixelServer::Bad(const std::string& why) {
  mReport.Problem("advanceState: " + why);
  return false;
}

bool CPixelServer::CheckPlanes(const char* which, int16_t lo, int16_t hi) {
  // With 4 planes, 1..3 passes, while 2..4 and the reversed 3..1 are refused. PlaneSamples does no
  // checking of its own and relies on this.
  if (lo < 0 || hi < lo || hi >= Planes()) {
    return Bad(std::string("planes ") + which + " " + std::to_string(lo) + ".." +
               std::to_string(hi) + " asked of a document with planes 0.." +
               std::to_string(Planes() - 1));
  }
  return true;
}

bool CPixelServer::CheckRequest(const FilterRecord& r) {
  // Inverted rectangles are caught first because IsEmpty is also true for them, and they would
  // otherwise pass as nothing asked. For a truly empty rectangle the planes, rate and padding are
  // ignored, so stale values there do no harm.
  if (IsInverted(r.inRect)) return Bad("inverted inRect " + RectText(r.inRect));
  if (IsInverted(r.outRect)) return Bad("inverted outRect " + RectText(r.outRect));
  if (IsInverted(r.maskRect)) return Bad("inverted maskRect " + RectText(r.maskRect));
  if (!IsEmpty(r.inRect)) {
    if (!CheckPlanes("in", r.inLoPlane, r.inHiPlane)) return false;
    if (r.inputRate <= 0) return Bad("inputRate " + std::to_string(r.inputRate));
    // kPadError, -3, is the lowest mode, so this range admits the three modes and the plain values
    // 0..255.
    if (r.inputPadding < kPadError || r.inputPadding > 255)
      return Bad("inputPadding " + std::to_string(r.inputPadding));
  }
  if (!IsEmpty(r.maskRect)) {
    if (r.maskRate <= 0) return Bad("maskRate " + std::to_string(r.maskRate));
    if (r.maskPadding < kPadError || r.maskPadding > 255)
      return Bad("maskPadding " + std::to_string(r.maskPadding));
  }
  if (!IsEmpty(r.outRect)) {
    if (!CheckPlanes("out", r.outLoPlane, r.outHiPlane)) return false;
    const Rect16& f = mFilterRect;
    // The filter rectangle lies within the image, so output that passes here needs neither padding
    // nor column checks in HandOutOutput and Commit.
    if (r.outRect.top < f.top || r.outRect.left < f.left || r.outRect.bottom > f.bottom ||
        r.outRect.right > f.right) {
      return Bad("outRect " + RectText(r.outRect) + " reaches outside the filter rectangle " +
                 RectText(f));
    }
  }
  return true;
}

int32_t CPixelServer::RowBytes(int32_t width, int32_t planes, int32_t sampleBytes) const {
  // Rows are rounded up to a multiple of 4 before the extra bytes are added: 5 pixels of 3
  // one-byte planes take 15 bytes, padded to 16. Callers compare the result with the packed size
  // to learn whether rows have gaps.
  const int32_t packed = width * planes * sampleBytes;
  return ((packed + 3) & ~3) + mExtraRowBytes;
}

uint16_t CPixelServer::PadValue(int16_t padding) const {
  // Zero is what mode -2 delivers. For -1 the value goes unused, since MapAxis leaves no -1
  // entries, and for -3 MapRect has refused anything outside.
  if (padding < 0) return 0;
  return mSource.depth == 16 ? File8ToHost16(uint32_t(padding)) : uint16_t(padding);
}

bool CPixelServer::MapAxis(int16_t from, int16_t to, Fixed rate, int32_t size, int16_t padding,
                           std::vector<int32_t>& out) const {
  out.resize(size_t(to - from));
  bool inside = true;
  for (int32_t i = from; i < to; ++i) {
    // The product needs 64 bits, and the shift rounds down, not toward zero: at rate 0.5, position
    // -1 maps to -1 and counts as outside instead of falling on pixel 0.
    int64_t v = (int64_t(i) * int64_t(rate)) >> 16;
    if (v < 0 || v >= size) {
      inside = false;
      // Edge replication in an axis of size 100 turns -4 into 0 and 105 into 99. The range still
      // counts as not inside, though only padding -3 makes MapRect act on that.
      v = padding == kPadEdgeReplicate ? std::clamp<int64_t>(v, 0, size - 1) : -1;
    }
    out[size_t(i - from)] = int32_t(v);
  }
  return inside;
}

bool CPixelServer::MapRect(const char* which, const Rect16& rect, Fixed rate, int16_t padding,
                           std::vector<int32_t>& xs, std::vector<int32_t>& ys) {
  const bool insideX = MapAxis(rect.left, rect.right, rate, mSource.width, padding, xs);
  const bool insideY = MapAxis(rect.top, rect.bottom, rate, mSource.height, padding, ys);
  if (!(insideX && insideY) && padding == kPadError)
    return Bad(std::string(which) + " " + RectText(rect) + " reaches outside the image and padding -3 forbids it");
  return true;
}

std::vector<uint16_t*> CPixelServer::PlaneSamples(CHostImage& image, int32_t lo, int32_t count) {
  std::vector<uint16_t*> planes;
  // Planes index the targets, which in turn index the channels: with targets {2}, plane 0 is
  // channel 2 and plane 1 is the alpha. The pointers lead into the image's own storage, so writing
  // through them changes it.
  for (int32_t plane = lo; plane < lo + count; ++plane) {
    planes.push_back(plane < int32_t(image.targets.size())
                         ? image.channels[size_t(image.targets[size_t(plane)])].data()
                         : image.alpha.data());
  }
  return planes;
}

int16_t CPixelServer::ServedLoPlane(const char* which, int16_t lo, int16_t hi) {
  // Only the start moves; callers keep their plane count, so a request for 2..3 is served as 0..1.
  if (!mPlanesFromZeroOnly || lo == 0) return lo;
  mReport.Note(std::string("planes ") + which + " " + std::to_string(lo) + ".." + std::to_string(hi) +
               " asked: served as planes 0.." + std::to_string(hi - lo) + ", as a host that takes " +
               "requests from plane 0 only");
  return 0;
}

bool CPixelServer::FillInput(FilterRecord& r) {
  // Not a failure: inData simply stays null, as Withdraw left it.
  if (IsEmpty(r.inRect)) return true;
  std::vector<int32_t> xs, ys;
  if (!MapRect("inRect", r.inRect, r.inputRate, r.inputPadding, xs, ys)) return false;
  const int32_t planes = r.inHiPlane - r.inLoPlane + 1;
  const int32_t sampleBytes = SampleBytes();
  const int32_t width = int32_t(xs.size());
  const int32_t rowBytes = RowBytes(width, planes, sampleBytes);
  const size_t total = size_t(rowBytes) * ys.size();
  // Tested before Allocate, so an oversized request is refused without growing the buffer that is
  // kept between requests.
  if (total > kMaxRequestBytes) return Bad("inRect " + RectText(r.inRect) + " is too large");
  mIn.Allocate(total, rowBytes != width * planes * sampleBytes);
  const uint16_t pad = PadValue(r.inputPadding);
  const int16_t lo = ServedLoPlane("in", r.inLoPlane, r.inHiPlane);
  const std::vector<uint16_t*> sources = PlaneSamples(mSource, lo, planes);
  const bool consecutive = Consecutive(xs);
  for (size_t row = 0; row < ys.size(); ++row) {
    uint8_t* out = mIn.Data() + row * size_t(rowBytes);
    // A padded row is passed as -1; multiplying its index by the width would give a negative
    // offset instead.
    const std::ptrdiff_t rowStart = ys[row] < 0 ? -1 : std::ptrdiff_t(ys[row]) * mSource.width;
    if (sampleBytes == 2) {
      GatherRow<2>(sources, rowStart, xs, consecutive, pad, out);
    } else {
      GatherRow<1>(sources, rowStart, xs, consecutive, pad, out);
    }
  }
  // The record is set only once the buffer is filled. A filter steps by inColumnBytes from pixel
  // to pixel and by inPlaneBytes from plane to plane.
  r.inData = mIn.Data();
  r.inRowBytes = rowBytes;
  r.inColumnBytes = planes * sampleBytes;
  r.inPlaneBytes = sampleBytes;
  return true;
}

bool CPixelServer::FillMask(FilterRecord& r) {
  if (IsEmpty(r.maskRect)) return true;
  // Tolerated with a note rather than refused, so the rest of the request is still served.
  if (mSource.mask.empty()) {
    mReport.Note("maskRect was set though the image has no selection; maskData is null");
    return true;
  }
  std::vector<int32_t> xs, ys;
  if (!MapRect("maskRect", r.maskRect, r.maskRate, r.maskPadding, xs, ys)) return false;
  const int32_t width = int32_t(xs.size());
  const int32_t rowBytes = RowBytes(width, 1, 1);
  const size_t total = size_t(rowBytes) * ys.size();
  if (total > kMaxRequestBytes) return Bad("maskRect " + RectText(r.maskRect) + " is too large");
  mMask.Allocate(total, rowBytes != width);
  // The mask has one byte per pixel at either depth, so its pad value is not scaled as PadValue
  // does for 16-bit samples.
  const uint8_t pad = r.maskPadding < 0 ? 0 : uint8_t(r.maskPadding);
  for (size_t row = 0; row < ys.size(); ++row) {
    uint8_t* out = mMask.Data() + row * size_t(rowBytes);
    for (int32_t col = 0; col < width; ++col) {
      const bool inside = ys[row] >= 0 && xs[size_t(col)] >= 0;
      out[col] = inside ? mSource.mask[size_t(ys[row]) * size_t(mSource.width) + size_t(xs[size_t(col)])]
                        : pad;
    }
  }
  r.maskData = mMask.Data();
  r.maskRowBytes = rowBytes;
  return true;
}

void CPixelServer::HandOutOutput(FilterRecord& r) {
  if (IsEmpty(r.outRect)) return;
  const int32_t planes = r.outHiPlane - r.outLoPlane + 1;
  const int32_t sampleBytes = SampleBytes();
  const int32_t width = r.outRect.right - r.outRect.left;
  const int32_t height = r.outRect.bottom - r.outRect.top;
  const int32_t rowBytes = RowBytes(width, planes, sampleBytes);
  mOut.buffer.Allocate(size_t(rowBytes) * size_t(height), rowBytes != width * planes * sampleBytes);
  // The output buffer starts as the result so far, so what the filter leaves is kept.
  const int16_t lo = ServedLoPlane("out", r.outLoPlane, r.outHiPlane);
  // Seeded from the result, not the source, so overlapping tiles build on what earlier ones wrote.
  const std::vector<uint16_t*> results = PlaneSamples(mResult, lo, planes);
  std::vector<int32_t> xs(static_cast<size_t>(width));
  // Output has no rate, so the columns are consecutive by construction and GatherRow can be told
  // so without a check.
  for (int32_t x = 0; x < width; ++x) xs[size_t(x)] = r.outRect.left + x;
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* out = mOut.buffer.Data() + size_t(y) * size_t(rowBytes);
    const std::ptrdiff_t rowStart = std::ptrdiff_t(r.outRect.top + y) * mSource.width;
    if (sampleBytes == 2) {
      GatherRow<2>(results, rowStart, xs, true, 0, out);
    } else {
      GatherRow<1>(results, rowStart, xs, true, 0, out);
    }
  }
  mOut.active = true;
  mOut.rect = r.outRect;
  // Stores the plane actually served, not the one asked for, so that Commit writes to the planes
  // this buffer was seeded from: a request for 2..3 served from plane 0 is kept as 0..1.
  mOut.lo = lo;
  mOut.hi = int16_t(lo + planes - 1);
  mOut.rowBytes = rowBytes;
  r.outData = mOut.buffer.Data();
  r.outRowBytes = rowBytes;
  r.outColumnBytes = planes * sampleBytes;
  r.outPlaneBytes = sampleBytes;
}

void CPixelServer::Commit() {
  if (!mOut.active) return;
  // Cleared first, so a further Commit before the next hand-out does nothing.
  mOut.active = false;
  // Damage to the guard zone is reported, but the data in front of it is still committed.
  if (!mOut.buffer.GuardIntact()) {
    mReport.Problem("the filter wrote past the end of outData " + RectText(mOut.rect));
  }
  const int32_t planes = mOut.hi - mOut.lo + 1;
  const int32_t sampleBytes = SampleBytes();
  const int32_t width = mOut.rect.right - mOut.rect.left;
  const int32_t height = mOut.rect.bottom - mOut.rect.top;
  const uint16_t maxValue = mResult.MaxValue();
  const std::vector<uint16_t*> results = PlaneSamples(mResult, mOut.lo, planes);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* in = mOut.buffer.Data() + size_t(y) * size_t(mOut.rowBytes);
    // Includes the left edge, because ScatterRow counts columns from 0; GatherRow instead gets the
    // bare row start and adds the columns from xs.
    const size_t rowStart = size_t(mOut.rect.top + y) * size_t(mResult.width) + size_t(mOut.rect.left);
    mClampedSamples += sampleBytes == 2 ? ScatterRow<2>(in, width, maxValue, results, rowStart)
                                        : ScatterRow<1>(in, width, maxValue, results, rowStart);
  }
  mOut.buffer.Release();
}

void CPixelServer::CheckGuards() {
  // Covers input and mask only; the output buffer's guard is checked in Commit, which has released
  // it by the time this runs.
  if (mIn.held && !mIn.GuardIntact())
    mReport.Problem("the filter wrote past the end of inData");
  if (mMask.held && !mMask.GuardIntact())
    mReport.Problem("the filter wrote past the end of maskData");
}

void CPixelServer::Withdraw(FilterRecord& r) {
  mIn.Release();
  mMask.Release();
  // Drops output that is still pending without writing it to the result, so callers must run
  // Commit first.
  mOut.buffer.Release();
  mOut.active = false;
  r.inData = nullptr;
  r.outData = nullptr;
  r.maskData = nullptr;
  r.inRowBytes = r.outRowBytes = r.maskRowBytes = 0;
}

size_t CPixelServer::ChangedSamples() const {
  // Compares index by index and needs both images to have the same shape, so call it before
  // TakeResult moves the result away. Output not yet committed is not counted.
  size_t changed = 0;
  for (size_t c = 0; c < mSource.channels.size(); ++c)
    for (size_t i = 0; i < mSource.channels[c].size(); ++i)
      changed += mSource.channels[c][i] != mResult.channels[c][i];
  for (size_t i = 0; i < mSource.alpha.size(); ++i) changed += mSource.alpha[i] != mResult.alpha[i];
  return changed;
}

}  // namespace gm::filterhost
