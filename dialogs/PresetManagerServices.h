// What the preset manager asks of the user outside its own windows: Yes/No questions,
// notes and the folder picker. The product uses the platform's message boxes and
// picker; tests install scripted answers. [host thread]
#pragma once

#include <string>

class CGenericControl;

class CPresetManagerServices {
 public:
  virtual ~CPresetManagerServices() = default;
  // A question with Yes and No over the control's window; true for Yes.
  virtual bool AskYesNo(CGenericControl* owner, const std::string& text) = 0;
  // A note with the information icon and OK.
  virtual void Inform(CGenericControl* owner, const std::string& text) = 0;
  // The folder picker starting at the path; true with the chosen folder (ending in a
  // backslash) in the path, false with the path unchanged when the user cancelled.
  virtual bool PickFolder(CGenericControl* owner, std::string& path, const char* title) = 0;
};

// The installed services, else the platform's.
CPresetManagerServices& GetPresetManagerServices();
// Installs services (not owned; null goes back to the platform's); the previous ones.
CPresetManagerServices* SetPresetManagerServices(CPresetManagerServices* services);
// The platform's: message boxes and the installed folder picker.
CPresetManagerServices& GetPlatformPresetManagerServices();
