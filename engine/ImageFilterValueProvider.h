// What the image filters ask the application about their parameters.
//
// The noise filter reads the definitions of its parameters (range, step, scale) when
// parameters are given to it, on the host's thread, and keeps the engine's own copy
// of them for its workers: no worker thread ever calls into the provider.
// [host thread]
#pragma once

#include <cstdint>

#include "engine/FilterParameters.h"
#include "model/Value.h"

class CImageFilterValueProvider {
 public:
  // A copy of the definition (and value) of the parameter with the id; a
  // default-constructed value when there is none.
  virtual CValue GetValue(int32_t id) const = 0;
  // The engine's copy of every parameter definition, in definition order.
  virtual CParameterDefinitions CopyParameterDefinitions() const = 0;

 protected:
  ~CImageFilterValueProvider() = default;
};
