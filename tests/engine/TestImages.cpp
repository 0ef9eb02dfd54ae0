/*
 * Draws the synthetic images of the engine tests from fixed seeds, so each call with the same
 * arguments gives the same samples. A scene is painted through CSceneBuilder in integers on a
 * 16-bit scale, then gets blotches and noise, and Make finally clamps and converts it to 8 or 16
 * bits. Values may leave the range until then. The flat image skips the builder and starts from
 * 8-bit levels. ToUnit255 and WritePpm read finished images back on the host's scale.
 */
#include "engine/TestImages.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int32_t kFineMax = 65535;
// One level of 255 on the fine scale.
constexpr int32_t kFineLevel = 257;
// The spread of the sum of four uniform 16-bit numbers: 65536 x sqrt(4 / 12).
constexpr int64_t kSumSpread = 37837;

// Hashes a position instead of drawing from a running generator, so a lattice corner has the same
// value whichever pixel asks for it. x fills the upper half of the word and y the lower.
uint64_t Mix(uint64_t seed, int32_t x, int32_t y) {
  CTestRandom r(seed ^ (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) ^
                static_cast<uint32_t>(y));
  return r.Next();
}

int32_t Lerp(int32_t a, int32_t b, int32_t t, int32_t span) {
  // The product is formed in 64 bits and the quotient truncates towards zero; span must not be 0.
  // Lerp(12000, 50000, 1350, 2700) gives 12000 + 19000 = 31000.
  return a + static_cast<int32_t>((int64_t{b - a} * t) / span);
}

CFineColour Mixed(const CFineColour& a, const CFineColour& b, int32_t t, int32_t span) {
  return {Lerp(a.r, b.r, t, span), Lerp(a.g, b.g, t, span), Lerp(a.b, b.b, t, span)};
}

CFineColour Grey(int32_t v) { return {v, v, v}; }

// Six hues around the colour wheel, then back to red.
CFineColour Hue(int32_t t, int32_t span) {
  const CFineColour wheel[7] = {{60000, 8000, 8000},  {60000, 60000, 8000}, {8000, 60000, 8000},
                                {8000, 60000, 60000}, {8000, 8000, 60000},  {60000, 8000, 60000},
                                {60000, 8000, 8000}};
  // Each of the six sections has 1024 steps. For t = 64 of 256, pos is 1536: section 1, step 512,
  // halfway from yellow to green, or (34000, 60000, 8000).
  const int32_t pos = static_cast<int32_t>((int64_t{t} * 6 * 1024) / span);
  // At t = span the section would be 6 and the next colour out of bounds; held at 5, step 1024
  // lands exactly on the last entry.
  const int32_t i = std::min(pos / 1024, 5);
  return Mixed(wheel[i], wheel[i + 1], pos - i * 1024, 1024);
}

bool OnStroke(int32_t x, int32_t y) {
  // Vertical strokes of 1, 2 and 3 pixels, horizontal ones, a diagonal and a box.
  if ((x >= 10 && x < 11) || (x >= 20 && x < 22) || (x >= 30 && x < 33)) return true;
  if (x >= 40 && x < 120 && ((y >= 54 && y < 55) || (y >= 62 && y < 64) || (y >= 72 && y < 75)))
    return true;
  // Together with the next test this sets two pixels in each row, moving two to the right per row:
  // y = 60 gives x = 150 and 151.
  if (x >= 130 && x < 178 && (x - 130) == 2 * (y - 50)) return true;
  if (x >= 130 && x < 178 && (x - 130) == 2 * (y - 50) + 1) return true;
  if (x >= 190 && x < 240 && y >= 56 && y < 88) {
    // Inside the box area only a frame two pixels thick counts as stroke.
    return x < 192 || x >= 238 || y < 58 || y >= 86;
  }
  return false;
}

}  // namespace

int32_t NormalNoise(CTestRandom& random, int32_t sigma) {
  int64_t sum = 0;
  for (int i = 0; i < 4; ++i) sum += random.Below(65536);
  // Four uniform numbers add up to a roughly normal one. Subtracting their mean, 131070, centres
  // it, and the division scales its spread to sigma. The result cannot pass about 3.46 sigma: for
  // 771 the limit is 2670.
  const int64_t centred = sum - 2 * 65535;
  return static_cast<int32_t>((centred * sigma) / kSumSpread);
}

