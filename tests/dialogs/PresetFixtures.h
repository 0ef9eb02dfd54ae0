// What the preset manager's tests share natively and under Wine: the host's
// application counting its preference writes, preset files written the way the
// save-preset dialog writes them, and finding rows and controls.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/PSPluginApplication.h"
#include "model/PresetList.h"
#include "toolkit/GenericControl.h"
#include "toolkit/TreeItem.h"

// The host's application, counting the preference writes instead of writing a file.
class CCountingApplication : public CPSPluginApplication {
 public:
  void SavePreferences() override { ++saves; }
  int saves = 0;
};

// Saves a user preset of the session's leaf values into the folder, among that
// folder's presets; the list is then that of the saved preset folder again. The
// preset's file path.
inline std::string SavePresetInto(CApplication& application, const std::string& folder,
                                  const std::string& name, const std::string& group = "G") {
  application.LoadPresetsFrom(folder, true);
  CValueDataList values;
  for (const CValue& value : application.GetSession().GetValues()) {
    if (value.GetLevel() == 2 && value.GetId() != application.GetSettingsValueId()) {
      values.Add(CValueData(value));
    }
  }
  const CPreset* saved = SaveUserPreset(application.GetPresets(), name, group, "", values,
                                        application.GetPresetFileContext(folder));
  EXPECT_NE(saved, nullptr) << name;
  const std::string path = saved != nullptr ? saved->GetFilePath() : std::string();
  application.LoadPresets(true);
  return path;
}

// The tree row of the preset with the name below the root's groups, or null.
inline CTreeItem* FindPresetRow(CTreeItem& root, const std::string& name) {
  for (int32_t g = 0; g < root.GetChildCount(); ++g) {
    for (int32_t p = 0; p < root.GetChild(g)->GetChildCount(); ++p) {
      if (root.GetChild(g)->GetChild(p)->text == name) return root.GetChild(g)->GetChild(p);
    }
  }
  return nullptr;
}

// The first control of the type with the text, depth first, or null.
template <typename T>
T* FindControl(CGenericControl& root, const char* text) {
  for (int32_t i = 0; i < root.GetChildCount(); ++i) {
    CGenericControl* child = root.GetChild(i);
    if (auto* found = dynamic_cast<T*>(child); found && std::string(child->GetText()) == text) return found;
    if (T* deeper = FindControl<T>(*child, text)) return deeper;
  }
  return nullptr;
}
