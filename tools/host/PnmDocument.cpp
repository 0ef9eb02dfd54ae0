/*
 * Moves samples between the interleaved bytes of a pixmap and the separate planes of a host
 * document, one plane at a time through a lookup table. ReadPnmDocument parses the header, lets
 * the caller choose a document from the layout, and then fills the planes directly or goes through
 * a raster. EncodePnmDocument is the way back, for the documents EncodesPnmDocument accepts. Both
 * directions place the colours in order with alpha last in each pixel.
 */
#include "tools/host/PnmDocument.h"

#include <algorithm>

#include "tools/host/Pnm.h"

namespace gm::filterhost {

namespace {

// The file samples `stride` bytes apart from `from` on into a plane, through the table:
// bytes, or big-endian words.
void PlaneFromBytes(const uint8_t* from, size_t stride, size_t bytesPerSample, const std::vector<uint16_t>& table,
                    uint16_t* plane, size_t pixels) {
  // The index is not checked, so the table needs an entry for each value a sample of this width
  // can hold: 256 for bytes, 65536 for words.
  const uint16_t* t = table.data();
  if (bytesPerSample == 1) {
    for (size_t p = 0; p < pixels; ++p) plane[p] = t[from[p * stride]];
  } else {
    for (size_t p = 0; p < pixels; ++p) plane[p] = t[ReadPnmWord(from + p * stride)];
  }
}

// A plane into the file samples `stride` bytes apart, through the table; values above the
// host's range take the table's last entry, as DocumentToRaster gives them.
void PlaneToBytes(const uint16_t* plane, const std::vector<uint16_t>& table, uint8_t* to, size_t stride,
                  size_t bytesPerSample, size_t pixels) {
  const uint16_t* t = table.data();
  // The table must not be empty, or this would wrap. With 256 entries, a plane value of 300 takes
  // entry 255.
  const size_t last = table.size() - 1;
  if (bytesPerSample == 1) {
    for (size_t p = 0; p < pixels; ++p) to[p * stride] = uint8_t(t[plane[p] < last ? plane[p] : last]);
  } else {
    for (size_t p = 0; p < pixels; ++p) WritePnmWord(t[plane[p] < last ? plane[p] : last], to + p * stride);
  }
}

}  // namespace

bool ReadPnmDocument(const uint8_t* data, size_t size, const CDocumentChooser& choose, CHostImage& out,
                     CRaster& layout, EReadFailure& failure, std::string& error) {
  // `failure` is set ahead of each stage, so an early return already carries the right one; kNone
  // is set just before success.
  failure = EReadFailure::kFile;
  CPnmHeader header;
  if (!ParsePnmHeader(data, size, header, error)) return false;
  // Filled before `choose` runs, so the caller has the file's layout even when making the document
  // fails.
  layout = header.layout;
  failure = EReadFailure::kDocument;
  const CDocumentRequest request = choose(layout);
  // The tables below expect full-range samples. A file with maxval 100 needs ParsePnm's rescaling,
  // and differing channels need BuildDocument's conversion, so both take the longer path.
  if (!header.FullRange() || !SameChannels(request.model, layout)) {
    CRaster raster;
    if (!ParsePnm(data, size, raster, error)) return false;
    if (!BuildDocument(raster, request, out, error)) return false;
    failure = EReadFailure::kNone;
    return true;
  }
  // Has to come first: the table depends on out.depth, and the loops write into the planes without
  // resizing them.
  if (!StartDocument(layout, request, out, error)) return false;
  const std::vector<uint16_t> table = FileToHostTable(layout.bits, out.depth);
  const size_t bytesPerSample = header.BytesPerSample();
  // Bytes from one pixel to the next. For 16-bit RGB_ALPHA it is 8: the colours start at bytes 0,
  // 2 and 4, and alpha at stride - 2 = 6.
  const size_t stride = size_t(layout.channels) * bytesPerSample;
  const uint8_t* samples = data + header.start;
  for (size_t c = 0; c < out.channels.size(); ++c)
    PlaneFromBytes(samples + c * bytesPerSample, stride, bytesPerSample, table, out.channels[c].data(),
                   out.PixelCount());
  if (layout.HasAlpha())
    PlaneFromBytes(samples + stride - bytesPerSample, stride, bytesPerSample, table, out.alpha.data(),
                   out.PixelCount());
  failure = EReadFailure::kNone;
  return true;
}

bool EncodesPnmDocument(const CHostImage& image, bool inks) {
  return image.model == EColorModel::kGray || (image.model == EColorModel::kRGB && !inks);
}

std::vector<uint8_t> EncodePnmDocument(const CHostImage& image, int32_t bits, bool pam) {
  CRaster layout;
  layout.width = image.width;
  layout.height = image.height;
  layout.bits = bits;
  const int32_t colors = int32_t(image.channels.size());
  // Alpha counts as a channel, so a document with it comes to 2 or 4 and PnmHeaderText writes P7
  // even when `pam` is false.
  layout.channels = colors + (image.alpha.empty() ? 0 : 1);
  const std::string header = PnmHeaderText(layout, pam);
  const size_t bytesPerSample = bits == 16 ? 2 : 1;
  // Sized once for header and samples, because the planes are written in strides and not appended.
  // For 8-bit grey with alpha, grey fills the even sample bytes and alpha the odd ones.
  std::vector<uint8_t> out(header.size() + layout.SampleCount() * bytesPerSample);
  std::copy(header.begin(), header.end(), out.begin());
  uint8_t* samples = out.data() + header.size();
  const std::vector<uint16_t> table = HostToFileTable(image.depth, bits);
  const size_t stride = size_t(layout.channels) * bytesPerSample;
  for (int32_t c = 0; c < colors; ++c)
    PlaneToBytes(image.channels[size_t(c)].data(), table, samples + size_t(c) * bytesPerSample, stride,
                 bytesPerSample, image.PixelCount());
  if (!image.alpha.empty())
    PlaneToBytes(image.alpha.data(), table, samples + size_t(colors) * bytesPerSample, stride, bytesPerSample,
                 image.PixelCount());
  return out;
}

}  // namespace gm::filterhost
