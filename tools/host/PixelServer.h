// The emulated host's side of advanceState: it hands the module the pixels it asks for
// and takes back what it wrote.
//
// On every call, in this order: the output buffer handed out by the previous call is
// committed to the document (for the rectangle and planes it was handed out for, so a
// module that changes outRect after writing changes nothing); the request is checked;
// inData is filled for inRect and the planes inLoPlane..inHiPlane, interleaved, at
// inputRate; maskData likewise for maskRect at maskRate; outData is handed out for
// outRect and outLoPlane..outHiPlane, filled with what the document holds there.
//
// Rates are 16.16 fixed point: a requested pixel (x, y) is the document pixel
// (floor(x * rate), floor(y * rate)). Pixels outside the image are padded as the
// padding field says: 0..255 a value (at 16 bits scaled to 0..32768), -1 the nearest
// edge pixel, -2 zeros, -3 an error. Reads come from the document as it was before the
// filter ran; writes go to the result. A request the host cannot honour (an inverted
// rectangle, a plane that does not exist, a rate of 0, output outside the filter
// rectangle) answers kHostBadRequest and the report says why.
//
// Some hosts honour only requests that start at plane 0: they answer any other with
// plane 0 and take what is written back for plane 0. SetPlanesFromZeroOnly makes this
// host one of them, so that a module can be shown to read and write every plane it
// means to there too.
#pragma once

#include <cstdint>
#include <vector>

#include "host/HostInterface.h"
#include "tools/host/HostImage.h"
#include "tools/host/HostReport.h"

namespace gm::filterhost {

// What the host answers to a request it cannot honour.
constexpr gm::host::OSErr kHostBadRequest = -50;
// The padding modes besides a plain value.
constexpr int16_t kPadEdgeReplicate = -1;
constexpr int16_t kPadNone = -2;
constexpr int16_t kPadError = -3;
// The largest buffer one request may ask for.
constexpr size_t kMaxRequestBytes = size_t(256) << 20;

// The filter rectangle of a document: the bounds of the selected pixels (mask above 0),
// or the whole image without a selection.
gm::host::Rect16 SelectionBounds(const CHostImage& image);

class CPixelServer {
 public:
  CPixelServer(CHostImage document, CHostReport& report);

  // The document's fields of the filter record: sizes, planes, mode, depth, masks.
  void SetupRecord(gm::host::FilterRecord& record) const;

  // Extra bytes at the end of every row handed out, so that a module that assumes
  // rows are packed is caught; rounded up to even, so 16-bit rows stay aligned.
  void SetExtraRowBytes(int32_t bytes) { mExtraRowBytes = (bytes + 1) & ~1; }
  // A request for planes lo..hi with lo above 0 is served, read and written, as the
  // planes 0..hi - lo; the report notes each such request.
  void SetPlanesFromZeroOnly(bool on) { mPlanesFromZeroOnly = on; }
  // The `call`-th advanceState (from 1) answers `code` and delivers nothing.
  void SetFault(int32_t call, gm::host::OSErr code) {
    mFaultCall = call;
    mFaultCode = code;
  }

  // One advanceState call.
  gm::host::OSErr Advance(gm::host::FilterRecord& record);
  // The same service after start or continue returned with rectangles set.
  gm::host::OSErr Deliver(gm::host::FilterRecord& record);
  // Commits the pending output and withdraws every buffer from the record.
  void Flush(gm::host::FilterRecord& record);

  static bool RectsEmpty(const gm::host::FilterRecord& record);

  int32_t Planes() const;
  gm::host::Rect16 FilterRect() const { return mFilterRect; }
  const CHostImage& Source() const { return mSource; }
  const CHostImage& Result() const { return mResult; }
  CHostImage TakeResult() { return std::move(mResult); }
  // Samples (colour and transparency) that differ between the source and the result.
  size_t ChangedSamples() const;
  int32_t AdvanceCalls() const { return mAdvanceCalls; }

 private:
  struct CBuffer {
    std::vector<uint8_t> bytes;  // the data, then a guard zone; kept between requests
    size_t size = 0;             // of the data handed out
    bool held = false;           // handed out to the module
    uint8_t* Data() { return bytes.data(); }
    // `fillData`: the rows have gaps the request does not copy into, which must hold
    // the guard bytes too.
    void Allocate(size_t dataSize, bool fillData);
    void Release();
    bool GuardIntact() const;
  };
  struct CPending {
    bool active = false;
    gm::host::Rect16 rect{};
    int16_t lo = 0, hi = 0;
    int32_t rowBytes = 0;
    CBuffer buffer;
  };

  gm::host::OSErr Serve(gm::host::FilterRecord& record);
  bool CheckRequest(const gm::host::FilterRecord& record);
  bool CheckPlanes(const char* which, int16_t lo, int16_t hi);
  // The first plane that serves a request for planes lo..hi.
  int16_t ServedLoPlane(const char* which, int16_t lo, int16_t hi);
  bool FillInput(gm::host::FilterRecord& record);
  bool FillMask(gm::host::FilterRecord& record);
  void HandOutOutput(gm::host::FilterRecord& record);
  void Commit();
  void CheckGuards();
  void Withdraw(gm::host::FilterRecord& record);
  bool Bad(const std::string& why);

  // The document columns (or rows) of a requested range, -1 where padding goes; false
  // when some fall outside the image.
  bool MapAxis(int16_t from, int16_t to, gm::host::Fixed rate, int32_t size, int16_t padding,
               std::vector<int32_t>& out) const;
  // Both axes of a rectangle; false (and the reason noted) when padding -3 forbids it.
  bool MapRect(const char* which, const gm::host::Rect16& rect, gm::host::Fixed rate, int16_t padding,
               std::vector<int32_t>& xs, std::vector<int32_t>& ys);
  // The samples of planes lo .. lo + count - 1, in plane order: the targeted channels,
  // then the transparency.
  static std::vector<uint16_t*> PlaneSamples(CHostImage& image, int32_t lo, int32_t count);
  uint16_t PadValue(int16_t padding) const;
  int32_t SampleBytes() const { return mSource.depth == 16 ? 2 : 1; }
  int32_t RowBytes(int32_t width, int32_t planes, int32_t sampleBytes) const;

  CHostImage mSource;
  CHostImage mResult;
  CHostReport& mReport;
  gm::host::Rect16 mFilterRect{};
  int32_t mExtraRowBytes = 0;
  bool mPlanesFromZeroOnly = false;
  int32_t mFaultCall = 0;
  gm::host::OSErr mFaultCode = 0;
  int32_t mAdvanceCalls = 0;
  size_t mClampedSamples = 0;
  CBuffer mIn;
  CBuffer mMask;
  CPending mOut;
};

}  // namespace gm::filterhost
