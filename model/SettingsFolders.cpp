/*
 * Builds the paths of the current and the previous settings folder through one helper, which
 * differs only in the product and version parts it is given.
 */
#include "model/SettingsFolders.h"

#include "model/GenericFile.h"

namespace {

bool GetFolder(std::string& out, const char* product, const char* version) {
  CGenericFile folder;
  if (!folder.SetFolder(kSettingsFolder, nullptr, nullptr, kMakerFolder, product, version)) {
    return false;
  }
  // Set only on success, so a failure leaves the caller's string unchanged.
  out = folder.GetPath();
  return true;
}

}  // namespace

bool GetSettingsFolder(std::string& out) { return GetFolder(out, kProductFolder, kVersionFolder); }

bool GetOldSettingsFolder(std::string& out) {
  return GetFolder(out, kOldProductFolder, kOldVersionFolder);
}
