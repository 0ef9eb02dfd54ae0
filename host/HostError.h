// The error raised when the host refuses what the module needs to go on.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "host/HostInterface.h"

// Raised by a suite holder that cannot acquire its suite, and by code that meets a
// host error it cannot continue after. It carries the host's 32-bit code; the entry
// point turns it into the 16-bit result word (see MapErrorToResult).
class CHostError : public std::runtime_error {
 public:
  enum class EKind { kSuiteUnavailable, kHostCode };

  CHostError(EKind kind, int32_t code)
      : std::runtime_error("host error"), mKind(kind), mCode(code) {}

  EKind GetKind() const { return mKind; }
  int32_t GetCode() const { return mCode; }

 private:
  EKind mKind;
  int32_t mCode;
};

// The code raised when the call came without a basic suite.
constexpr int32_t kMissingBasicSuiteCode = static_cast<int32_t>(gm::host::FourCC("Parm"));
