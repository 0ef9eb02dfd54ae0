/*
 * Feeds a drop-down list from a tab bar and turns the user's choices back into calls on that bar.
 * Each list item carries its tab's index as its value, so a chosen item leads straight to the tab
 * to select and scroll to. The two spin buttons hold no scroll state of their own: stepping and
 * the question whether a step is possible both go to the bar.
 */
#include "toolkit/TabDropDown.h"

#include "toolkit/TabBar.h"

CTabDropDown::CTabDropDown(CGenericControl* parent, const char* caption, CTabBar* bar,
                           CGenericDialog* ownerDialog)
    : CSpinDropDown(parent, caption, ownerDialog), fBar(bar) {
  const struct {
    CSpinDropDownButton* button;
    int32_t bitmap;
    int32_t disabled;
  } looks[] = {{GetFirstButton(), kForwardBitmap, kForwardDisabledBitmap},
               {GetSecondButton(), kBackBitmap, kBackDisabledBitmap}};
  for (const auto& look : looks) {
    if (look.button == nullptr) continue;
    look.button->SetRepeatOnHold(true);
    look.button->SetBitmapId(look.bitmap);
    look.button->SetDisabledBitmapId(look.disabled);
  }
}

void CTabDropDown::FillList() {
  if (CGenericDropDownTreeControl* list = GetList()) {
    // The selection is dropped before the items are removed, so it can't point at a removed one.
    list->SelectItem(nullptr, false, false);
    list->GetRootItem().RemoveAllChildren();
    CTreeItem* current = nullptr;
    for (int32_t i = 0; i < fBar->GetTabCount(); ++i) {
      CTreeItem* item = list->AddItem(fBar->GetTabText(i, false).c_str(), static_cast<uint32_t>(i));
      if (i == fBar->GetCurrentTab()) current = item;
    }
    list->SelectItem(current, false, false);
  }
  UpdateButtons();
}

void CTabDropDown::OnItemSelected(CTreeItem* item, bool /*byUser*/) {
  if (item == nullptr) return;
  const auto index = static_cast<int32_t>(item->userValue);
  // Choosing the current tab again neither scrolls nor redraws the strip.
  if (index == fBar->GetCurrentTab()) return;
  fBar->SelectTab(index);
  fBar->ScrollToTab(index, false);
  fBar->Invalidate(false, false);
}

void CTabDropDown::StepFirst() { fBar->ScrollForward(); }
void CTabDropDown::StepSecond() { fBar->ScrollBack(); }
bool CTabDropDown::CanStepFirst() { return fBar->CanScrollForward(); }
bool CTabDropDown::CanStepSecond() { return fBar->CanScrollBack(); }
