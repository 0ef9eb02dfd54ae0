#include "window/PreviewTabDropDown.h"

#include "app/Application.h"
#include "window/PreviewTabBar.h"

CPreviewTabDropDown::CPreviewTabDropDown(CGenericControl* parent, const char* caption, CPreviewTabBar* bar,
                                         CGenericDialog* ownerDialog)
    : CTabDropDown(parent, caption, bar, ownerDialog),
      CThumbnailDropDown(this, this),
      fPreviewBar(bar) {
  SetPopupWidth(kPopupWidth);
}

bool CPreviewTabDropDown::CanOpen() { return fPreviewBar->GetTabCount() > 1; }

void CPreviewTabDropDown::ShowPopup(bool open) {
  if (open) {
    // The live state goes into the current tab's preview and is applied again, so the
    // rows compare the other tabs with what the user sees.
    const int32_t current = fPreviewBar->GetCurrentTab();
    fPreviewBar->SelectTab(-1);
    fPreviewBar->SelectTab(current);
    // The list is filled before the popup is sized to it.
    fOpening = true;
    FillList();
    fOpening = false;
  }
  OnPopupShown(open, true);
  CTabDropDown::ShowPopup(open);
}

void CPreviewTabDropDown::FillList() {
  CGenericDropDownTreeControl* list = GetList();
  if (list == nullptr || (IsClosed() && !fOpening)) {
    // The arrow opens only with two tabs, and the spin buttons follow the strip,
    // whether the list is open or not.
    UpdateButtons();
    return;
  }
  CTabDropDown::FillList();
  CApplication* application = GetApplication();
  CTreeItem& root = list->GetRootItem();
  for (int32_t i = 0; i < root.GetChildCount(); ++i) {
    CTreeItem* row = root.GetChild(i);
    row->header = true;
    row->description.clear();
    if (i == fPreviewBar->GetCurrentTab() || application == nullptr) continue;
    const CPreviewTab* tab = fPreviewBar->GetTab(i);
    if (const CPreview* preview = application->GetSession().FindPreview(tab->GetPreviewId())) {
      row->description = fPreviewBar->BuildToolTip(*preview, CPreviewTabBar::kListToolTipLines);
    }
  }
  AttachDrawer();
}

void CPreviewTabDropDown::OnItemSelected(CTreeItem* item, bool /*byUser*/) {
  if (item == nullptr) return;
  const auto index = static_cast<int32_t>(item->userValue);
  fChoice.Post([this, index] {
    if (index == fPreviewBar->GetCurrentTab()) return;
    if (!fPreviewBar->SelectTab(index)) return;
    fPreviewBar->ScrollToTab(index, false);
    fPreviewBar->Invalidate(false, false);
  });
}

CPreview* CPreviewTabDropDown::PreviewOfRow(const CTreeItem& item) {
  CApplication* application = GetApplication();
  const CPreviewTab* tab = fPreviewBar->GetTab(static_cast<int32_t>(item.userValue));
  return application != nullptr && tab != nullptr ? application->GetSession().FindPreview(tab->GetPreviewId())
                                                  : nullptr;
}

const CValueDataList* CPreviewTabDropDown::GetItemValues(const CTreeItem& item) { return PreviewOfRow(item); }

std::string CPreviewTabDropDown::GetItemName(const CTreeItem& item) {
  const CPreview* preview = PreviewOfRow(item);
  return preview != nullptr ? preview->GetName() : std::string();
}
