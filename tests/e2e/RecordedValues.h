// What a recorded call holds: the descriptor file that --record writes and the values of
// the preset text inside it, read against the product's definitions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/PSPluginApplication.h"
#include "model/PresetFile.h"
#include "tools/host/Descriptor.h"

namespace gm::filterhost::e2e {

CDescriptor ReadDescriptorFile(const std::string& path);
// The preset text the descriptor carries; empty without one.
std::string PresetTextOf(const CDescriptor& descriptor);

class CPresetValues {
 public:
  explicit CPresetValues(const std::string& text);
  // The value of the id, or `none` when the text lacks it.
  int32_t ValueOf(int32_t id, int32_t none = -99999) const;
  size_t Count() const { return mPreset.GetCount(); }

  bool read = false;

 private:
  CPSPluginApplication mApplication;
  CPreset mPreset;
};

}  // namespace gm::filterhost::e2e
