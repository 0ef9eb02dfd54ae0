// The emulated host's document: what an image editor holds while a filter runs, and the
// file-side raster that image files are read into and written from.
//
// Host samples follow the editor's conventions: 8-bit documents hold 0..255, 16-bit
// documents 0..32768 (not 65535). Files use the full range of their bit depth, so every
// crossing between the two goes through the mappings below, which are exact inverses
// on the host's range.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gm::filterhost {

// Samples of an image file, interleaved: 1 grey, 2 grey+alpha, 3 RGB, 4 RGBA, or 4
// CMYK inks (0 no ink) when `inks` is set. 8-bit rasters hold 0..255, 16-bit ones
// 0..65535.
struct CRaster {
  int32_t width = 0;
  int32_t height = 0;
  int32_t channels = 0;
  int32_t bits = 8;
  bool inks = false;
  std::vector<uint16_t> samples;

  bool HasAlpha() const { return !inks && (channels == 2 || channels == 4); }
  int32_t ColorChannels() const { return HasAlpha() ? channels - 1 : channels; }
  uint16_t MaxValue() const { return bits == 16 ? 65535 : 255; }
  size_t SampleCount() const { return size_t(width) * size_t(height) * size_t(channels); }
  // The same raster without its samples.
  CRaster Layout() const {
    CRaster layout;
    layout.width = width, layout.height = height, layout.channels = channels, layout.bits = bits;
    layout.inks = inks;
    return layout;
  }
};

enum class EColorModel { kGray, kRGB, kLab, kCMYK };

// The document as the host keeps it: planar channels at the document's depth, an
// optional transparency plane, an optional selection mask (always 8-bit), and the
// channels the filter is pointed at.
struct CHostImage {
  int32_t width = 0;
  int32_t height = 0;
  int32_t depth = 8;  // 8 or 16
  EColorModel model = EColorModel::kRGB;
  std::vector<std::vector<uint16_t>> channels;  // each width * height samples
  std::vector<uint16_t> alpha;                  // empty when the document is opaque
  std::vector<uint8_t> mask;                    // empty without a selection
  std::vector<int32_t> targets;                 // channel indices, in plane order

  uint16_t MaxValue() const { return depth == 16 ? 32768 : 255; }
  size_t PixelCount() const { return size_t(width) * size_t(height); }
  // Every colour channel is targeted: the filter works on the layer, and its
  // transparency comes along when the document has one.
  bool TargetsComposite() const { return targets.size() == channels.size(); }
  bool DeliversTransparency() const { return TargetsComposite() && !alpha.empty(); }
  // The editor's mode number (grey 1, RGB 3, CMYK 4, Lab 9, and their 16-bit forms).
  int16_t ImageMode() const;
};

const char* ColorModelName(EColorModel model);

// ---- Sample mappings ------------------------------------------------------------
// Each pair is exact: ToFile then ToHost gives back every host value.

inline uint16_t File16ToHost16(uint32_t v) { return uint16_t((v * 32768u + 32767u) / 65535u); }
inline uint16_t Host16ToFile16(uint32_t h) { return uint16_t((h * 65535u + 16384u) / 32768u); }
inline uint16_t File8ToHost16(uint32_t v) { return uint16_t((v * 32768u + 127u) / 255u); }
inline uint8_t Host16ToFile8(uint32_t h) { return uint8_t((h * 255u + 16384u) / 32768u); }
inline uint8_t File16ToHost8(uint32_t v) { return uint8_t((v * 255u + 32767u) / 65535u); }
inline uint16_t Host8ToFile16(uint32_t h) { return uint16_t(h * 257u); }

// A file sample of `fileBits` as a host sample of `depth`, and back.
uint16_t FileToHost(uint32_t v, int32_t fileBits, int32_t depth);
uint16_t HostToFile(uint32_t h, int32_t depth, int32_t fileBits);

// ---- Building the document ------------------------------------------------------

struct CDocumentRequest {
  EColorModel model = EColorModel::kRGB;
  int32_t depth = 0;            // 8 or 16; 0 keeps the file's depth
  int32_t targetChannel = -1;   // one channel of a CMYK document; -1 targets them all
};

// The document that `request` makes of a file of `layout` (a raster whose samples are
// not read yet), its planes allocated and not filled. False, with the reason, when the
// request does not fit (size limits, a channel that does not exist).
bool StartDocument(const CRaster& layout, const CDocumentRequest& request, CHostImage& out, std::string& error);

// Whether the file's channels are the document's own, so that only the sample range
// changes (the common case, and the one large images take); and the same for a file
// written from `image`, with or without inks.
bool SameChannels(EColorModel model, const CRaster& layout);
bool SameChannelsOut(const CHostImage& image, bool inks);

// Every value of one range in another, by the exact mappings above: a table of 256 or
// 65536 entries turns the conversion of a large image into one lookup per sample.
std::vector<uint16_t> FileToHostTable(int32_t fileBits, int32_t depth);
std::vector<uint16_t> HostToFileTable(int32_t depth, int32_t fileBits);

// Converts the file's pixels into a document. False, with the reason, when the
// request does not fit the raster (size limits, a channel that does not exist).
bool BuildDocument(const CRaster& raster, const CDocumentRequest& request, CHostImage& out,
                   std::string& error);

// The document as file pixels of `bits` (8 or 16): grey documents stay grey; with
// `inks` every colour document becomes CMYK inks (an RGB or Lab one by the host's
// exactly invertible CMYK), without it RGB; the transparency becomes alpha, except
// beside inks.
CRaster DocumentToRaster(const CHostImage& image, int32_t bits, bool inks = false);

// A selection mask from a grey (or colour, by luminance) raster of the same size.
bool BuildMask(const CRaster& raster, int32_t width, int32_t height, std::vector<uint8_t>& mask,
               std::string& error);

// The largest side the editor's 16-bit rectangles can describe.
constexpr int32_t kMaxImageSide = 30000;

// ---- File formats -----------------------------------------------------------------

enum class EImageFormat { kUnknown, kPng, kTiff, kJpeg, kBmp, kPnm, kPam };

// The format an image path names by its extension (case-insensitive).
EImageFormat ImageFormatForPath(const std::string& path);
// Whether a format keeps 16-bit samples and alpha.
bool FormatKeeps16Bits(EImageFormat format);
bool FormatKeepsAlpha(EImageFormat format);

}  // namespace gm::filterhost
