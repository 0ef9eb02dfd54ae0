// Reading: the frame's own pixel format when it is one of the plain grey, RGB or RGBA
// layouts at 8 or 16 bits (the converter cannot be trusted to produce 16-bit RGB),
// else a conversion to 8-bit BGRA, or 16-bit RGBA for a deeper source. Writing: the
// layout that matches the raster, refused rather than silently changed.
#include "tools/host/win32/WicCodec.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "tools/host/ColorConvert.h"
#include "tools/host/Pnm.h"
#include "tools/host/win32/ComPtr.h"
#include "tools/host/win32/Win32Files.h"
#include "tools/host/win32/WicPngQuirk.h"

#include <wincodec.h>

namespace gm::filterhost {

namespace {

// A WIC layout: its channels in memory order, as indices into grey/RGB/RGBA.
struct CLayout {
  const GUID* format;
  int32_t channels;  // of the raster it becomes
  int32_t bits;
  // Differs from channels only where memory holds padding: 32bppBGR stores 4 samples but becomes 3
  // raster channels, and the fourth is skipped.
  int32_t stored;    // samples per pixel in memory
  // Example: {2, 1, 0} for BGR means that red, raster channel 0, lies at the third sample of the
  // pixel.
  int32_t order[4];  // memory position of raster channel c
};

// Serves both directions. Reading converts a format that is not listed here, while writing and the
// conversions dereference FindLayout's result unchecked, so the formats they name must stay in
// this table.
const CLayout kLayouts[] = {
    {&GUID_WICPixelFormat8bppGray, 1, 8, 1, {0}},
    {&GUID_WICPixelFormat16bppGray, 1, 16, 1, {0}},
    {&GUID_WICPixelFormat24bppBGR, 3, 8, 3, {2, 1, 0}},
    {&GUID_WICPixelFormat24bppRGB, 3, 8, 3, {0, 1, 2}},
    {&GUID_WICPixelFormat32bppBGR, 3, 8, 4, {2, 1, 0}},
    {&GUID_WICPixelFormat32bppBGRA, 4, 8, 4, {2, 1, 0, 3}},
    {&GUID_WICPixelFormat32bppRGBA, 4, 8, 4, {0, 1, 2, 3}},
    {&GUID_WICPixelFormat48bppRGB, 3, 16, 3, {0, 1, 2}},
    {&GUID_WICPixelFormat48bppBGR, 3, 16, 3, {2, 1, 0}},
    {&GUID_WICPixelFormat64bppRGBA, 4, 16, 4, {0, 1, 2, 3}},
    {&GUID_WICPixelFormat64bppBGRA, 4, 16, 4, {2, 1, 0, 3}},
};

const CLayout* FindLayout(const GUID& format) {
  for (const CLayout& layout : kLayouts)
    if (IsEqualGUID(*layout.format, format)) return &layout;
  return nullptr;
}

std::string HrText(HRESULT hr) {
  char text[32];
  snprintf(text, sizeof(text), "0x%08lX", static_cast<unsigned long>(hr));
  return text;
}

bool Factory(TComPtr<IWICImagingFactory>& factory, std::string& error) {
  // Nothing here initialises COM, so the calling thread has to have done it before an image is
  // read or written.
  const HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IWICImagingFactory, factory.OutVoid());
  if (FAILED(hr)) error = "the imaging codecs are not available (" + HrText(hr) + ")";
  return SUCCEEDED(hr);
}

// A decoder that cannot name its container counts as not PNG, and its samples are then taken
// without a byte swap.
bool IsPng(IWICBitmapDecoder* decoder) {
  GUID container{};
  return SUCCEEDED(decoder->GetContainerFormat(&container)) && IsEqualGUID(container, GUID_ContainerFormatPng);
}

// Bits per channel of a pixel format, from WIC's own description; 8 when unknown.
UINT ChannelBits(IWICImagingFactory* factory, const GUID& format) {
  TComPtr<IWICComponentInfo> info;
  TComPtr<IWICPixelFormatInfo> pixel;
  UINT bits = 0, channels = 0;
  if (FAILED(factory->CreateComponentInfo(format, info.Out())) ||
      FAILED(info->QueryInterface(IID_IWICPixelFormatInfo, pixel.OutVoid())) ||
      FAILED(pixel->GetBitsPerPixel(&bits)) || FAILED(pixel->GetChannelCount(&channels)) || channels == 0) {
    return 8;
  }
  // Example: a 64-bit CMYK pixel gives 64 / 4 = 16 and takes the deep conversion in ReadWic; a
  // 32-bit one gives 8 and takes the 8-bit one.
  return bits / channels;
}

// Copies the source strip by strip into 16-bit raster samples, reordering channels by the layout.
// An 8-bit value keeps its range of 0 to 255 and is not scaled up. After a codec failure the
// output may hold only the upper rows, so it is usable only when the result is true.
bool CopyToRaster(IWICBitmapSource* source, const CLayout& layout, bool swapWords, CRaster& out,
                  std::string& error) {
  UINT width = 0, height = 0;
  // The size is checked before anything is allocated from it, and a zero width would also make the
  // stride a zero divisor below.
  if (FAILED(source->GetSize(&width, &height)) || width == 0 || height == 0 ||
      width > UINT(kMaxImageSide) || height > UINT(kMaxImageSide)) {
    error = "the image size is 0 or larger than " + std::to_string(kMaxImageSide) + " a side";
    return false;
  }
  out = CRaster{};
  out.width = int32_t(width);
  out.height = int32_t(height);
  out.channels = layout.channels;
  out.bits = layout.bits;
  out.samples.resize(out.SampleCount());
  const UINT sampleBytes = UINT(layout.bits / 8);
  const UINT stride = width * UINT(layout.stored) * sampleBytes;
  // Strips keep the staging buffer small for large images.
  const UINT strip = std::max<UINT>(1, (8u << 20) / stride);
  std::vector<uint8_t> buffer(size_t(stride) * strip);
  for (UINT top = 0; top < height; top += strip) {
    // The last strip is usually shorter; asking for rows below the image would make CopyPixels
    // fail.
    const UINT rows = std::min(strip, height - top);
    const WICRect rect{0, INT(top), INT(width), INT(rows)};
    const HRESULT hr = source->CopyPixels(&rect, stride, stride * rows, buffer.data());
    if (FAILED(hr)) {
      error = "the codec cannot decode the pixels (" + HrText(hr) + ")";
      return false;
    }
    for (UINT y = 0; y < rows; ++y) {
      const uint8_t* row = buffer.data() + size_t(y) * stride;
      uint16_t* dst = out.samples.data() + (size_t(top + y) * width) * size_t(out.channels);
      for (UINT x = 0; x < width; ++x) {
        for (int32_t c = 0; c < out.channels; ++c) {
          // Example: for 24bppBGR, pixel 2 and channel 0 give (2 * 3 + 2) * 1 = 8, the last of
          // that pixel's bytes 6 to 8.
          const size_t at = (size_t(x) * size_t(layout.stored) + size_t(layout.order[c])) * sampleBytes;
          uint16_t v = row[at];
          if (sampleBytes == 2) {
            // The staging buffer is bytes, so the word is copied rather than read through a cast
            // pointer; it arrives in the machine's byte order.
            std::memcpy(&v, row + at, 2);
            // Example: 0x3412 becomes 0x1234.
            if (swapWords) v = uint16_t((v >> 8) | (v << 8));
          }
          dst[size_t(x) * size_t(out.channels) + size_t(c)] = v;
        }
      }
    }
  }
  return true;
}

bool ReadWic(const std::wstring& path, CRaster& out, std::string& error) {
  TComPtr<IWICImagingFactory> factory;
  if (!Factory(factory, error)) return false;
  TComPtr<IWICBitmapDecoder> decoder;
  TComPtr<IWICBitmapFrameDecode> frame;
  HRESULT hr = factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                  WICDecodeMetadataCacheOnDemand, decoder.Out());
  if (FAILED(hr)) {
    error = "no codec can read this file (" + HrText(hr) + ")";
    return false;
  }
  // Only the first frame is read; further pages of a TIFF are ignored.
  if (FAILED(hr = decoder->GetFrame(0, frame.Out()))) {
    error = "the file holds no image (" + HrText(hr) + ")";
    return false;
  }
  WICPixelFormatGUID format{};
  frame->GetPixelFormat(&format);
  if (const CLayout* layout = FindLayout(format)) {
    bool swap = false;
    if (layout->bits == 16 && IsPng(decoder.Get())) {
      // The word order is looked up per pixel format and only for 16-bit PNG. Without a probed
      // answer the read is refused, since a wrong guess would exchange the high and low byte of
      // every sample and still look like success.
      const CPngWordOrder& order = PngWordOrder(factory.Get(), format);
      if (!order.probed) {
        error = "16-bit PNG cannot be read reliably here: " + order.error;
        return false;
      }
      swap = order.readerSwaps;
    }
    return CopyToRaster(frame.Get(), *layout, swap, out, error);
  }
  // Palettes, 1-bit, CMYK, float: convert, keeping 16 bits for a deeper source.
  TComPtr<IWICBitmapSource> converted;
  // When the 16-bit conversion fails, control falls through to the 8-bit one, so a deep source
  // loses precision rather than failing. Either conversion yields four channels, even for a source
  // without alpha.
  if (ChannelBits(factory.Get(), format) > 8 &&
      SUCCEEDED(WICConvertBitmapSource(GUID_WICPixelFormat64bppRGBA, frame.Get(), converted.Out()))) {
    return CopyToRaster(converted.Get(), *FindLayout(GUID_WICPixelFormat64bppRGBA), false, out, error);
  }
  if (FAILED(hr = WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame.Get(), converted.Out()))) {
    error = "the codec cannot convert this image's pixel format (" + HrText(hr) + ")";
    return false;
  }
  return CopyToRaster(converted.Get(), *FindLayout(GUID_WICPixelFormat32bppBGRA), false, out, error);
}

