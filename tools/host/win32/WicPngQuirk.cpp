/*
 * Finds out by experiment whether the WIC PNG codec swaps the bytes of 16-bit samples, once per
 * pixel format in the life of the process. A one-pixel PNG held in memory is decoded and compared
 * with its known samples, which settles the reader. The same samples are then encoded, decoded and
 * compared again, and the reader's answer is used to work out the writer's. The reading step has
 * to come first, since a round trip alone cannot tell which side swapped. Results are kept in
 * function statics and handed out by reference.
 */
#include "tools/host/win32/WicPngQuirk.h"

#include <cstdint>
#include <cstring>

#include "tools/host/win32/ComPtr.h"

namespace gm::filterhost {

namespace {

// 1 x 1 PNGs of 16-bit samples, written with zlib by another program: grey 0x1234; RGB
// 0x1234 0x5678 0x9ABC; RGBA the same with alpha 0xDEF0.
constexpr uint8_t kGray16Png[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x10, 0x00, 0x00, 0x00, 0x00, 0x6A, 0xEE, 0x47, 0x16, 0x00,
    0x00, 0x00, 0x0B, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0x10, 0x32, 0x01, 0x00, 0x00, 0x5B, 0x00,
    0x47, 0x05, 0x5F, 0x6C, 0x82, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
constexpr uint8_t kRgb48Png[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x10, 0x02, 0x00, 0x00, 0x00, 0xC0, 0xE7, 0x8F, 0x9D, 0x00,
    0x00, 0x00, 0x0F, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0x10, 0x32, 0x09, 0xAB, 0x98, 0xB5, 0x07,
    0x00, 0x06, 0x27, 0x02, 0x6B, 0xB7, 0xA5, 0x69, 0x3D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44,
    0xAE, 0x42, 0x60, 0x82};
constexpr uint8_t kRgba64Png[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x10, 0x06, 0x00, 0x00, 0x00, 0x4F, 0x85, 0x18, 0xCA, 0x00,
    0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0x10, 0x32, 0x09, 0xAB, 0x98, 0xB5, 0xE7,
    0xDE, 0x07, 0x00, 0x0D, 0xA9, 0x04, 0x39, 0x2E, 0xEF, 0x56, 0xA4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
    0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
// The two bytes of each sample differ, so a right value and a swapped one cannot be confused. One,
// three or four leading entries are used, according to the channel count.
constexpr uint16_t kSamples[] = {0x1234, 0x5678, 0x9ABC, 0xDEF0};

struct CProbe {
  const uint8_t* png;
  UINT size;
  // Samples of 16 bits per pixel; twice this is the size of the pixel in bytes.
  UINT channels;
};

bool ProbeFor(const GUID& format, CProbe& probe) {
  if (IsEqualGUID(format, GUID_WICPixelFormat16bppGray)) probe = {kGray16Png, sizeof(kGray16Png), 1};
  else if (IsEqualGUID(format, GUID_WICPixelFormat48bppRGB)) probe = {kRgb48Png, sizeof(kRgb48Png), 3};
  else if (IsEqualGUID(format, GUID_WICPixelFormat64bppRGBA)) probe = {kRgba64Png, sizeof(kRgba64Png), 4};
  else return false;
  return true;
}

// The one pixel of a decoded PNG, in `format`.
bool DecodePixel(IWICImagingFactory* factory, IStream* stream, const GUID& format, UINT channels,
                 uint16_t* pixel) {
  TComPtr<IWICBitmapDecoder> decoder;
  TComPtr<IWICBitmapFrameDecode> frame;
  WICPixelFormatGUID actual;
  // The frame must come out in exactly the format asked for, because a pixel in another layout
  // could not be compared word by word with the known samples.
  if (FAILED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, decoder.Out())) ||
      FAILED(decoder->GetFrame(0, frame.Out())) || FAILED(frame->GetPixelFormat(&actual)) ||
      !IsEqualGUID(actual, format)) {
    return false;
  }
  // With a single pixel the stride and the buffer size are equal: 2 bytes for grey, 6 for RGB, 8
  // for RGBA. The caller's buffer must hold `channels` words.
  return SUCCEEDED(frame->CopyPixels(nullptr, channels * 2, channels * 2, reinterpret_cast<BYTE*>(pixel)));
}

uint16_t Swapped(uint16_t v) { return uint16_t((v >> 8) | (v << 8)); }

// 1 when the pixel holds the known samples, -1 when they are byte-swapped, 0 otherwise.
int Compare(const uint16_t* pixel, UINT channels) {
  // A flag survives only if every channel agrees with it. Grey read as 0x3412 instead of 0x1234
  // leaves just `swapped` and gives -1; one right channel beside one swapped channel clears both
  // and gives 0.
  bool same = true, swapped = true;
  for (UINT c = 0; c < channels; ++c) {
    same = same && pixel[c] == kSamples[c];
    swapped = swapped && pixel[c] == Swapped(kSamples[c]);
  }
  return same ? 1 : swapped ? -1 : 0;
}

bool EncodePixel(IWICImagingFactory* factory, const GUID& format, UINT channels, IStream* stream) {
  TComPtr<IWICBitmapEncoder> encoder;
  TComPtr<IWICBitmapFrameEncode> frame;
  TComPtr<IPropertyBag2> options;
  // SetPixelFormat overwrites this with the format the encoder will really use, so it is compared
  // with `format` afterwards; otherwise a substitute format would go unnoticed.
  WICPixelFormatGUID asked = format;
  uint16_t pixel[4];
  std::memcpy(pixel, kSamples, sizeof(pixel));
  // The order is the one WIC demands: the frame is set up before its pixels are written, and
  // committed before the encoder. The first failure ends the chain.
  return SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Out())) &&
         SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
         SUCCEEDED(encoder->CreateNewFrame(frame.Out(), options.Out())) &&
         SUCCEEDED(frame->Initialize(options.Get())) && SUCCEEDED(frame->SetSize(1, 1)) &&
         SUCCEEDED(frame->SetPixelFormat(&asked)) && IsEqualGUID(asked, format) &&
         SUCCEEDED(frame->WritePixels(1, channels * 2, channels * 2, reinterpret_cast<BYTE*>(pixel))) &&
         SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}