int32_t ValueNoise(uint64_t seed, int32_t x, int32_t y, int32_t cell) {
  // Division truncates towards zero, so x and y must not be negative and cell must be above 0.
  // With cell 24, x = 30 lies in cell 1, 6 pixels or a quarter of the way in.
  const int32_t ix = x / cell;
  const int32_t iy = y / cell;
  const int32_t fx = x - ix * cell;
  const int32_t fy = y - iy * cell;
  auto corner = [&](int32_t cx, int32_t cy) {
    // The low 16 bits, shifted to -32768..32767. Neighbouring cells share corners, which keeps the
    // noise continuous across their borders.
    return static_cast<int32_t>(Mix(seed, cx, cy) & 0xFFFF) - 32768;
  };
  const int32_t top = Lerp(corner(ix, iy), corner(ix + 1, iy), fx, cell);
  const int32_t bottom = Lerp(corner(ix, iy + 1), corner(ix + 1, iy + 1), fx, cell);
  return Lerp(top, bottom, fy, cell);
}

// The three colour planes follow one another. Nothing is clamped or bounds-checked, so the
// position must lie inside the scene.
void CSceneBuilder::Set(int32_t x, int32_t y, const CFineColour& c) {
  const std::size_t plane = static_cast<std::size_t>(mWidth) * mHeight;
  const std::size_t i = static_cast<std::size_t>(y) * mWidth + x;
  mFine[i] = c.r;
  mFine[plane + i] = c.g;
  mFine[2 * plane + i] = c.b;
}

CFineColour CSceneBuilder::Get(int32_t x, int32_t y) const {
  const std::size_t plane = static_cast<std::size_t>(mWidth) * mHeight;
  const std::size_t i = static_cast<std::size_t>(y) * mWidth + x;
  return {mFine[i], mFine[plane + i], mFine[2 * plane + i]};
}

void CSceneBuilder::AddNoise(int32_t sigmaTenths) {
  // 30 tenths become 30 * 257 / 10 = 771, three 8-bit levels. Each sample draws its own number, so
  // the channels vary independently.
  const int32_t sigma = sigmaTenths * kFineLevel / 10;
  for (int32_t& v : mFine) v += NormalNoise(mRandom, sigma);
}

void CSceneBuilder::AddChromaBlotches(int32_t sigmaTenths, int32_t cell) {
  // Drawn from the scene's generator, so swapping this call with AddNoise changes the image.
  const uint64_t seed = mRandom.Next();
  const int64_t strength = int64_t{sigmaTenths} * kFineLevel / 10;
  for (int32_t y = 0; y < mHeight; ++y) {
    for (int32_t x = 0; x < mWidth; ++x) {
      CFineColour c = Get(x, y);
      // With 30 tenths, strength is 771 and the shift reaches about 3 * 771 = 2313, or nine 8-bit
      // levels.
      const int32_t u = static_cast<int32_t>((ValueNoise(seed, x, y, cell) * strength * 3) / 32768);
      const int32_t v =
          static_cast<int32_t>((ValueNoise(seed + 1, x, y, cell) * strength * 3) / 32768);
      c.r += u;
      c.b += v;
      // Green moves against the mean of red and blue, so the colour shifts more than the
      // brightness.
      c.g -= (u + v) / 2;
      Set(x, y, c);
    }
  }
}

CTestImage CSceneBuilder::Make(int32_t bits) const {
  CTestImage image(mWidth, mHeight, bits);
  for (std::size_t i = 0; i < mFine.size(); ++i) {
    const int32_t v = std::clamp(mFine[i], 0, kFineMax);
    // Adding half the divisor rounds to the nearest level: 128 becomes 0 and 129 becomes 1.
    image.samples[i] = static_cast<uint16_t>(bits == 16 ? v : (v * 255 + kFineMax / 2) / kFineMax);
  }
  return image;
}

CTestImage MakeGalleryImage(int32_t bits) {
  CSceneBuilder scene(256, 192, 1001);
  const CFineColour skinDark{23000, 14400, 10500}, skinLight{62900, 52400, 45900};
  const CFineColour patches[8] = {
      {56000, 9000, 9000},  {58000, 33000, 8000},  {57000, 55000, 9000},  {10000, 48000, 12000},
      {9000, 50000, 52000}, {10000, 14000, 56000}, {52000, 10000, 50000}, {30000, 30000, 30000}};
  for (int32_t y = 0; y < 192; ++y) {
    for (int32_t x = 0; x < 256; ++x) {
      CFineColour c;
      if (y < 24) {
        // Each column is 257 * x, so the ramp meets every 8-bit level once before noise.
        c = Grey(x * kFineMax / 255);
      } else if (y < 48) {
        c = Hue(x, 256);
      } else if (y < 96) {
        c = OnStroke(x, y) ? Grey(6000) : Grey(58000);
      } else if (y < 144) {
        c = patches[x / 32];
      } else {
        c = Mixed(skinDark, skinLight, x, 255);
      }
      scene.Set(x, y, c);
    }
  }
  scene.AddNoise(30);
  return scene.Make(bits);
}