// The raster as it will be written, what the format cannot keep dropped; null when it
// can be written as it stands (no copy of a large image).
std::unique_ptr<CRaster> Fitted(const CRaster& raster, EImageFormat format, std::string& note) {
  // Up to three steps run in a fixed order: inks to RGB, 16 to 8 bits, alpha removed. The pointer
  // "from" names the latest result, so each step builds on the one before, and the note gains one
  // part per step.
  auto fitted = std::make_unique<CRaster>();
  const CRaster* from = &raster;
  auto add = [&note](const char* what) { note += std::string(note.empty() ? "" : "; ") + what; };
  if (raster.inks && format != EImageFormat::kPam) {
    fitted->width = raster.width;
    fitted->height = raster.height;
    fitted->bits = raster.bits;
    fitted->channels = 3;
    fitted->samples.resize(fitted->SampleCount());
    // Ink rasters hold four samples a pixel and the result three, hence the two different strides.
    for (size_t p = 0, n = size_t(raster.width) * size_t(raster.height); p < n; ++p)
      CmykToRgb(raster.samples.data() + 4 * p, fitted->samples.data() + 3 * p, raster.MaxValue());
    from = fitted.get();
    add("CMYK written as RGB: of the formats read here only PAM keeps inks");
  }
  if (from->bits == 16 && !FormatKeeps16Bits(format)) {
    // Copies only when the original is still the source; after the ink step the samples are
    // already this function's own and are scaled in place.
    if (from != fitted.get()) *fitted = *from;
    // Scales with rounding to nearest: 65535 becomes 255, 257 becomes 1, and 128 gives 65407 /
    // 65535 = 0. The largest product, 65535 * 255, fits in 32 bits.
    for (uint16_t& v : fitted->samples) v = uint16_t((uint32_t(v) * 255u + 32767u) / 65535u);
    fitted->bits = 8;
    from = fitted.get();
    add("written at 8 bits: the format has no 16-bit samples");
  }
  if (from->HasAlpha() && !FormatKeepsAlpha(format)) {
    // Built in a separate raster because "from" may point at the fitted one, which must stay
    // readable until the copy is done. Alpha is the last channel, so copying the channels before
    // it drops it; colours are not blended with a background.
    CRaster opaque;
    opaque.width = from->width;
    opaque.height = from->height;
    opaque.bits = from->bits;
    opaque.channels = from->channels - 1;
    opaque.samples.resize(opaque.SampleCount());
    for (size_t p = 0, n = size_t(from->width) * size_t(from->height); p < n; ++p)
      for (int32_t c = 0; c < opaque.channels; ++c)
        opaque.samples[p * size_t(opaque.channels) + size_t(c)] = from->samples[p * size_t(from->channels) + size_t(c)];
    *fitted = std::move(opaque);
    from = fitted.get();
    add("transparency dropped: the format has no alpha");
  }
  // No step applied, so the null result tells the caller to write the original.
  if (from == &raster) fitted.reset();
  return fitted;
}

