// The about box: the product's name and version, a button that shows the update
// dialog and one that opens the preferences. CAboutDialog runs over the filter window
// and closes before either opens; CMainAboutDialog is the main dialog of the about
// call, which stays open under them. [host thread]
#pragma once

#include <string>

#include "toolkit/GenericDialog.h"
#include "toolkit/PushButtons.h"

// "v5.0 (build 5007-01)".
std::string AboutVersionText();

class CAboutDialog : public CGenericDialog {
 public:
  static constexpr const char* kTitle = "关于";
  static constexpr int32_t kPictureBitmap = 203;

  explicit CAboutDialog(CApplication* application) : CGenericDialog(application) {}
  void Realize(bool refresh) override;
  void BuildControls() override;
};

class CMainAboutDialog : public CAboutDialog {
 public:
  explicit CMainAboutDialog(CApplication* application) : CAboutDialog(application) {}
  bool IsMainDialog() const override { return true; }
};

// The two buttons: over the filter window they close the about box with OK first.
class CAboutPushButton : public CPushButton {
 public:
  using CPushButton::CPushButton;
  void OnClick(CPoint point) override;

 protected:
  virtual void Perform(CApplication& application) = 0;
};

class CUpdatesPushButton : public CAboutPushButton {
 public:
  using CAboutPushButton::CAboutPushButton;

 protected:
  void Perform(CApplication& application) override;
};

class CPrefPushButton : public CAboutPushButton {
 public:
  using CAboutPushButton::CAboutPushButton;

 protected:
  void Perform(CApplication& application) override;
};

CUpdatesPushButton* AddUpdatesPushButton(CGenericControl& container, const char* text);
CPrefPushButton* AddPrefPushButton(CGenericControl& container, const char* text);
