/*
 * Turns a recorded call into values a test can compare: the descriptor file is parsed, the preset
 * text is taken out of it, and that text is read into a preset searched by id.
 */
#include "RecordedValues.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/GMApplication.h"
#include "tools/host/DescriptorFile.h"
#include "tools/host/win32/Win32Files.h"

namespace gm::filterhost::e2e {

CDescriptor ReadDescriptorFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  CDescriptor descriptor;
  // A failure is reported to the running test but does not stop here, so the caller still gets a
  // descriptor.
  EXPECT_TRUE(ReadFileBytes(Utf8ToWide(path), bytes, error)) << error;
  EXPECT_TRUE(ParseDescriptorText(std::string(bytes.begin(), bytes.end()), descriptor, error)) << error;
  return descriptor;
}

std::string PresetTextOf(const CDescriptor& descriptor) {
  const CDescriptorItem* item = descriptor.Find(gm::host::FourCC("pdRw"));
  return item != nullptr ? std::string(item->data.begin(), item->data.end()) : std::string();
}

CPresetValues::CPresetValues(const std::string& text) {
  // The parameters are defined before the text is read.
  CGMApplication product(&mApplication);
  product.DefineParameters();
  read = ReadPresetText(mPreset, text, mApplication.GetPresetFileContext());
}

int32_t CPresetValues::ValueOf(int32_t id, int32_t none) const {
  const CValueData* value = FindValueDataById(mPreset, id);
  return value != nullptr ? value->GetCurrentValue() : none;
}

}  // namespace gm::filterhost::e2e