CPngWordOrder Probe(IWICImagingFactory* factory, const GUID& format) {
  CPngWordOrder order;
  CProbe probe{};
  // A format without a sample PNG counts as decided, with both swap flags left false.
  if (!ProbeFor(format, probe)) {
    order.probed = true;
    return order;
  }
  uint16_t pixel[4] = {};
  TComPtr<IWICStream> known;
  if (FAILED(factory->CreateStream(known.Out())) ||
      FAILED(known->InitializeFromMemory(const_cast<BYTE*>(probe.png), probe.size)) ||
      !DecodePixel(factory, known.Get(), format, probe.channels, pixel)) {
    order.error = "the PNG decoder cannot read a known 16-bit PNG";
    return order;
  }
  const int read = Compare(pixel, probe.channels);
  if (read == 0) {
    order.error = "the PNG decoder reads a known 16-bit PNG as neither its samples nor their bytes swapped";
    return order;
  }
  // Set before the writer is tried, so it can be true even where a later failure leaves `probed`
  // false.
  order.readerSwaps = read < 0;
  TComPtr<IStream> written;
  LARGE_INTEGER start{};
  // Encoding leaves the stream position behind the written bytes, so the stream is rewound before
  // it is decoded. TRUE lets the stream free its memory on its last release.
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, written.Out())) ||
      !EncodePixel(factory, format, probe.channels, written.Get()) ||
      FAILED(written->Seek(start, STREAM_SEEK_SET, nullptr)) ||
      !DecodePixel(factory, written.Get(), format, probe.channels, pixel)) {
    order.error = "the PNG encoder cannot write a 16-bit PNG";
    return order;
  }
  // If the reader swaps and the round trip comes back right (1), the writer must swap too: true !=
  // false. If it comes back swapped (-1), only the reader does: true != true is false.
  const int roundTrip = Compare(pixel, probe.channels);
  if (roundTrip == 0) {
    order.error = "a 16-bit PNG written and read again holds neither its samples nor their bytes swapped";
    return order;
  }
  // The round trip swaps when exactly one of the two sides swaps.
  order.writerSwaps = order.readerSwaps != (roundTrip < 0);
  order.probed = true;
  return order;
}

}  // namespace

const CPngWordOrder& PngWordOrder(IWICImagingFactory* factory, const GUID& format) {
  static const GUID* const kFormats[] = {&GUID_WICPixelFormat16bppGray, &GUID_WICPixelFormat48bppRGB,
                                         &GUID_WICPixelFormat64bppRGBA};
  static CPngWordOrder orders[3];
  static bool known[3] = {false, false, false};
  for (int i = 0; i < 3; ++i) {
    if (!IsEqualGUID(*kFormats[i], format)) continue;
    // A failed probe is remembered as well, so its error is returned again without a new attempt.
    if (!known[i]) {
      orders[i] = Probe(factory, format);
      known[i] = true;
    }
    return orders[i];
  }
  static const CPngWordOrder kUnswapped{true, false, false, {}};
  return kUnswapped;
}

}  // namespace gm::filterhost
