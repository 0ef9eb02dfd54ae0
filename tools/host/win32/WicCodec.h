// Image files for filterhost: PNG, TIFF, JPEG and BMP through the platform's imaging
// codecs (WIC), the portable pixmaps through our own reader and writer.
#pragma once

#include <string>

#include "tools/host/HostImage.h"

namespace gm::filterhost {

// COM must be initialised on the calling thread.
bool ReadImageFile(const std::wstring& path, CRaster& out, std::string& error);
// `note` receives what the format could not keep (16 bits, alpha).
bool WriteImageFile(const std::wstring& path, const CRaster& raster, std::string& note, std::string& error);

}  // namespace gm::filterhost
