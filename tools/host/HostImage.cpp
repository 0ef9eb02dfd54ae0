/*
 * Turns an interleaved file raster into a planar document for the host, and a document back into a
 * raster. BuildDocument checks the raster, has StartDocument set size, depth, planes and targets,
 * then fills the planes: through a lookup table when file and document share their channels,
 * otherwise pixel by pixel through colour conversions. DocumentToRaster makes the same choice on
 * the way out. Samples sit in 16-bit integers at either depth, and file and host scales differ at
 * 16 bits, so values pass through FileToHost or HostToFile. BuildMask and the format helpers stand
 * apart from that path.
 */
#include "tools/host/HostImage.h"

#include "host/HostInterface.h"
#include "tools/host/ColorConvert.h"

namespace gm::filterhost {

using namespace gm::host;

int16_t CHostImage::ImageMode() const {
  // A depth other than 16 is treated as 8 bits. The return after the switch answers for a model
  // value outside the enumeration.
  const bool wide = depth == 16;
  switch (model) {
    case EColorModel::kGray: return wide ? kModeGray16 : kModeGrayScale;
    case EColorModel::kRGB: return wide ? kModeRGB48 : kModeRGBColor;
    case EColorModel::kLab: return wide ? kModeLab48 : kModeLabColor;
    case EColorModel::kCMYK: return wide ? kModeCMYK64 : kModeCMYKColor;
  }
  return kModeRGBColor;
}

const char* ColorModelName(EColorModel model) {
  switch (model) {
    case EColorModel::kGray: return "grey";
    case EColorModel::kRGB: return "RGB";
    case EColorModel::kLab: return "Lab";
    case EColorModel::kCMYK: return "CMYK";
  }
  return "?";
}

uint16_t FileToHost(uint32_t v, int32_t fileBits, int32_t depth) {
  // `v` must fit `fileBits`: from 8 bits to 8 bits it is passed on unchanged, without a clamp.
  if (fileBits == 16) return depth == 16 ? File16ToHost16(v) : File16ToHost8(v);
  return depth == 16 ? File8ToHost16(v) : uint16_t(v);
}

uint16_t HostToFile(uint32_t h, int32_t depth, int32_t fileBits) {
  if (depth == 16) return fileBits == 16 ? Host16ToFile16(h) : Host16ToFile8(h);
  return fileBits == 16 ? Host8ToFile16(h) : uint16_t(h);
}

bool SameChannels(EColorModel model, const CRaster& layout) {
  const int32_t colorChannels = layout.ColorChannels();
  switch (model) {
    case EColorModel::kGray: return colorChannels == 1;
    case EColorModel::kRGB: return colorChannels == 3 && !layout.inks;
    case EColorModel::kCMYK: return layout.inks;
    // Lab ends here: a raster holds grey, RGB or inks, so a Lab document always takes the
    // converting path.
    default: return false;
  }
}

bool SameChannelsOut(const CHostImage& image, bool inks) {
  return image.model == EColorModel::kGray || (image.model == EColorModel::kRGB && !inks) ||
         (image.model == EColorModel::kCMYK && inks);
}

std::vector<uint16_t> FileToHostTable(int32_t fileBits, int32_t depth) {
  // One entry for each possible file sample, so a sample can be used directly as the index. An
  // 8-bit raster must therefore hold no value above 255.
  std::vector<uint16_t> table(fileBits == 16 ? 65536 : 256);
  for (size_t v = 0; v < table.size(); ++v) table[v] = FileToHost(uint32_t(v), fileBits, depth);
  return table;
}

std::vector<uint16_t> HostToFileTable(int32_t depth, int32_t fileBits) {
  // The host's 16-bit scale runs from 0 to 32768 inclusive, which takes 32769 entries and not
  // 65536.
  std::vector<uint16_t> table(depth == 16 ? 32769 : 256);
  for (size_t h = 0; h < table.size(); ++h) table[h] = HostToFile(uint32_t(h), depth, fileBits);
  return table;
}

namespace {

int32_t ChannelCount(EColorModel model) {
  switch (model) {
    case EColorModel::kGray: return 1;
    case EColorModel::kCMYK: return 4;
    default: return 3;
  }
}

// One pixel of the raster as host samples: grey, RGB or CMYK, whichever the raster holds.
void ReadPixel(const CRaster& raster, size_t pixel, int32_t depth, uint16_t* out) {
  const uint16_t* s = raster.samples.data() + pixel * size_t(raster.channels);
  for (int32_t c = 0; c < raster.ColorChannels(); ++c) out[c] = FileToHost(s[c], raster.bits, depth);
}

void ConvertPixel(const uint16_t* in, int32_t inChannels, EColorModel model, uint16_t maxValue,
                  uint16_t* out) {
  // Grey input is spread over all three colours first, so the one-channel case needs no branch of
  // its own. Three-channel input then overwrites the other two entries.
  uint16_t rgb[3] = {in[0], in[0], in[0]};
  if (inChannels == 3) {
    rgb[1] = in[1];
    rgb[2] = in[2];
  } else if (inChannels == 4) {
    // Inks bound for a CMYK document are copied as they are; a trip through RGB would separate
    // them anew and change the mix. `out` needs room for four values here.
    if (model == EColorModel::kCMYK) {
      for (int c = 0; c < 4; ++c) out[c] = in[c];
      return;
    }
    CmykToRgb(in, rgb, maxValue);
  }
  switch (model) {
    case EColorModel::kGray:
      out[0] = inChannels == 1 ? in[0] : RgbToGray(rgb[0], rgb[1], rgb[2], maxValue);
      break;
    case EColorModel::kRGB:
      out[0] = rgb[0], out[1] = rgb[1], out[2] = rgb[2];
      break;
    case EColorModel::kLab:
      out[0] = rgb[0], out[1] = rgb[1], out[2] = rgb[2];
      RgbToLab(out, maxValue);
      break;
    case EColorModel::kCMYK:
      RgbToCmyk(rgb, out, maxValue);
      break;
  }
}

// Every `stride`-th file sample from `from` on into a plane, through the table.
void Deinterleave(const uint16_t* from, size_t stride, const std::vector<uint16_t>& table, uint16_t* plane,
                  size_t pixels) {
  const uint16_t* t = table.data();
  for (size_t p = 0; p < pixels; ++p) plane[p] = t[from[p * stride]];
}

// A plane into every `stride`-th file sample, through the table; values above the
// host's range (which the pixel server never lets in) take the table's last entry.
void Interleave(const uint16_t* plane, const std::vector<uint16_t>& table, uint16_t* to, size_t stride,
                size_t pixels) {
  const uint16_t* t = table.data();
  const size_t last = table.size() - 1;
  for (size_t p = 0; p < pixels; ++p) to[p * stride] = t[plane[p] < last ? plane[p] : last];
}

void BuildSameChannels(const CRaster& raster, CHostImage& out) {
  const std::vector<uint16_t> table = FileToHostTable(raster.bits, out.depth);
  const size_t stride = size_t(raster.channels);
  for (size_t c = 0; c < out.channels.size(); ++c)
    Deinterleave(raster.samples.data() + c, stride, table, out.channels[c].data(), out.PixelCount());
  // Alpha is the last sample of each pixel. For RGB with alpha the stride is 4: the planes start
  // at offsets 0, 1 and 2, and alpha at 3.
  if (raster.HasAlpha())
    Deinterleave(raster.samples.data() + stride - 1, stride, table, out.alpha.data(), out.PixelCount());
}

// The plain form, one pixel at a time through the colour conversions: the reference for
// BuildSameChannels and the path of every conversion between models.
void BuildConverted(const CRaster& raster, CHostImage& out) {
  const size_t pixels = out.PixelCount();
  const int32_t count = int32_t(out.channels.size());
  const uint16_t maxValue = out.MaxValue();
  for (size_t p = 0; p < pixels; ++p) {
    uint16_t in[4];
    uint16_t converted[4];
    ReadPixel(raster, p, out.depth, in);
    ConvertPixel(in, raster.ColorChannels(), out.model, maxValue, converted);
    for (int32_t c = 0; c < count; ++c) out.channels[size_t(c)][p] = converted[c];
    if (raster.HasAlpha()) {
      const uint16_t a = raster.samples[p * size_t(raster.channels) + size_t(raster.channels - 1)];
      out.alpha[p] = FileToHost(a, raster.bits, out.depth);
    }
  }
}

}  // namespace

bool StartDocument(const CRaster& layout, const CDocumentRequest& request, CHostImage& out, std::string& error) {
  if (layout.width <= 0 || layout.height <= 0 || layout.width > kMaxImageSide || layout.height > kMaxImageSide) {
    error = "the image is " + std::to_string(layout.width) + " x " + std::to_string(layout.height) +
            " pixels; this host takes 1 to " + std::to_string(kMaxImageSide) + " a side";
    return false;
  }
  // Up to here a refusal leaves `out` untouched; the later ones leave it partly set, so it is
  // usable only when the result is true. Only the layout's size, depth and channels are read, not
  // its samples: the planes start at zero and the caller fills them.
  out = CHostImage{};
  out.width = layout.width;
  out.height = layout.height;
  out.depth = request.depth == 0 ? layout.bits : request.depth;
  if (out.depth != 8 && out.depth != 16) {
    error = "the depth must be 8 or 16";
    return false;
  }
  out.model = request.model;
  const int32_t count = ChannelCount(out.model);
  // A negative target means all channels. For CMYK, with a count of 4, a target of 3 gives {3}, -1
  // gives {0, 1, 2, 3} and 4 is refused.
  if (request.targetChannel >= count) {
    error = "the document has " + std::to_string(count) + " channels; channel " +
            std::to_string(request.targetChannel) + " does not exist";
    return false;
  }
  const size_t pixels = out.PixelCount();
  out.channels.assign(size_t(count), std::vector<uint16_t>(pixels));
  if (layout.HasAlpha()) out.alpha.resize(pixels);
  if (request.targetChannel >= 0) {
    out.targets = {request.targetChannel};
  } else {
    for (int32_t c = 0; c < count; ++c) out.targets.push_back(c);
  }
  return true;
}

bool BuildDocument(const CRaster& raster, const CDocumentRequest& request, CHostImage& out,
                   std::string& error) {
  const bool sized = raster.width > 0 && raster.height > 0 && raster.width <= kMaxImageSide &&
                     raster.height <= kMaxImageSide;
  // The pixel data is judged only when the size is acceptable. A raster 0 pixels wide skips this
  // test, so StartDocument can answer with the message about the size instead.
  if (sized && (raster.channels < 1 || raster.channels > 4 || (raster.inks && raster.channels != 4) ||
                raster.samples.size() != raster.SampleCount())) {
    error = "the image's pixel data is incomplete";
    return false;
  }
  if (!StartDocument(raster, request, out, error)) return false;
  if (SameChannels(out.model, raster)) {
    BuildSameChannels(raster, out);
  } else {
    BuildConverted(raster, out);
  }
  return true;
}

CRaster DocumentToRaster(const CHostImage& image, int32_t bits, bool inks) {
  CRaster raster;
  raster.width = image.width;
  raster.height = image.height;
  raster.bits = bits;
  raster.inks = inks && image.model != EColorModel::kGray;
  // Alpha is kept only without inks. RGB with alpha gives 3 + 1 = 4 channels, grey with alpha 2,
  // and a document written as inks 4 with its alpha left out.
  const int32_t colors = image.model == EColorModel::kGray ? 1 : raster.inks ? 4 : 3;
  raster.channels = colors + (image.alpha.empty() || raster.inks ? 0 : 1);
  raster.samples.resize(raster.SampleCount());
  const size_t pixels = image.PixelCount();
  const size_t stride = size_t(raster.channels);
  if (SameChannelsOut(image, raster.inks)) {
    const std::vector<uint16_t> table = HostToFileTable(image.depth, bits);
    for (int32_t c = 0; c < colors; ++c)
      Interleave(image.channels[size_t(c)].data(), table, raster.samples.data() + c, stride, pixels);
    if (raster.HasAlpha()) Interleave(image.alpha.data(), table, raster.samples.data() + colors, stride, pixels);
    return raster;
  }
  const uint16_t maxValue = image.MaxValue();
  // Lab documents, RGB written as inks and CMYK written without inks come this way, each through
  // RGB. Grey never does, which matters because the loop reads three or four planes.
  for (size_t p = 0; p < pixels; ++p) {
    uint16_t rgb[4] = {};
    if (image.model == EColorModel::kCMYK) {
      const uint16_t cmyk[4] = {image.channels[0][p], image.channels[1][p], image.channels[2][p],
                                image.channels[3][p]};
      CmykToRgb(cmyk, rgb, maxValue);
    } else {
      for (int c = 0; c < 3; ++c) rgb[c] = image.channels[size_t(c)][p];
      if (image.model == EColorModel::kLab) LabToRgb(rgb, maxValue);
    }
    if (raster.inks) {
      // The colours are copied because the inks are written over `rgb`, which has a fourth entry
      // for that purpose.
      const uint16_t from[3] = {rgb[0], rgb[1], rgb[2]};
      RgbToCmyk(from, rgb, maxValue);
    }
    uint16_t* out = raster.samples.data() + p * stride;
    for (int32_t c = 0; c < colors; ++c) out[c] = HostToFile(rgb[c], image.depth, bits);
    if (!image.alpha.empty()) out[colors] = HostToFile(image.alpha[p], image.depth, bits);
  }
  return raster;
}

bool BuildMask(const CRaster& raster, int32_t width, int32_t height, std::vector<uint8_t>& mask,
               std::string& error) {
  if (raster.width != width || raster.height != height) {
    error = "the mask is " + std::to_string(raster.width) + " x " + std::to_string(raster.height) +
            " pixels, the image " + std::to_string(width) + " x " + std::to_string(height);
    return false;
  }
  if (raster.samples.size() != raster.SampleCount() || raster.channels < 1 || raster.inks) {
    error = raster.inks ? "the mask is CMYK; it must be grey or RGB" : "the mask's pixel data is incomplete";
    return false;
  }
  mask.resize(size_t(width) * size_t(height));
  for (size_t p = 0; p < mask.size(); ++p) {
    uint16_t v[3];
    // Reading at depth 8 brings 16-bit masks down to bytes. Inks were refused above, so a grey or
    // RGB pixel fits the three entries, and a mask's alpha is ignored.
    ReadPixel(raster, p, 8, v);
    mask[p] = uint8_t(raster.ColorChannels() == 3 ? RgbToGray(v[0], v[1], v[2], 255) : v[0]);
  }
  return true;
}

EImageFormat ImageFormatForPath(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of("/\\");
  // A dot before the last slash belongs to a folder: in "dir.v2/scan" the dot is at 3 and the
  // slash at 6, so there is no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return EImageFormat::kUnknown;
  std::string ext = path.substr(dot + 1);
  // Only A to Z are lowered, independent of the locale, so "TIF" matches "tif".
  for (char& c : ext) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (ext == "png") return EImageFormat::kPng;
  if (ext == "tif" || ext == "tiff") return EImageFormat::kTiff;
  if (ext == "jpg" || ext == "jpeg") return EImageFormat::kJpeg;
  if (ext == "bmp") return EImageFormat::kBmp;
  if (ext == "pgm" || ext == "ppm" || ext == "pnm") return EImageFormat::kPnm;
  if (ext == "pam") return EImageFormat::kPam;
  return EImageFormat::kUnknown;
}

bool FormatKeeps16Bits(EImageFormat format) {
  return format == EImageFormat::kPng || format == EImageFormat::kTiff || format == EImageFormat::kPnm ||
         format == EImageFormat::kPam;
}

bool FormatKeepsAlpha(EImageFormat format) {
  return format == EImageFormat::kPng || format == EImageFormat::kTiff || format == EImageFormat::kPnm ||
         format == EImageFormat::kPam;
}

}  // namespace gm::filterhost
