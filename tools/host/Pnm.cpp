/*
 * Turns PGM, PPM and PAM bytes into a raster of 16-bit samples and back. On reading,
 * ParsePnmHeader walks the text header with a forward cursor, checks sizes, maxval and the amount
 * of pixel data, and fixes where the samples start; ParsePnm calls it first and then unpacks from
 * that offset. On writing, PnmHeaderText picks the format from the channels and EncodePnm appends
 * the samples behind it. The error text is set on each failing read path.
 */
#include "tools/host/Pnm.h"

#include <cctype>
#include <cstring>

namespace gm::filterhost {

namespace {

// A forward cursor over bytes it does not own, so the data has to outlive it. mAt never passes
// mSize, which the size check in ParsePnmHeader relies on.
class CHeaderReader {
 public:
  CHeaderReader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}

  // The next whitespace-separated word, skipping # comments.
  bool Word(std::string& out) {
    out.clear();
    while (mAt < mSize) {
      const char c = char(mData[mAt]);
      if (c == '#') {
        while (mAt < mSize && mData[mAt] != '\n') ++mAt;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        ++mAt;
      } else {
        break;
      }
    }
    // Words are cut at 64 characters, which bounds memory and error texts on input that is no real
    // header: 70 letters in a row come back as 64 and then 6. A # inside a word stays part of it,
    // as comments are skipped just before one.
    while (mAt < mSize && !std::isspace(static_cast<unsigned char>(mData[mAt])) && out.size() < 64)
      out.push_back(char(mData[mAt++]));
    return !out.empty();
  }

  // Digits alone are accepted, so a sign fails. v may hold a partial value after a failure: "12a"
  // leaves 12.
  bool Number(int64_t& v) {
    std::string w;
    if (!Word(w)) return false;
    v = 0;
    for (char c : w) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      v = v * 10 + (c - '0');
      // Checked after each digit, so v stays far below the int64_t limit however long the word is.
      if (v > 1000000000) return false;
    }
    return true;
  }

  // The one whitespace byte that ends a P5/P6 header.
  bool EndOfHeader() {
    if (mAt >= mSize || !std::isspace(static_cast<unsigned char>(mData[mAt]))) return false;
    // Takes exactly one byte: the next one is already a sample, and a sample of 10 or 32 would
    // pass for whitespace too.
    ++mAt;
    return true;
  }

  // The rest of a PAM header line after its keyword.
  std::string Line() {
    std::string out;
    while (mAt < mSize && mData[mAt] != '\n') out.push_back(char(mData[mAt++]));
    // Steps over the newline without returning it; a last line may end with the data instead.
    if (mAt < mSize) ++mAt;
    return out;
  }

  size_t At() const { return mAt; }

 private:
  const uint8_t* mData;
  size_t mSize;
  size_t mAt = 0;
};

bool ReadPam(CHeaderReader& r, int64_t& width, int64_t& height, int64_t& depth, int64_t& maxval,
             std::string& tuple, std::string& error) {
  // Fields the header leaves out stay -1, which the checks in ParsePnmHeader refuse. The keywords
  // may come in any order, and a repeated one overwrites the earlier value.
  width = height = depth = maxval = -1;
  std::string word;
  while (r.Word(word)) {
    if (word == "ENDHDR") {
      // Consumes the rest of the ENDHDR line with its newline, so that At() stands on the first
      // sample.
      r.Line();
      return true;
    }
    // When Number fails, control falls through to the error below, which then names the keyword:
    // "WIDTH x" is reported as unexpected "WIDTH".
    if (word == "WIDTH" && r.Number(width)) continue;
    if (word == "HEIGHT" && r.Number(height)) continue;
    if (word == "DEPTH" && r.Number(depth)) continue;
    if (word == "MAXVAL" && r.Number(maxval)) continue;
    if (word == "TUPLTYPE") {
      // Line() begins at the blank after the keyword and keeps a carriage return before the
      // newline, hence the trimming at both ends.
      tuple = r.Line();
      while (!tuple.empty() && std::isspace(static_cast<unsigned char>(tuple.front()))) tuple.erase(0, 1);
      while (!tuple.empty() && std::isspace(static_cast<unsigned char>(tuple.back()))) tuple.pop_back();
      continue;
    }
    error = "unexpected \"" + word + "\" in the PAM header";
    return false;
  }
  error = "the PAM header has no ENDHDR";
  return false;
}

// Full-range samples as they stand: bytes, or big-endian words.
void CopySamples(const uint8_t* p, size_t bytesPerSample, std::vector<uint16_t>& out) {
  // The size of `out` sets how much is read, so the caller sizes it first and has checked that p
  // holds that many samples.
  if (bytesPerSample == 1) {
    for (size_t i = 0; i < out.size(); ++i) out[i] = p[i];
  } else {
    for (size_t i = 0; i < out.size(); ++i) out[i] = ReadPnmWord(p + 2 * i);
  }
}

}  // namespace

