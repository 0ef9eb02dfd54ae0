// The preset manager's questions, notes and folder picker answered from a script and
// recorded, for the tests natively and under Wine.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "dialogs/PresetManagerServices.h"

class CScriptedPresetServices : public CPresetManagerServices {
 public:
  CScriptedPresetServices() : mPrevious(SetPresetManagerServices(this)) {}
  ~CScriptedPresetServices() override { SetPresetManagerServices(mPrevious); }
  CScriptedPresetServices(const CScriptedPresetServices&) = delete;
  CScriptedPresetServices& operator=(const CScriptedPresetServices&) = delete;

  bool AskYesNo(CGenericControl* /*owner*/, const std::string& text) override {
    questions.push_back(text);
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void Inform(CGenericControl* /*owner*/, const std::string& text) override { notes.push_back(text); }
  // An empty folder in the script is a cancelled picker.
  bool PickFolder(CGenericControl* /*owner*/, std::string& path, const char* title) override {
    pickTitles.emplace_back(title != nullptr ? title : "");
    pickStarts.push_back(path);
    if (folders.empty() || folders.front().empty()) {
      if (!folders.empty()) folders.pop_front();
      return false;
    }
    path = folders.front();
    folders.pop_front();
    return true;
  }

  std::deque<bool> answers;          // Yes (true) or No, in order
  std::deque<std::string> folders;   // the folders picked, in order
  std::vector<std::string> questions;
  std::vector<std::string> notes;
  std::vector<std::string> pickTitles;
  std::vector<std::string> pickStarts;

 private:
  CPresetManagerServices* mPrevious;
};
