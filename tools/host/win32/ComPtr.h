// A COM interface pointer that releases what it holds.
#pragma once

#include "model/win32/Windows.h"

#include <objbase.h>

namespace gm::filterhost {

template <typename T>
class TComPtr {
 public:
  TComPtr() = default;
  ~TComPtr() { Reset(); }
  TComPtr(const TComPtr&) = delete;
  TComPtr& operator=(const TComPtr&) = delete;

  T* Get() const { return mPtr; }
  T* operator->() const { return mPtr; }
  explicit operator bool() const { return mPtr != nullptr; }
  // The address to receive a new pointer; what was held is released first.
  T** Out() {
    Reset();
    return &mPtr;
  }
  void** OutVoid() { return reinterpret_cast<void**>(Out()); }
  void Reset() {
    if (mPtr != nullptr) mPtr->Release();
    mPtr = nullptr;
  }

 private:
  T* mPtr = nullptr;
};

// COM for the calling thread, for as long as the object lives.
class CComScope {
 public:
  CComScope() : mOk(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~CComScope() {
    if (mOk) CoUninitialize();
  }
  CComScope(const CComScope&) = delete;
  CComScope& operator=(const CComScope&) = delete;

 private:
  bool mOk;
};

}  // namespace gm::filterhost
