#include "tools/uidriver/UiScreenshot.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace gm::uidriver {

namespace {

// A 32-bit top-down DIB section selected into a memory context of its own.
class CCaptureBitmap {
 public:
  CCaptureBitmap(int32_t width, int32_t height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    mDc = CreateCompatibleDC(nullptr);
    mBitmap = CreateDIBSection(mDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    mPixels = static_cast<uint32_t*>(bits);
    if (mBitmap != nullptr) mPrevious = SelectObject(mDc, mBitmap);
  }
  ~CCaptureBitmap() {
    if (mPrevious != nullptr) SelectObject(mDc, mPrevious);
    if (mBitmap != nullptr) DeleteObject(mBitmap);
    if (mDc != nullptr) DeleteDC(mDc);
  }
  CCaptureBitmap(const CCaptureBitmap&) = delete;
  CCaptureBitmap& operator=(const CCaptureBitmap&) = delete;
  HDC Dc() const { return mDc; }
  const uint32_t* Pixels() const { return mPixels; }

 private:
  HDC mDc = nullptr;
  HBITMAP mBitmap = nullptr;
  HGDIOBJ mPrevious = nullptr;
  uint32_t* mPixels = nullptr;
};

uint32_t Crc32(const uint8_t* data, size_t size) {
  static uint32_t table[256];
  static bool ready = false;
  if (!ready) {
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    ready = true;
  }
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutBigEndian(out, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  PutBigEndian(out, Crc32(body.data(), body.size()));
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
  if (length <= 0) return false;
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), length);
  FILE* file = _wfopen(wide.c_str(), L"wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

// Copies width x height pixels of the device context at (x, y) into a capture bitmap.
std::unique_ptr<CCaptureBitmap> Capture(HDC source, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return nullptr;
  auto bitmap = std::make_unique<CCaptureBitmap>(width, height);
  if (bitmap->Pixels() == nullptr) return nullptr;
  const BOOL copied = BitBlt(bitmap->Dc(), 0, 0, width, height, source, x, y, SRCCOPY);
  GdiFlush();
  return copied ? std::move(bitmap) : nullptr;
}

}  // namespace

// Stored (uncompressed) deflate blocks: plain, and enough for review.
std::vector<uint8_t> EncodePng(const uint32_t* pixels, int32_t width, int32_t height) {
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(height) * (static_cast<size_t>(width) * 3 + 1));
  for (int32_t y = 0; y < height; ++y) {
    raw.push_back(0);
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
      raw.push_back(static_cast<uint8_t>(p >> 16));
      raw.push_back(static_cast<uint8_t>(p >> 8));
      raw.push_back(static_cast<uint8_t>(p));
    }
  }
  std::vector<uint8_t> z{0x78, 0x01};
  size_t at = 0;
  do {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    z.push_back(at + n == raw.size() ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
             raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBigEndian(z, (b << 16) | a);

  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBigEndian(header, static_cast<uint32_t>(width));
  PutBigEndian(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", z);
  PutChunk(png, "IEND", {});
  return png;
}

bool SaveWindowScreenshot(HWND window, const std::string& path, std::vector<uint32_t>* pixels,
                          int32_t* widthOut) {
  RECT r{};
  if (!GetWindowRect(window, &r)) return false;
  const int32_t width = r.right - r.left;
  const int32_t height = r.bottom - r.top;
  HDC source = GetWindowDC(window);
  const std::unique_ptr<CCaptureBitmap> bitmap = Capture(source, 0, 0, width, height);
  ReleaseDC(window, source);
  if (bitmap == nullptr) return false;
  if (pixels != nullptr) {
    pixels->assign(bitmap->Pixels(), bitmap->Pixels() + static_cast<size_t>(width) * static_cast<size_t>(height));
  }
  if (widthOut != nullptr) *widthOut = width;
  return WriteFile(path, EncodePng(bitmap->Pixels(), width, height));
}

bool SaveScreenAreaScreenshot(RECT area, const std::string& path) {
  const int32_t width = area.right - area.left;
  const int32_t height = area.bottom - area.top;
  HDC screen = GetDC(nullptr);
  const std::unique_ptr<CCaptureBitmap> bitmap = Capture(screen, area.left, area.top, width, height);
  ReleaseDC(nullptr, screen);
  if (bitmap == nullptr) return false;
  return WriteFile(path, EncodePng(bitmap->Pixels(), width, height));
}

}  // namespace gm::uidriver
