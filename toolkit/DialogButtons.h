// The OK and Cancel buttons of a dialog's button bar: each asks its root dialog whether
// it may close and closes it with its result. [UI thread]
#pragma once

#include "toolkit/PushButtons.h"

inline constexpr int32_t kDialogButtonWidth = 90;
inline constexpr int32_t kDialogButtonHeight = 22;
inline constexpr const char* kOKButtonText = "好";
inline constexpr const char* kCancelButtonText = "取消";

// A push button 90 by 22 pixels, centred in its layout cell on both axes.
class CDialogButton : public CPushButton {
 public:
  CDialogButton(CGenericControl* parent, const char* text);
};

class COKButton : public CDialogButton {
 public:
  explicit COKButton(CGenericControl* parent, const char* text = kOKButtonText)
      : CDialogButton(parent, text) {}
  // The root's OnOK; when it agrees, Close (1).
  void OnClick(CPoint point) override;
};

class CCancelButton : public CDialogButton {
 public:
  explicit CCancelButton(CGenericControl* parent, const char* text = kCancelButtonText)
      : CDialogButton(parent, text) {}
  // The root's OnCancel (false); when it agrees, Close (2).
  void OnClick(CPoint point) override;
};