CTestImage MakeTextureImage(int32_t bits) {
  CSceneBuilder scene(512, 384, 2002);
  for (int32_t y = 0; y < 384; ++y) {
    for (int32_t x = 0; x < 512; ++x) {
      // Foliage-like texture over a sky gradient, split by a slanted horizon.
      const int32_t fine =
          ValueNoise(11, x, y, 3) / 3 + ValueNoise(12, x, y, 9) / 2 + ValueNoise(13, x, y, 37);
      CFineColour c;
      // The horizon climbs to the right: sky covers rows below 288 at x = 0 and up to row 245 at x
      // = 511.
      if (y * 4 < 3 * 384 - x / 3) {
        c = Mixed({30000, 42000, 60000}, {52000, 56000, 62000}, y, 384);
        c.r += fine / 16;
        c.g += fine / 16;
      } else {
        // The summed noise stays within about 60074 either way, so even blue, at least 9000 - 7509
        // = 1491, is positive before blotches and noise.
        c = {18000 + fine / 5, 30000 + fine / 4, 9000 + fine / 8};
      }
      scene.Set(x, y, c);
    }
  }
  scene.AddChromaBlotches(30, 24);
  scene.AddNoise(50);
  return scene.Make(bits);
}

CTestImage MakeTilingImage(int32_t bits) {
  CSceneBuilder scene(1400, 1300, 3003);
  for (int32_t y = 0; y < 1300; ++y) {
    for (int32_t x = 0; x < 1400; ++x) {
      CFineColour c = Mixed({12000, 20000, 30000}, {50000, 44000, 30000}, x + y, 2700);
      // Rings centred on a tile corner, so they cross two seams.
      const int64_t dx = x - 600, dy = y - 600;
      const int64_t r2 = dx * dx + dy * dy;
      // The first match is a disc of radius below 64, the next a ring from about 169 to 181; rings
      // grow thinner outwards.
      if ((r2 / 4096) % 7 == 0) c = Grey(56000);
      // Thin diagonal lines across the whole image.
      if ((x + 2 * y) % 97 < 2) c = Grey(4000);
      // A textured band over the vertical seam at 1200.
      if (x > 1100 && x < 1300) {
        // Added last, so it also roughens the rings and lines inside the band.
        const int32_t t = ValueNoise(21, x, y, 4) / 4;
        c = {c.r + t, c.g + t, c.b + t};
      }
      scene.Set(x, y, c);
    }
  }
  scene.AddNoise(40);
  return scene.Make(bits);
}

CTestImage MakeFlatImage(int32_t w, int32_t h, int32_t bits, int32_t r, int32_t g, int32_t b) {
  CTestImage narrow(w, h, 8);
  const int32_t colour[3] = {r, g, b};
  for (int c = 0; c < 3; ++c) {
    std::fill(narrow.samples.begin() + c * narrow.Pixels(),
              narrow.samples.begin() + (c + 1) * narrow.Pixels(), static_cast<uint16_t>(colour[c]));
  }
  // The colour is given in 8-bit levels at either depth.
  return bits == 16 ? WidenTo16(narrow) : narrow;
}

CTestImage WidenTo16(const CTestImage& narrow) {
  CTestImage wide = narrow;
  wide.bits = 16;
  for (uint16_t& s : wide.samples) {
    // Rounds to the host's scale of 0 to 32768 and doubles it: 128 gives 16448, then 32896. Level
    // 255 gives 65536, which needs the cap; ToUnit255 still turns 65535 back into 255.
    const int32_t host = (s * 32768 + 127) / 255;
    s = static_cast<uint16_t>(std::min(2 * host, 65535));
  }
  return wide;
}

double ToUnit255(const CTestImage& image, std::size_t sample) {
  const double v = image.samples[sample];
  if (image.bits != 16) return v;
  // A 16-bit tile value goes back to the host as (v + 1) >> 1.
  return static_cast<double>((image.samples[sample] + 1) >> 1) * 255.0 / 32768.0;
}

bool WritePpm(const CTestImage& image, const std::string& path) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                             std::fclose);
  if (!file) return false;
  const bool wide = image.bits == 16;
  std::fprintf(file.get(), "P6\n%d %d\n%d\n", image.width, image.height, wide ? 32768 : 255);
  std::vector<uint8_t> row;
  for (int32_t y = 0; y < image.height; ++y) {
    row.clear();
    for (int32_t x = 0; x < image.width; ++x) {
      for (int c = 0; c < 3; ++c) {
        const int32_t v = wide ? (image.At(c, x, y) + 1) >> 1 : image.At(c, x, y);
        // The format wants two bytes per sample, high byte first, once the maximum exceeds 255.
        if (wide) row.push_back(static_cast<uint8_t>(v >> 8));
        row.push_back(static_cast<uint8_t>(v));
      }
    }
    // A short write ends the export with false and leaves the file incomplete; the pointer's
    // deleter closes it on either path.
    if (std::fwrite(row.data(), 1, row.size(), file.get()) != row.size()) return false;
  }
  return true;
}
