// CTabDropDown: the tab bar's drop-down at its right end. Its list names every tab and
// selects the one chosen; its spin buttons scroll the strip forward and back, each
// press and then every 100 ms after 500 ms while held. [UI thread]
#pragma once

#include "toolkit/SpinDropDown.h"

class CTabBar;

class CTabDropDown : public CSpinDropDown {
 public:
  static constexpr int32_t kForwardBitmap = 601;
  static constexpr int32_t kForwardDisabledBitmap = 611;
  static constexpr int32_t kBackBitmap = 602;
  static constexpr int32_t kBackDisabledBitmap = 612;

  CTabDropDown(CGenericControl* parent, const char* caption, CTabBar* bar, CGenericDialog* ownerDialog);

  CTabBar* GetBar() const { return fBar; }

  // One item per tab (its index as the value), the current one selected; then the
  // buttons follow what the strip can do.
  void FillList() override;
  void OnItemSelected(CTreeItem* item, bool byUser) override;
  void StepFirst() override;
  void StepSecond() override;
  bool CanStepFirst() override;
  bool CanStepSecond() override;

 private:
  CTabBar* fBar;  // not owned: owns this drop-down
};
