/*
 * Runs a test body inside the emulated host's start selector and gathers what passed between the
 * two. RunInHost puts a script in a global that the plain module entry forwards to; the script
 * swaps the record's procedures for logging wrappers, runs the body, then puts the originals back.
 * The script, the log and the saved procedures are globals, so one run must end before the next
 * begins. MakeHostDocument and TweaksFor prepare the input of a run, RenderThrough drives a
 * provider from within the body, and the small helpers at the end read documents and rectangles.
 */
#include "HostProviderHarness.h"

#include <cassert>
#include <utility>

#include "host/HostError.h"
#include "host/PluginGlobals.h"
#include "tools/ToolsTestImages.h"
#include "tools/host/PixelServer.h"

using namespace gm::host;
using namespace gm::filterhost;

namespace hpp {

namespace {

// Set by RunInHost just before RunFilter and emptied right after it; StandInMain ignores a call
// that finds it empty.
std::function<void(int16_t, void*, int16_t*)> gScript;

void StandInMain(int16_t selector, void* record, intptr_t*, int16_t* result) {
  if (gScript) gScript(selector, record, result);
}

// The record procedures the module calls, logged on their way to the host.
CHostCallLog* gLog = nullptr;
// The wrappers take no log or record argument, so they reach both through these globals, which the
// start selector fills before it installs them.
FilterRecord* gLogged = nullptr;
AdvanceStateProc gHostAdvance = nullptr;
ProgressProc gHostProgress = nullptr;
DisplayPixelsProc gHostDisplay = nullptr;

OSErr LoggedAdvance() {
  FilterRecord& r = *gLogged;
  // The request is copied before the host is called, so the log keeps what the module asked for
  // even if the host changes the record. The closing 0 holds the place of the answer.
  CAdvanceCall call{r.filterRect, r.inRect, r.outRect, r.maskRect, r.inLoPlane,
                    r.inHiPlane,  r.outLoPlane, r.outHiPlane, r.inputRate, r.maskRate,
                    r.inputPadding, r.maskPadding, 0};
  call.answer = gHostAdvance();
  gLog->advance.push_back(call);
  // The call is already in the log here, so the size is its number counted from 1: with
  // withholdDataFrom at 3, the third call and later ones lose their data pointers while still
  // answering kNoErr. A call the host refused keeps its record as the host left it.
  if (gLog->withholdDataFrom != 0 && int32_t(gLog->advance.size()) >= gLog->withholdDataFrom &&
      call.answer == kNoErr) {
    r.inData = nullptr;
    r.outData = nullptr;
    r.maskData = nullptr;
  }
  return call.answer;
}

void LoggedProgress(int32_t done, int32_t total) {
  gLog->progress.emplace_back(done, total);
  gHostProgress(done, total);
}

OSErr LoggedDisplay(const PSPixelMap* map, const VRect* source, int32_t row, int32_t column,
                    void* context) {
  CDisplayCall call{};
  // The map and its first mask are copied as structures, since the caller's may be gone when a
  // test reads the log; pixel pointers inside them still point at the caller's memory. Without a
  // mask, call.mask stays zeroed.
  call.map = *map;
  call.hasMask = map->masks != nullptr;
  if (call.hasMask) call.mask = *static_cast<const PSPixelMask*>(map->masks);
  call.source = *source;
  call.row = row;
  call.column = column;
  call.context = context;
  call.answer = gHostDisplay(map, source, row, column, context);
  gLog->display.push_back(call);
  return call.answer;
}

// Default tweaks leave the record as the host filled it. The edit callback comes last, so it sees
// the other tweaks and can override them.
void ApplyTweaks(FilterRecord& record, const CRecordTweaks& tweaks) {
  if (tweaks.filterRect) record.filterRect = *tweaks.filterRect;
  if (tweaks.imageMode >= 0) record.imageMode = tweaks.imageMode;
  if (tweaks.maskWithoutData) record.haveMask = 1;
  if (tweaks.edit) tweaks.edit(record);
}

// As the entry point turns a raised host error into the result word.
int16_t MapHostError(const CHostError& error) {
  // The code is tested before the kind, so a missing basic suite gives kFilterBadParameters
  // whatever kind the error carries.
  if (error.GetCode() == kMissingBasicSuiteCode) return kFilterBadParameters;
  if (error.GetKind() == CHostError::EKind::kSuiteUnavailable) return kErrPlugInHostInsufficient;
  const int32_t code = error.GetCode();
  // The result word has 16 bits and errors are negative: -30100 passes unchanged, while 0, 5 or
  // -40000 become kFilterBadParameters.
  return code < 0 && code >= -32768 ? int16_t(code) : kFilterBadParameters;
}

}  // namespace

// A kept host error wins over cancellation, so a run that has both reports the error. Codes that
// are positive or below -32768 become kFilterBadParameters.
int16_t CTestRunState::ResultWord() const {
  if (mError != 0) return mError < 0 && mError >= -32768 ? int16_t(mError) : kFilterBadParameters;
  return mCancelled ? kUserCanceledErr : kNoErr;
}

CHostRun RunInHost(CHostImage document, const CHostSetup& setup,
                   const std::function<void(CStartCall&)>& body) {
  CHostRun run;
  CModuleBinding module;
  module.entry = StandInMain;
  module.path = "C:\\filters\\grainmend.8bf";
  module.instance = reinterpret_cast<void*>(0x400000);
  auto host = std::make_unique<CFilterHost>(module, setup.platform, run.report);
  for (ESuite suite : setup.withheld) host->Withhold(suite);
  host->SetExtraRowBytes(setup.extraRowBytes);
  host->SetPlanesFromZeroOnly(setup.planesFromZeroOnly);
  host->SetAdvanceFault(setup.faultCall, setup.faultCode);

  // The script captures this function's locals by reference, so it must be cleared before they go
  // out of scope.
  gScript = [&](int16_t selector, void* pointer, int16_t* result) {
    FilterRecord& record = *static_cast<FilterRecord*>(pointer);
    if (selector == kSelectorContinue) {
      // The provider left a request behind: the host would keep serving it.
      run.rectsLeftSet = true;
      record.inRect = record.outRect = record.maskRect = Rect16{0, 0, 0, 0};
      return;
    }
    if (selector != kSelectorStart) return;
    // Tweaks go in before the procedures are saved below, so a procedure replaced by an edit is
    // the one that gets wrapped, logged and later restored.
    ApplyTweaks(record, setup.tweaks);
    gBasicSuite = record.sSPBasic;
    gLog = &run.log;
    gLogged = &record;
    gHostAdvance = record.advanceState;
    gHostProgress = record.progressProc;
    gHostDisplay = record.displayPixels;
    record.advanceState = LoggedAdvance;
    record.progressProc = LoggedProgress;
    record.displayPixels = LoggedDisplay;
    {
      // The inner block destroys the call, with its run state, allocator and links, before the
      // procedures are restored and the suite is released.
      CStartCall call(record, run.log);
      call.links.record = &record;
      call.links.colorSpace = &call.colorSpace;
      try {
        body(call);
        *result = call.runState.ResultWord();
      } catch (const CHostError& error) {
        *result = MapHostError(error);
      }
    }
    // The host's record must not keep pointing at wrappers that write into this run's log.
    record.advanceState = gHostAdvance;
    record.progressProc = gHostProgress;
    record.displayPixels = gHostDisplay;
    // Suites are given back through the basic suite, so this comes before gBasicSuite is cleared.
    gColorSpaceSuite.Release();
    gBasicSuite = nullptr;
  };
  run.ok = host->RunFilter(std::move(document));
  gScript = nullptr;
  host->Close();
  // If the start selector was called more than once, the last result stands; if it was not called,
  // startResult stays 0.
  for (const CSelectorCall& call : run.report.Selectors()) {
    if (call.selector == kSelectorStart) run.startResult = call.result;
  }
  run.source = host->Pixels()->Source();
  run.result = host->Pixels()->Result();
  run.advanceCalls = host->Pixels()->AdvanceCalls();
  run.problems = run.report.Problems();
  return run;
}

// ---- The final render's stand-in -------------------------------------------------

void IdentityFilter(CImageTile& tile) { GetPSTileData(tile)->ReplaceAuxiliaryPlane(); }

std::unique_ptr<CImage> MakeRenderImage(CImagePSDataProvider& provider, int32_t tileSize,
                                        int32_t margin, bool reducedDepth) {
  auto image = std::make_unique<CImage>();
  image->SetSize(provider.GetWidth(), provider.GetHeight());
  image->SetScale(1.0f);
  image->SetTileLayout(tileSize, margin);
  image->SetReducedDepth(reducedDepth);
  image->SetTileFactory(&provider);
  // The tiles are cut last, once the size, scale, grid and factory are in place.
  image->CreateTiles();
  return image;
}

CRenderResult RenderThrough(CImagePSDataProvider& provider, int32_t tileSize, int32_t margin,
                            const TileFilter& filter) {
  std::unique_ptr<CImage> image = MakeRenderImage(provider, tileSize, margin);
  provider.ReleaseAllTiles();
  CRenderResult result;
  // The total is taken up front so that a stopped render shows: if the sixth of 12 tiles fails to
  // write, tiles is 12, written is 5 and ended is true.
  result.tiles = image->GetTileCount();
  for (int32_t i = 0; i < image->GetTileCount(); ++i) {
    CImageTile& tile = image->GetTile(i);
    // Dropping any pixels first makes the load start from an empty tile.
    tile.ReleasePixels();
    if (!tile.LoadPixels()) {
      result.ended = true;
      break;
    }
    filter(tile);
    if (!provider.WriteTile(tile)) {
      result.ended = true;
      break;
    }
    ++result.written;
  }
  return result;
}

// ---- Documents ----------------------------------------------------------------------

const char* DocKindName(EDocKind kind) {
  switch (kind) {
    case EDocKind::kGrey: return "Grey";
    case EDocKind::kRGB: return "RGB";
    case EDocKind::kLab: return "Lab";
    case EDocKind::kLabOneChannel: return "LabOneChannel";
    case EDocKind::kCMYKOneChannel: return "CMYKOneChannel";
    case EDocKind::kMultichannel: return "Multichannel";
  }
  return "?";
}

// These are the kinds for which MakeHostDocument picks no single target channel.
bool IsComposite(EDocKind kind) {
  return kind == EDocKind::kGrey || kind == EDocKind::kRGB || kind == EDocKind::kLab;
}

CHostImage MakeHostDocument(const CDocSpec& spec) {
  CRaster raster;
  raster.width = spec.width;
  raster.height = spec.height;
  raster.bits = spec.depth;
  // The raster has three colour channels for every kind, grey and CMYK included; BuildDocument
  // gets the wanted model through the request.
  raster.channels = 3 + (spec.alpha ? 1 : 0);
  raster.samples.resize(raster.SampleCount());
  gm::filterhost::testing::CTestRandom random(spec.seed);
  const uint32_t top = raster.MaxValue();
  for (uint16_t& sample : raster.samples) {
    // One sample in eight is at an end of the range, where rounding slips first.
    const uint32_t pick = random.Below(16);
    sample = uint16_t(pick == 0 ? 0 : pick == 1 ? top : random.Below(top + 1));
  }
  CDocumentRequest request;
  request.depth = spec.depth;
  switch (spec.kind) {
    case EDocKind::kGrey: request.model = EColorModel::kGray; break;
    case EDocKind::kRGB: request.model = EColorModel::kRGB; break;
    case EDocKind::kLab: request.model = EColorModel::kLab; break;
    case EDocKind::kLabOneChannel:
      request.model = EColorModel::kLab;
      request.targetChannel = 0;
      break;
    case EDocKind::kCMYKOneChannel:
      request.model = EColorModel::kCMYK;
      request.targetChannel = 2;
      break;
    case EDocKind::kMultichannel:
      // Built as one CMYK channel; it becomes multichannel only when the run also uses the
      // imageMode from TweaksFor.
      request.model = EColorModel::kCMYK;
      request.targetChannel = 1;
      break;
  }
  CHostImage document;
  std::string error;
  const bool built = BuildDocument(raster, request, document, error);
  assert(built);
  (void)built;
  if (spec.mask) {
    Rect16 area = spec.area;
    if (IsEmptyRect(area)) area = Rect16{0, 0, int16_t(spec.height), int16_t(spec.width)};
    // Pixels outside the area stay 0, unselected. Mask values are drawn after all the samples, so
    // for one seed, switching the mask on leaves the samples unchanged.
    document.mask.assign(document.PixelCount(), 0);
    for (int32_t y = area.top; y < area.bottom; ++y) {
      for (int32_t x = area.left; x < area.right; ++x) {
        // Fully selected in a box near the area's top-left corner, partly elsewhere;
        // never 0 inside, so the filter area is the whole area.
        const bool full = spec.fullBox && x >= area.left + 3 && x < area.left + 21 &&
                          y >= area.top + 2 && y < area.top + 16;
        // Below(254) gives 0 to 253, so partial values run from 1 to 254 and never reach 255. A
        // full pixel draws no number, so fullBox also shifts the values that follow.
        document.mask[size_t(y) * size_t(spec.width) + size_t(x)] =
            uint8_t(full ? 255 : 1 + random.Below(254));
      }
    }
  }
  return document;
}

CRecordTweaks TweaksFor(EDocKind kind, int32_t depth) {
  CRecordTweaks tweaks;
  if (kind == EDocKind::kMultichannel) {
    tweaks.imageMode = depth == 16 ? kModeDeepMultichannel : kModeMultichannel;
  }
  return tweaks;
}

// ---- Painting stand-ins ----------------------------------------------------------

void* CTestCanvas::CreateDib(int32_t width, int32_t height) {
  created.emplace_back(width, height);
  // The address of a token serves as the bitmap handle and is never drawn into. Numbering starts
  // at 8, clear of the two device context tokens, which leaves 56 handles per canvas.
  return &mTokens[mNextBitmap++];
}

void CTestCanvas::Blit(const CFloatRect& destination, const CFloatRect& source) {
  blits.push_back({mSelected, destination, source});
  // A blit ends the selection, so GetDeviceContext answers the window's context again and a
  // further blit needs its own SelectBitmap.
  mSelected = nullptr;
}

// ---- Reading host documents --------------------------------------------------------

uint16_t HostSample(const CHostImage& image, int32_t plane, int32_t x, int32_t y) {
  const size_t index = size_t(y) * size_t(image.width) + size_t(x);
  // With targets {2}, plane 0 reads channels[2] and plane 1 reads the transparency; the alpha
  // samples must exist for such a plane.
  if (plane < int32_t(image.targets.size())) {
    return image.channels[size_t(image.targets[size_t(plane)])][index];
  }
  return image.alpha[index];
}

// Right and bottom are exclusive: with left 0 and right 20, x = 19 is inside and x = 20 is not.
bool Inside(const Rect16& r, int32_t x, int32_t y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Shared edges count as within, so a rectangle lies within itself.
bool Within(const Rect16& inner, const Rect16& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Inverted rectangles count as empty too, not only those of zero width or height.
bool IsEmptyRect(const Rect16& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace hpp