// Grey as RGB, for WIC, which has no grey-with-alpha layout and whose TIFF encoder
// (measured: Wine 8) has no 16-bit grey one.
CRaster GreyAsRgb(const CRaster& grey) {
  CRaster rgb;
  rgb.width = grey.width;
  rgb.height = grey.height;
  rgb.bits = grey.bits;
  // One channel becomes three and two become four, so an alpha sample ends up last, where the RGBA
  // layouts expect it.
  rgb.channels = grey.channels + 2;
  rgb.samples.resize(rgb.SampleCount());
  for (size_t p = 0, n = size_t(grey.width) * size_t(grey.height); p < n; ++p) {
    const uint16_t* s = grey.samples.data() + p * size_t(grey.channels);
    uint16_t* d = rgb.samples.data() + p * size_t(rgb.channels);
    d[0] = d[1] = d[2] = s[0];
    if (grey.channels == 2) d[3] = s[1];
  }
  return rgb;
}

// Expects 1, 3 or 4 channels. Two would fall into the default case and be read as four, so
// WriteImageFile turns grey with alpha into RGBA first. The layouts chosen here have no padding
// samples, so the writer fills every byte of a row.
const CLayout& LayoutForWriting(const CRaster& raster) {
  const GUID* format = &GUID_WICPixelFormat24bppBGR;
  switch (raster.channels) {
    case 1: format = raster.bits == 16 ? &GUID_WICPixelFormat16bppGray : &GUID_WICPixelFormat8bppGray; break;
    case 3: format = raster.bits == 16 ? &GUID_WICPixelFormat48bppRGB : &GUID_WICPixelFormat24bppBGR; break;
    default: format = raster.bits == 16 ? &GUID_WICPixelFormat64bppRGBA : &GUID_WICPixelFormat32bppBGRA; break;
  }
  return *FindLayout(*format);
}

