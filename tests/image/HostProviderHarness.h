// Runs the host-pixel provider inside the emulated host, in process: a stand-in module
// whose start selector builds the provider over the host's real filter record and
// drives it as the final render does, tile by tile. Stand-ins for what later parts of
// the call provide (the application's run state, the scheduler's render loop, the
// painter's canvas) live here too.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CountingAllocator.h"
#include "host/HostInterface.h"
#include "image/HostColorSpace.h"
#include "image/Image.h"
#include "image/ImagePSDataProvider.h"
#include "tools/host/FilterHost.h"
#include "tools/host/HostImage.h"

namespace hpp {

// The application's side of a run: the cancelled flag and the first host error.
class CTestRunState : public CImageHostRunState {
 public:
  bool IsCancelled() const override { return mCancelled; }
  void SetCancelled() override { mCancelled = true; }
  int32_t GetHostError() const override { return mError; }
  void KeepHostError(int32_t code) override {
    if (mError == 0) mError = code;
  }
  // What the application would put in the result word.
  int16_t ResultWord() const;

 private:
  bool mCancelled = false;
  int32_t mError = 0;
};

// One advanceState call as the module asked for it.
struct CAdvanceCall {
  gm::host::Rect16 filterRect, inRect, outRect, maskRect;
  int16_t inLo, inHi, outLo, outHi;
  gm::host::Fixed inputRate, maskRate;
  int16_t inputPadding, maskPadding;
  gm::host::OSErr answer;
};

struct CDisplayCall {
  gm::host::PSPixelMap map;
  bool hasMask;
  gm::host::PSPixelMask mask;
  gm::host::VRect source;
  int32_t row, column;
  void* context;
  gm::host::OSErr answer;
};

// What the module asked of the host's record procedures, in order.
struct CHostCallLog {
  std::vector<CAdvanceCall> advance;
  std::vector<std::pair<int32_t, int32_t>> progress;
  std::vector<CDisplayCall> display;
  // From this advanceState call on (counted from 1), the host answers 0 but delivers
  // nothing, as a broken host would; 0: never.
  int32_t withholdDataFrom = 0;
};

// Record fields of hosts the emulated host does not model by itself.
struct CRecordTweaks {
  // A rectangular selection: the filter area without a mask.
  std::optional<gm::host::Rect16> filterRect;
  // The same planes presented in another mode (multichannel for one channel).
  int16_t imageMode = -1;
  // A host that reports a mask and never sends one.
  bool maskWithoutData = false;
  std::function<void(gm::host::FilterRecord&)> edit;
};

struct CHostSetup {
  int32_t extraRowBytes = 0;
  // The host honours only plane requests from plane 0 (and answers others with plane 0).
  bool planesFromZeroOnly = false;
  int32_t faultCall = 0;
  gm::host::OSErr faultCode = 0;
  std::vector<gm::filterhost::ESuite> withheld;
  CRecordTweaks tweaks;
  gm::filterhost::CHostPlatform* platform = nullptr;
};

// What the start selector's body works with.
struct CStartCall {
  explicit CStartCall(gm::host::FilterRecord& r, CHostCallLog& l) : record(r), log(l) {}
  gm::host::FilterRecord& record;
  CHostCallLog& log;
  CTestRunState runState;
  CCountingAllocator allocator;
  CHostColorSpace colorSpace{gColorSpaceSuite};
  CImagePSHostLinks links;  // the record and the colour space, set before the body runs
};

// One run of the stand-in module in the emulated host.
struct CHostRun {
  gm::filterhost::CHostReport report;
  CHostCallLog log;
  bool ok = false;           // every selector answered 0
  int16_t startResult = 0;   // the start selector's result word
  bool rectsLeftSet = false;  // the module returned with rectangles set
  gm::filterhost::CHostImage source;
  gm::filterhost::CHostImage result;
  int32_t advanceCalls = 0;
  std::vector<std::string> problems;
};

// Runs `body` as the start selector over `document`. A CHostError raised by the body
// becomes the result word as the entry point maps it; otherwise the run state gives it.
CHostRun RunInHost(gm::filterhost::CHostImage document, const CHostSetup& setup,
                   const std::function<void(CStartCall&)>& body);

// ---- The final render's stand-in -------------------------------------------------

// What a tile filter does to a loaded tile; runs where the worker would.
using TileFilter = std::function<void(CImageTile& tile)>;

// The noise filter's effect on the pixel record when the samples stay as they are: it
// drops the auxiliary plane, so only colour planes are written back.
void IdentityFilter(CImageTile& tile);

struct CRenderResult {
  int32_t tiles = 0;    // tiles in the render image
  int32_t written = 0;  // tiles written back
  bool ended = false;   // a load or a write failed and the render stopped there
};

// A full-depth image of the provider's size over the provider, cut with the given
// grid: as the final render does, the cached images lose their tiles first, then each
// tile is loaded, filtered and written back in tile order until one fails.
CRenderResult RenderThrough(CImagePSDataProvider& provider, int32_t tileSize, int32_t margin,
                            const TileFilter& filter);
std::unique_ptr<CImage> MakeRenderImage(CImagePSDataProvider& provider, int32_t tileSize,
                                        int32_t margin, bool reducedDepth = false);

// ---- Documents ----------------------------------------------------------------------

enum class EDocKind { kGrey, kRGB, kLab, kLabOneChannel, kCMYKOneChannel, kMultichannel };
const char* DocKindName(EDocKind kind);
bool IsComposite(EDocKind kind);

struct CDocSpec {
  EDocKind kind = EDocKind::kRGB;
  int32_t depth = 8;
  int32_t width = 75;
  int32_t height = 53;
  bool alpha = false;
  // The selection: none, or a mask over `area` (values 1..255, with 255 in part);
  // an empty area means the whole image.
  bool mask = false;
  gm::host::Rect16 area{0, 0, 0, 0};
  // The mask is 255 over a box 3..20 by 2..15 of the area (else 1..254 throughout).
  bool fullBox = true;
  uint32_t seed = 1;
};

// Pseudo-random samples from our own generator (so both builds see the same
// document), with many at the ends of the range.
gm::filterhost::CHostImage MakeHostDocument(const CDocSpec& spec);
// The record tweaks the kind needs (the multichannel mode).
CRecordTweaks TweaksFor(EDocKind kind, int32_t depth);

// ---- Painting stand-ins ----------------------------------------------------------

// A canvas that records what the provider asks and hands out numbered bitmaps.
class CTestCanvas : public CImageTileCanvas {
 public:
  struct CBlit {
    void* bitmap;
    CFloatRect destination, source;
  };
  void* GetDeviceContext() override { return mSelected != nullptr ? mMemoryDC : mWindowDC; }
  void* CreateDib(int32_t width, int32_t height) override;
  void SelectBitmap(void* bitmap) override { mSelected = bitmap; }
  void Blit(const CFloatRect& destination, const CFloatRect& source) override;
  void DeleteBitmap(void* bitmap) noexcept override { deleted.push_back(bitmap); }