bool ParsePnmHeader(const uint8_t* data, size_t size, CPnmHeader& out, std::string& error) {
  if (size < 2 || data[0] != 'P' || (data[1] != '5' && data[1] != '6' && data[1] != '7')) {
    error = "not a binary PGM, PPM or PAM file";
    return false;
  }
  CHeaderReader r(data + 2, size - 2);
  int64_t width = 0, height = 0, channels = 0, maxval = 0;
  bool inks = false;
  if (data[1] == '7') {
    std::string tuple;
    if (!ReadPam(r, width, height, channels, maxval, tuple, error)) return false;
    inks = tuple == "CMYK";
    // A file without TUPLTYPE is taken by its depth alone, from 1 to 4; inks then stays false, so
    // CMYK has to be named.
    const bool known = (tuple == "GRAYSCALE" && channels == 1) ||
                       (tuple == "GRAYSCALE_ALPHA" && channels == 2) ||
                       (tuple == "RGB" && channels == 3) || (tuple == "RGB_ALPHA" && channels == 4) ||
                       (tuple == "CMYK" && channels == 4) ||
                       (tuple.empty() && channels >= 1 && channels <= 4);
    if (!known) {
      error = "the PAM tuple type \"" + tuple + "\" with depth " + std::to_string(channels) +
              " is not grey or RGB, with or without alpha, or CMYK";
      return false;
    }
  } else {
    channels = data[1] == '5' ? 1 : 3;
    // The order of the calls is the order in the file, with the single closing whitespace last.
    if (!r.Number(width) || !r.Number(height) || !r.Number(maxval) || !r.EndOfHeader()) {
      error = "the header is incomplete";
      return false;
    }
  }
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
    error = "the image size " + std::to_string(width) + " x " + std::to_string(height) +
            " is outside 1 to " + std::to_string(kMaxImageSide);
    return false;
  }
  if (maxval < 1 || maxval > 65535) {
    error = "the maxval " + std::to_string(maxval) + " is outside 1 to 65535";
    return false;
  }
  out = CPnmHeader{};
  out.layout.width = int32_t(width);
  out.layout.height = int32_t(height);
  out.layout.channels = int32_t(channels);
  // The same limit as in BytesPerSample: maxval 255 gives 8 bits and one byte, 256 gives 16 bits
  // and two.
  out.layout.bits = maxval > 255 ? 16 : 8;
  out.layout.inks = inks;
  out.maxval = uint32_t(maxval);
  // The reader started behind the two signature bytes, so they are added back to get an offset
  // into `data`.
  out.start = 2 + r.At();
  // start is at most size, so the subtraction cannot wrap. Bytes after the last sample are
  // accepted. `out` is already filled when this check fails.
  if (size - out.start < out.layout.SampleCount() * out.BytesPerSample()) {
    error = "the pixel data is cut off";
    return false;
  }
  return true;
}

bool ParsePnm(const uint8_t* data, size_t size, CRaster& out, std::string& error) {
  CPnmHeader header;
  if (!ParsePnmHeader(data, size, header, error)) return false;
  out = header.layout;
  const size_t count = out.SampleCount();
  const size_t bytesPerSample = header.BytesPerSample();
  out.samples.resize(count);
  const uint8_t* p = data + header.start;
  if (header.FullRange()) {
    CopySamples(p, bytesPerSample, out.samples);
    return true;
  }
  const uint32_t full = out.MaxValue();
  const uint32_t maxval = header.maxval;
  for (size_t i = 0; i < count; ++i) {
    uint32_t v = bytesPerSample == 2 ? ReadPnmWord(p + 2 * i) : p[i];
    // Samples above the file's maxval are clamped, which keeps the scaled value within `full` and
    // the cast below lossless.
    if (v > maxval) v = maxval;
    // Half of maxval is added to round to nearest: with maxval 100 and 8 bits, 50 becomes (50 *
    // 255 + 50) / 100 = 128. The largest case, maxval 65534 at 16 bits, still fits in 32 bits.
    v = (v * full + maxval / 2) / maxval;
    out.samples[i] = uint16_t(v);
  }
  return true;
}

std::string PnmHeaderText(const CRaster& layout, bool pam) {
  const uint32_t maxval = layout.MaxValue();
  // P5 and P6 hold one and three channels, so two or four go to P7 whatever `pam` says. The name
  // is looked up by channels - 1, so channels has to be 1 to 4.
  if (pam || layout.channels == 2 || layout.channels == 4) {
    static const char* const kTuples[] = {"GRAYSCALE", "GRAYSCALE_ALPHA", "RGB", "RGB_ALPHA"};
    return "P7\nWIDTH " + std::to_string(layout.width) + "\nHEIGHT " + std::to_string(layout.height) +
           "\nDEPTH " + std::to_string(layout.channels) + "\nMAXVAL " + std::to_string(maxval) +
           "\nTUPLTYPE " + (layout.inks ? "CMYK" : kTuples[layout.channels - 1]) + "\nENDHDR\n";
  }
  // The final newline is the one whitespace byte EndOfHeader expects before the samples.
  return std::string(layout.channels == 1 ? "P5\n" : "P6\n") + std::to_string(layout.width) + " " +
         std::to_string(layout.height) + "\n" + std::to_string(maxval) + "\n";
}

std::vector<uint8_t> EncodePnm(const CRaster& raster, bool pam) {
  const std::string header = PnmHeaderText(raster, pam);
  const size_t bytesPerSample = raster.bits == 16 ? 2 : 1;
  std::vector<uint8_t> out(header.begin(), header.end());
  const size_t start = out.size();
  // The body's size comes from the samples, the header from width, height and channels, so the two
  // have to agree in the raster passed in.
  out.resize(start + raster.samples.size() * bytesPerSample);
  uint8_t* p = out.data() + start;
  const uint16_t* v = raster.samples.data();
  if (bytesPerSample == 2) {
    for (size_t i = 0; i < raster.samples.size(); ++i) WritePnmWord(v[i], p + 2 * i);
  } else {
    // Keeps the low byte, so samples of an 8-bit raster have to be at most 255.
    for (size_t i = 0; i < raster.samples.size(); ++i) p[i] = uint8_t(v[i]);
  }
  return out;
}

}  // namespace gm::filterhost