const GUID& Container(EImageFormat format) {
  switch (format) {
    case EImageFormat::kTiff: return GUID_ContainerFormatTiff;
    case EImageFormat::kJpeg: return GUID_ContainerFormatJpeg;
    case EImageFormat::kBmp: return GUID_ContainerFormatBmp;
    // PNG is reached by default; an unknown format has been turned away by WriteImageFile, and PNM
    // and PAM never come here.
    default: return GUID_ContainerFormatPng;
  }
}

void SetJpegQuality(IPropertyBag2* options) {
  PROPBAG2 name{};
  name.pstrName = const_cast<LPOLESTR>(L"ImageQuality");
  VARIANT value;
  VariantInit(&value);
  // The encoder takes this option as a float from 0 to 1, so the variant type has to be VT_R4. The
  // result of the write is ignored: a JPEG is still produced if the option is not accepted.
  value.vt = VT_R4;
  value.fltVal = 0.95f;
  options->Write(1, &name, &value);
}

bool WriteWic(const std::wstring& path, const CRaster& raster, EImageFormat format, bool& layoutRefused,
              std::string& error) {
  // Becomes true only when the encoder offers another pixel format than the one asked for. That
  // tells the caller that a different layout may work, unlike an error of the file or codec.
  layoutRefused = false;
  TComPtr<IWICImagingFactory> factory;
  if (!Factory(factory, error)) return false;
  const CLayout& layout = LayoutForWriting(raster);
  bool swap = false;
  if (layout.bits == 16 && format == EImageFormat::kPng) {
    const CPngWordOrder& order = PngWordOrder(factory.Get(), *layout.format);
    if (!order.probed) {
      error = "16-bit PNG cannot be written reliably here: " + order.error;
      return false;
    }
    swap = order.writerSwaps;
  }
  TComPtr<IWICStream> stream;
  TComPtr<IWICBitmapEncoder> encoder;
  TComPtr<IWICBitmapFrameEncode> frame;
  TComPtr<IPropertyBag2> options;
  HRESULT hr;
  // WIC needs this order: the stream is opened before the encoder is initialised on it, and the
  // encoder before it makes a frame. The chain stops at the first failure, whose code goes into
  // the message.
  if (FAILED(hr = factory->CreateStream(stream.Out())) ||
      FAILED(hr = stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) ||
      FAILED(hr = factory->CreateEncoder(Container(format), nullptr, encoder.Out())) ||
      FAILED(hr = encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) ||
      FAILED(hr = encoder->CreateNewFrame(frame.Out(), options.Out()))) {
    error = "the codec cannot create the file (" + HrText(hr) + ")";
    return false;
  }
  // Options count only if set before the frame's Initialize takes them.
  if (format == EImageFormat::kJpeg && options) SetJpegQuality(options.Get());
  // SetPixelFormat overwrites its argument with the nearest format the encoder supports and still
  // reports success, so it gets a copy that is compared afterwards. Without the comparison, the
  // pixels would be written in a layout the frame does not use.
  WICPixelFormatGUID asked = *layout.format;
  if (FAILED(hr = frame->Initialize(options.Get())) ||
      FAILED(hr = frame->SetSize(UINT(raster.width), UINT(raster.height))) ||
      FAILED(hr = frame->SetPixelFormat(&asked))) {
    error = "the codec refuses the image (" + HrText(hr) + ")";
    return false;
  }
  if (!IsEqualGUID(asked, *layout.format)) {
    layoutRefused = true;
    error = "the codec cannot write " + std::to_string(raster.channels) + " channels of " +
            std::to_string(raster.bits) + " bits in this format";
    return false;
  }
  const UINT sampleBytes = UINT(layout.bits / 8);
  const UINT stride = UINT(raster.width) * UINT(layout.stored) * sampleBytes;
  const UINT strip = std::max<UINT>(1, (8u << 20) / stride);
  std::vector<uint8_t> buffer(size_t(stride) * strip);
  // WritePixels appends below the rows already written, so strips must go in order from the top
  // and add up to the height given to SetSize.
  for (int32_t top = 0; top < raster.height; top += int32_t(strip)) {
    const UINT rows = std::min<UINT>(strip, UINT(raster.height - top));
    for (UINT y = 0; y < rows; ++y) {
      uint8_t* row = buffer.data() + size_t(y) * stride;
      const uint16_t* src = raster.samples.data() + size_t(top + int32_t(y)) * size_t(raster.width) * size_t(raster.channels);
      for (int32_t x = 0; x < raster.width; ++x) {
        for (int32_t c = 0; c < raster.channels; ++c) {
          const size_t at = (size_t(x) * size_t(layout.stored) + size_t(layout.order[c])) * sampleBytes;
          uint16_t v = src[size_t(x) * size_t(raster.channels) + size_t(c)];
          if (sampleBytes == 2) {
            // Swaps the local copy only; the caller's raster stays as it was for a second attempt.
            if (swap) v = uint16_t((v >> 8) | (v << 8));
            std::memcpy(row + at, &v, 2);
          } else {
            row[at] = uint8_t(v);
          }
        }
      }
    }
    if (FAILED(hr = frame->WritePixels(rows, stride, stride * rows, buffer.data()))) {
      error = "the codec cannot write the pixels (" + HrText(hr) + ")";
      return false;
    }
  }
  // The frame has to be committed before its encoder; the file is complete only after both.
  if (FAILED(hr = frame->Commit()) || FAILED(hr = encoder->Commit())) {
    error = "the codec cannot finish the file (" + HrText(hr) + ")";
    return false;
  }
  return true;
}

}  // namespace

