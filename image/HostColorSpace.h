// The colour-space seam over the host's suite holder: what the application hands the
// host-pixel provider. Header-only, so the image library itself never links the
// holders; the code that makes one does.
#pragma once

#include <cstdint>

#include "host/HostError.h"
#include "host/HostSuites.h"
#include "image/ImagePSHost.h"

class CHostColorSpace final : public CImageColorSpace {
 public:
  // `holder` is the colour-space suite's holder (gColorSpaceSuite); it acquires the
  // suite on first use and PluginMain releases it at the end of the call.
  explicit CHostColorSpace(CHostSuiteHolder& holder) : mHolder(holder) {}

  void Require() override { Suite(); }

  int32_t Convert8(int32_t from, int32_t to, gm::host::Color8* colours,
                   int16_t count) override {
    const gm::host::PSColorSpaceSuite1& suite = Suite();
    if (suite.Convert8 == nullptr) Insufficient();
    return suite.Convert8(from, to, colours, count);
  }

  int32_t Convert16(int32_t from, int32_t to, gm::host::Color16* colours,
                    int16_t count) override {
    const gm::host::PSColorSpaceSuite1& suite = Suite();
    if (suite.Convert16 == nullptr) Insufficient();
    return suite.Convert16(from, to, colours, count);
  }

 private:
  const gm::host::PSColorSpaceSuite1& Suite() {
    return *mHolder.GetAs<gm::host::PSColorSpaceSuite1>();
  }
  [[noreturn]] static void Insufficient() {
    throw CHostError(CHostError::EKind::kSuiteUnavailable,
                     gm::host::kErrPlugInHostInsufficient);
  }

  CHostSuiteHolder& mHolder;  // not owned
};
