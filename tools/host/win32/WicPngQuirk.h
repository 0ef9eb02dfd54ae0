// Which way the platform's PNG codec stores 16-bit samples.
//
// PNG keeps 16-bit samples big-endian; WIC hands them out as native words. Some WIC
// implementations (measured: Wine 8) swap the two bytes both when they read and when
// they write a 16-bit PNG. The host learns the truth once per pixel format: it decodes
// a small PNG whose samples are known (written by another program) and compares, then
// writes a PNG and decodes it again, which tells whether the writer swaps as well.
// Everything that reads or writes 16-bit PNG asks here; nothing else knows.
#pragma once

#include <string>

#include "model/win32/Windows.h"

#include <wincodec.h>

namespace gm::filterhost {

struct CPngWordOrder {
  bool probed = false;      // false when the probe could not decide
  bool readerSwaps = false;
  bool writerSwaps = false;
  std::string error;
};

// For GUID_WICPixelFormat16bppGray, 48bppRGB and 64bppRGBA; other formats need nothing.
const CPngWordOrder& PngWordOrder(IWICImagingFactory* factory, const GUID& format);

}  // namespace gm::filterhost