// PNM and PAM are chosen by the path and parsed here. Every other path goes to the codecs, even
// one whose format is unknown, whereas writing refuses an unknown format.
bool ReadImageFile(const std::wstring& path, CRaster& out, std::string& error) {
  const EImageFormat format = ImageFormatForPath(WideToUtf8(path));
  if (format == EImageFormat::kPnm || format == EImageFormat::kPam) {
    std::vector<uint8_t> bytes;
    return ReadFileBytes(path, bytes, error) && ParsePnm(bytes.data(), bytes.size(), out, error);
  }
  return ReadWic(path, out, error);
}

// On success the note lists what was changed to suit the format, parts separated by "; ", and is
// empty when the raster was written as it stands.
bool WriteImageFile(const std::wstring& path, const CRaster& raster, std::string& note, std::string& error) {
  note.clear();
  const EImageFormat format = ImageFormatForPath(WideToUtf8(path));
  if (format == EImageFormat::kUnknown) {
    error = "unknown image format (png, tif, jpg, bmp, pgm, ppm, pnm, pam)";
    return false;
  }
  // Owns the adapted raster, if there is one, and so has to outlive the reference taken from it
  // below.
  const std::unique_ptr<CRaster> changed = Fitted(raster, format, note);
  const CRaster& fitted = changed ? *changed : raster;
  if (format == EImageFormat::kPnm || format == EImageFormat::kPam) {
    const std::vector<uint8_t> bytes = EncodePnm(fitted, format == EImageFormat::kPam);
    return WriteFileBytes(path, bytes.data(), bytes.size(), error);
  }
  // The codec writes into a file beside the target, so a failure leaves what was there;
  // running out of memory half-way leaves no temporary behind either.
  const std::wstring temporary = TemporaryFor(path);
  // Also covers the plain failure return below. It refers to the path string rather than copying
  // it, so it is declared after that string and destroyed before it.
  struct CRemoveOnThrow {
    const std::wstring& file;
    bool armed = true;
    ~CRemoveOnThrow() {
      if (armed) DeleteFileW(file.c_str());
    }
  } removal{temporary};
  bool refused = false;
  // Grey with alpha skips this attempt, as no layout fits it, and goes straight to the RGB form
  // below.
  bool written = fitted.channels != 2 && WriteWic(temporary, fitted, format, refused, error);
  // Example: 16-bit grey refused by the TIFF encoder is tried again as 48bppRGB. Other failures
  // are not retried, because a changed layout would not cure them.
  if (!written && (fitted.channels == 2 || (refused && fitted.channels == 1))) {
    // Clears away what the refused attempt left, as its stream had already been opened on this
    // file.
    DeleteFileW(temporary.c_str());
    written = WriteWic(temporary, GreyAsRgb(fitted), format, refused, error);
    if (written) note += std::string(note.empty() ? "" : "; ") + "grey written as RGB: the codec has no such grey layout";
  }
  if (!written) {
    return false;
  }
  // Disarmed only once the temporary is completely written, so that the guard does not delete it
  // after this point.
  removal.armed = false;
  return ReplaceWithTemporary(temporary, path, error);
}

}  // namespace gm::filterhost
