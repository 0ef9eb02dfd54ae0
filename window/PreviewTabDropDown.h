// CPreviewTabDropDown: the list of the preview tabs at the right end of the preview tab
// bar. Its spin buttons scroll the strip; its list names every tab, with the values in
// which each other tab differs from the live ones below its name, and opens only when
// there are two tabs or more. Opening it first stores the live state into the current
// tab's preview, so the list compares against what the user sees.
// [host thread, inside the modal loop]
#pragma once

#include <cstdint>

#include <string>

#include "toolkit/TabDropDown.h"
#include "window/PostedAction.h"
#include "window/ThumbnailDropDown.h"

class CPreview;
class CPreviewTabBar;

class CPreviewTabDropDown : public CTabDropDown,
                            public CThumbnailDropDown,
                            public CThumbnailDropDownDataProvider {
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

  // ---- The rows' data: a row stands for the tab whose index is its user value.
  bool HasThumbnail(const CTreeItem& /*item*/) override { return true; }
  const CValueDataList* GetItemValues(const CTreeItem& item) override;
  int32_t GetItemId(const CTreeItem& item) override { return static_cast<int32_t>(item.userValue) + 1; }
  std::string GetItemName(const CTreeItem& item) override;

 private:
  CPreview* PreviewOfRow(const CTreeItem& item);

  CPreviewTabBar* fPreviewBar;  // not owned: owns this drop-down
  CPostedAction fChoice;
  bool fOpening = false;
};
