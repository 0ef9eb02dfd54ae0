// The user's preferences: the preference definitions with their values, and the
// folder the presets are kept in. The application owns the one object of a run and
// finds each preference by its four-character code.
// [host thread]
#pragma once

#include <string>

#include "model/ValueList.h"

class CApplication;

class CPreferences : public CValueList {
 public:
  // The application that owns these preferences; not owned.
  CApplication* GetApplication() const { return mApplication; }
  void SetApplication(CApplication* application) { mApplication = application; }

  // The folder of the user's presets.
  const std::string& GetPresetLocation() const { return mPresetLocation; }
  void SetPresetLocation(const std::string& location) { mPresetLocation = location; }
  void SetPresetLocation(const char* location) {
    mPresetLocation = location != nullptr ? location : "";
  }

  // The current value of the preference with the id, or `fallback` when there is none.
  int32_t GetValueOf(int32_t id, int32_t fallback) const;

 private:
  CApplication* mApplication = nullptr;  // not owned
  std::string mPresetLocation;
};
