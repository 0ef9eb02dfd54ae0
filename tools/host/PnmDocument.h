// Portable pixmaps straight into the host's document and back, without the interleaved
// file raster between them: for a large image that raster is twice the file's size,
// and making it and copying through it took as long as reading the file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/host/HostImage.h"

namespace gm::filterhost {

// The document wanted of a file, chosen from its layout (a raster without samples).
using CDocumentChooser = std::function<CDocumentRequest(const CRaster& layout)>;

// Where reading a document failed: in the file itself, or in making the document of it.
enum class EReadFailure { kNone, kFile, kDocument };

// The pixmap in `data` as the document `choose` asks for; `layout` receives the file's
// layout. Samples at the full range of their width whose channels are the document's
// own go straight into the planes; every other file takes the plain path (ParsePnm,
// then BuildDocument).
bool ReadPnmDocument(const uint8_t* data, size_t size, const CDocumentChooser& choose, CHostImage& out,
                     CRaster& layout, EReadFailure& failure, std::string& error);

// Whether EncodePnmDocument writes `image` with or without `inks`: grey and RGB
// documents as grey or RGB files, which is what PGM, PPM and PAM keep as they stand.
bool EncodesPnmDocument(const CHostImage& image, bool inks);

// The file EncodePnm(DocumentToRaster(image, bits), pam) makes, from the planes.
std::vector<uint8_t> EncodePnmDocument(const CHostImage& image, int32_t bits, bool pam);

}  // namespace gm::filterhost
