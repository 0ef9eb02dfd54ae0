// Small owners of GDI handles: an object deleted with DeleteObject, a memory context
// deleted with DeleteDC, a window's context given back with ReleaseDC, and a guard
// that puts back the object a selection replaced. [UI thread]
#pragma once

#include "model/win32/Windows.h"

#include <utility>

template <typename THandle, typename TTraits>
class CGdiHandle {
 public:
  CGdiHandle() = default;
  explicit CGdiHandle(THandle handle) : fHandle(handle) {}
  ~CGdiHandle() { Reset(); }
  CGdiHandle(CGdiHandle&& other) noexcept : fHandle(std::exchange(other.fHandle, nullptr)) {}
  CGdiHandle& operator=(CGdiHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      fHandle = std::exchange(other.fHandle, nullptr);
    }
    return *this;
  }
  CGdiHandle(const CGdiHandle&) = delete;
  CGdiHandle& operator=(const CGdiHandle&) = delete;

  THandle Get() const { return fHandle; }
  THandle Release() { return std::exchange(fHandle, nullptr); }
  void Reset() {
    if (fHandle != nullptr) TTraits::Close(fHandle);
    fHandle = nullptr;
  }
  explicit operator bool() const { return fHandle != nullptr; }

 private:
  THandle fHandle = nullptr;
};

struct CDeleteObjectTraits {
  static void Close(HGDIOBJ object) { DeleteObject(object); }
};
struct CDeleteDcTraits {
  static void Close(HDC dc) { DeleteDC(dc); }
};

using CGdiObject = CGdiHandle<HGDIOBJ, CDeleteObjectTraits>;
using CMemoryDc = CGdiHandle<HDC, CDeleteDcTraits>;

// A window's own context, given back to the window.
class CWindowDc {
 public:
  explicit CWindowDc(HWND window) : fWindow(window), fDc(GetDC(window)) {}
  ~CWindowDc() {
    if (fDc != nullptr) ReleaseDC(fWindow, fDc);
  }
  CWindowDc(const CWindowDc&) = delete;
  CWindowDc& operator=(const CWindowDc&) = delete;
  HDC Get() const { return fDc; }

 private:
  HWND fWindow;
  HDC fDc;
};

// Selects an object into a context and selects the previous one back at the end.
class CSelection {
 public:
  CSelection(HDC dc, HGDIOBJ object)
      : fDc(dc), fPrevious(dc != nullptr && object != nullptr ? SelectObject(dc, object) : nullptr) {}
  ~CSelection() {
    if (fPrevious != nullptr && fPrevious != HGDI_ERROR) SelectObject(fDc, fPrevious);
  }
  CSelection(const CSelection&) = delete;
  CSelection& operator=(const CSelection&) = delete;

 private:
  HDC fDc;
  HGDIOBJ fPrevious;
};
