// CPreviewTabDropDown: the list of the preview tabs at the right end of the preview tab
// bar. Its spin buttons scroll the strip; its list names every tab, with the values in
// which each other tab differs from the live ones below its name, and opens only when
// there are two tabs or more. Opening it first stores the live state into the current
// tab's preview, so the list compares against what the user sees.
// [host thread, inside the modal loop]
#pragma once

#include <cstdint>

#include "toolkit/TabDropDown.h"
#include "window/PostedAction.h"

class CPreviewTabBar;

class CPreviewTabDropDown : public CTabDropDown {
 public:
  static constexpr int32_t kPopupWidth = 250;

  CPreviewTabDropDown(CGenericControl* parent, const char* caption, CPreviewTabBar* bar,
                      CGenericDialog* ownerDialog);

  bool CanOpen() override;
  void ShowPopup(bool open) override;
  // While the list is open: one header row per tab, the others described by how they
  // differ. While it is closed only the buttons follow the bar.
  void FillList() override;
  // The chosen tab is switched to once the list's callback has returned.
  void OnItemSelected(CTreeItem* item, bool byUser) override;

 private:
  CPreviewTabBar* fPreviewBar;  // not owned: owns this drop-down
  CPostedAction fChoice;
  bool fOpening = false;
};
