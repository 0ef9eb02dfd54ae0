// A stand-in filter module for the emulated host's whole-run tests: until the real
// filter reads and writes pixels, this one does what a filter does with them. It reads
// every plane of every tile through advanceState and writes it back unchanged, uses
// the colour-space suite for Lab as the real filter will, and plays back the integer
// keys it is given. Its answers follow the real module's rules: a Lab image without the
// colour-space suite ends with -30900, without any suite (no basic suite) with -30100;
// other suites are not needed to filter; a host error ends the call with that code, and
// nothing is written after a failure.
//
// Two keys steer it: 'cRsh' = 1 makes it crash (the host must survive and say so), and
// 'tile' sets its tile size.
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "host/HostInterface.h"

using namespace gm::host;

namespace {

constexpr DescriptorKeyID kKeyCrash = FourCC("cRsh");
constexpr DescriptorKeyID kKeyTile = FourCC("tile");
constexpr DescriptorKeyID kKeyStandIn = FourCC("stnd");
constexpr DescriptorTypeID kTypeInteger = FourCC("long");

// Releases what was acquired when the call ends, however it ends.
struct CSuites {
  const SPBasicSuite* basic = nullptr;
  const void* colors = nullptr;
  const void* descriptors = nullptr;
  const void* plugins = nullptr;
  ~CSuites() {
    if (basic == nullptr) return;
    if (colors != nullptr) basic->ReleaseSuite(kColorSpaceSuiteName, kColorSpaceSuiteVersion);
    if (descriptors != nullptr) basic->ReleaseSuite(kActionDescriptorSuiteName, kActionDescriptorSuiteVersion);
    if (plugins != nullptr) basic->ReleaseSuite(kSPPluginsSuiteName, kSPPluginsSuiteVersion);
  }
  const void* Acquire(const char* name, int32_t version) {
    const void* suite = nullptr;
    if (basic == nullptr) return nullptr;
    return basic->AcquireSuite(name, version, &suite) == 0 ? suite : nullptr;
  }
};

using CKeys = std::vector<std::pair<DescriptorKeyID, int32_t>>;

CKeys ReadPlayedKeys(FilterRecord& r) {
  CKeys keys;
  PIDescriptorParameters* params = r.descriptorParameters;
  if (params == nullptr || params->descriptor == nullptr || params->readDescriptorProcs == nullptr) return keys;
  ReadDescriptorProcs* read = params->readDescriptorProcs;
  DescriptorKeyID expected[] = {kKeyCrash, kKeyTile, 0};
  PIReadDescriptor token = read->openReadDescriptorProc(params->descriptor, expected);
  if (token != nullptr) {
    DescriptorKeyID key = 0;
    DescriptorTypeID type = 0;
    int32_t flags = 0;
    while (read->getKeyProc(token, &key, &type, &flags)) {
      int32_t value = 0;
      if (type == kTypeInteger && read->getIntegerProc(token, &value) == 0) keys.emplace_back(key, value);
    }
    read->closeReadDescriptorProc(token);
  }
  r.handleProcs->disposeProc(params->descriptor);
  params->descriptor = nullptr;
  return keys;
}

void RecordKeys(FilterRecord& r, const PSActionDescriptorProcs2* suite, const CKeys& keys) {
  PIDescriptorParameters* params = r.descriptorParameters;
  if (suite == nullptr || params == nullptr || params->playInfo == kPlayDialogNone) return;
  PIActionDescriptor d = nullptr;
  if (suite->Make(&d) != 0) return;
  for (const auto& [key, value] : keys) suite->PutInteger(d, key, value);
  suite->PutInteger(d, kKeyStandIn, 1);
  suite->AsHandle(d, &params->descriptor);
  params->recordInfo = kRecordDialogOptional;
  suite->Free(d);
}

void ClearRects(FilterRecord& r) { r.inRect = r.outRect = r.maskRect = Rect16{0, 0, 0, 0}; }

// One tile, every plane: read, copy, write back. Returns the host's answer.
OSErr CopyTile(FilterRecord& r, const Rect16& tile) {
  const int32_t sampleBytes = r.depth == 16 ? 2 : 1;
  const int32_t rowBytes = (tile.right - tile.left) * sampleBytes;
  for (int16_t plane = 0; plane < r.planes; ++plane) {
    r.inRect = r.outRect = tile;
    r.maskRect = r.haveMask ? tile : Rect16{0, 0, 0, 0};
    r.inLoPlane = r.inHiPlane = r.outLoPlane = r.outHiPlane = plane;
    r.inputRate = r.maskRate = 0x10000;
    r.inputPadding = r.maskPadding = 255;
    const OSErr err = r.advanceState();
    if (err != 0) return err;
    for (int32_t y = 0; y < tile.bottom - tile.top; ++y) {
      std::memcpy(static_cast<uint8_t*>(r.outData) + y * r.outRowBytes,
                  static_cast<const uint8_t*>(r.inData) + y * r.inRowBytes, size_t(rowBytes));
    }
  }
  return 0;
}

int16_t Start(FilterRecord& r) {
  CSuites suites;
  suites.basic = r.sSPBasic;
  suites.plugins = suites.Acquire(kSPPluginsSuiteName, kSPPluginsSuiteVersion);
  suites.descriptors = suites.Acquire(kActionDescriptorSuiteName, kActionDescriptorSuiteVersion);
  const CKeys keys = ReadPlayedKeys(r);
  int32_t tile = 37;
  for (const auto& [key, value] : keys) {
    if (key == kKeyCrash && value == 1) *static_cast<volatile int*>(nullptr) = 1;
    if (key == kKeyTile && value > 0) tile = value;
  }
  const bool lab = (r.imageMode == kModeLabColor || r.imageMode == kModeLab48) && r.planes >= 3;
  if (lab) {
    // Without a basic suite there is no suite at all.
    if (suites.basic == nullptr) return kFilterBadParameters;
    suites.colors = suites.Acquire(kColorSpaceSuiteName, kColorSpaceSuiteVersion);
    if (suites.colors == nullptr) return kErrPlugInHostInsufficient;
    Color8 probe[1] = {{0, 50, 128, 128}};
    static_cast<const PSColorSpaceSuite1*>(suites.colors)->Convert8(kColorSpaceLab, kColorSpaceRGB, probe, 1);
  }
  const Rect16 area = r.filterRect;
  const int32_t across = (area.right - area.left + tile - 1) / tile;
  const int32_t down = (area.bottom - area.top + tile - 1) / tile;
  int32_t done = 0;
  for (int32_t top = area.top; top < area.bottom; top += tile) {
    for (int32_t left = area.left; left < area.right; left += tile) {
      const Rect16 cell{int16_t(top), int16_t(left), int16_t(top + tile < area.bottom ? top + tile : area.bottom),
                        int16_t(left + tile < area.right ? left + tile : area.right)};
      const OSErr err = CopyTile(r, cell);
      if (err != 0) {
        ClearRects(r);
        return err;
      }
      r.progressProc(++done, across * down);
    }
  }
  ClearRects(r);
  RecordKeys(r, static_cast<const PSActionDescriptorProcs2*>(suites.descriptors), keys);
  return 0;
}

}  // namespace

extern "C" void PluginMain(int16_t selector, void* record, intptr_t*, int16_t* result) {
  if (record == nullptr || result == nullptr) return;
  FilterRecord& r = *static_cast<FilterRecord*>(record);
  switch (selector) {
    case kSelectorPrepare:
      r.bufferSpace = r.maxSpace = 0;
      break;
    case kSelectorStart:
      *result = Start(r);
      break;
    case kSelectorContinue:
      ClearRects(r);
      break;
    default:
      break;
  }
}