  std::vector<std::pair<int32_t, int32_t>> created;  // sizes
  std::vector<CBlit> blits;
  std::vector<void*> deleted;
  void* MemoryDC() const { return mMemoryDC; }

 private:
  char mTokens[64] = {};
  void* mWindowDC = &mTokens[0];
  void* mMemoryDC = &mTokens[1];
  void* mSelected = nullptr;
  int32_t mNextBitmap = 8;
};

class CTestDisplay : public CImageTileDisplay {
 public:
  CImageTileCanvas* GetCanvas(ControlDraw&) override { return &canvas; }
  void DeleteBitmap(void* bitmap) noexcept override { deleted.push_back(bitmap); }
  CTestCanvas canvas;
  std::vector<void*> deleted;
};

// The emulated host's drawing surface: keeps what displayPixels drew.
class CTestPlatform : public gm::filterhost::CHostPlatform {
 public:
  struct CDrawing {
    void* context;
    int32_t x, y;
    gm::filterhost::CDisplayBits bits;
  };
  bool DrawBits(void* context, int32_t x, int32_t y,
                const gm::filterhost::CDisplayBits& bits) override {
    drawings.push_back({context, x, y, bits});
    return true;
  }
  std::vector<CDrawing> drawings;
};

// ---- Reading host documents --------------------------------------------------------

// The document sample of plane `plane` (in the module's plane order: the targeted
// channels, then the transparency) at a document pixel.
uint16_t HostSample(const gm::filterhost::CHostImage& image, int32_t plane, int32_t x, int32_t y);
bool Inside(const gm::host::Rect16& r, int32_t x, int32_t y);
bool Within(const gm::host::Rect16& inner, const gm::host::Rect16& outer);
bool IsEmptyRect(const gm::host::Rect16& r);

}  // namespace hpp
