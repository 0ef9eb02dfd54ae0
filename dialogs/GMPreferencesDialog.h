// CGMPreferencesDialog ("首选项"): the colour theme, the interface brightness, the grey
// of the preview's background and the worker count, on two tabs. The controls edit the
// application's preferences themselves, so the windows behind repaint in the new look
// at once; OK writes the preferences file, Cancel puts back every preference as the
// dialog found it, and "复位" sets the look and the worker count to their defaults.
// [host thread]
#pragma once

#include <cstdint>
#include <vector>

#include "model/Value.h"
#include "toolkit/GenericDialog.h"
#include "toolkit/PushButtons.h"

class CFilterLabel;
class CFilterSlider;
class CTabBar;

// The name of a preview grey of 0 to 100: "黑色" ... "白色".
const char* PreviewBackgroundName(int32_t grey);

class CGMPreferencesDialog : public CGenericDialog {
 public:
  static constexpr int32_t kPrefTheme = 'prTm';
  static constexpr int32_t kPrefBrightness = 'prBl';
  static constexpr int32_t kPrefPreviewGrey = 'prPb';
  static constexpr int32_t kPrefThreads = 'prTc';

  explicit CGMPreferencesDialog(CApplication* application);
  ~CGMPreferencesDialog() override;

  void Realize(bool refresh) override;
  void BuildControls() override;
  void OnParameterChanged(CGenericControl* source, bool a, bool b) override;
  bool OnOK() override;
  bool OnCancel(bool fromCloseBox) override;

  // Fills the page: the snapshot, then the tab bar and its two pages.
  virtual void BuildPage(CGenericControl& page);
  // The defaults of the look and of the worker count (with three more the dialog has
  // no control for), then the change report.
  void ResetToDefaults();

  CTabBar* GetTabBar() const { return fTabBar; }
  CFilterSlider* GetBrightnessSlider() const { return fBrightnessSlider; }
  CFilterLabel* GetBackgroundLabel() const { return fBackgroundLabel; }
  const std::vector<CValue>& GetSnapshot() const { return fSnapshot; }

 private:
  void SnapshotPreferences();
  void RestoreSnapshot();
  void BuildInterfaceTab(CGenericControl& page);
  void BuildPerformanceTab(CGenericControl& page);
  void AddResetButton();
  void RedrawMainDialog();

  CTabBar* fTabBar = nullptr;                  // not owned: a child
  std::vector<CValue> fSnapshot;
  CFilterSlider* fBrightnessSlider = nullptr;  // not owned: a child
  CFilterLabel* fBackgroundLabel = nullptr;    // not owned: a child
};

// "复位" in the bar's left end.
class CResetDefaultPushButton : public CPushButton {
 public:
  CResetDefaultPushButton(CGenericControl* parent, CGMPreferencesDialog* dialog);
  void OnClick(CPoint point) override;

 private:
  CGMPreferencesDialog* fDialog;  // not owned: the root
};

// Made in the container; null when it was refused.
CResetDefaultPushButton* AddResetDefaultPushButton(CGenericContainer& container,
                                                   CGMPreferencesDialog* dialog);
