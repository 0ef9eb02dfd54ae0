/*
 * Small layout helpers that dialogs use to build their contents: a bordered page, spacers and
 * frameless groups. The functions that return a group give null when it can't be made, so callers
 * test the result before adding children.
 */
#include "dialogs/DialogPage.h"

#include "toolkit/FilterParamGroup.h"
#include "toolkit/GenericDialog.h"
#include "toolkit/SimpleControls.h"

namespace {
constexpr int32_t kPageMargin = 5;
constexpr int32_t kPageBottomOffset = 50;
}  // namespace

CFilterParamGroup* AddDialogPage(CGenericDialog& dialog) {
  if (dialog.GetParamGroup() == nullptr) dialog.CreateParamGroup();
  CFilterParamGroup* top = dialog.GetParamGroup();
  // The page goes into the dialog's parameter group, made just above if there was none, and
  // straight into the dialog if there still is none.
  CFilterParamGroup* page = top != nullptr ? top->AddParamGroup("") : dialog.AddParamGroup("");
  if (page == nullptr) return nullptr;
  page->SetGroupStyle(CFilterParamGroup::kStyleEtched);
  page->SetVertAlign(kAlignFillOffsets);
  page->SetHorzAlign(kAlignFill);
  page->SetMargin(kPageMargin);
  page->SetTopOffset(0);
  // Works with kAlignFillOffsets: the page fills the height except for 50 at the bottom.
  page->SetBottomOffset(kPageBottomOffset);
  return page;
}

CFilterParamGroup* AddRowsDialogPage(CGenericDialog& dialog) {
  CFilterParamGroup* page = AddDialogPage(dialog);
  if (page == nullptr) return nullptr;
  page->SetExtraSize(1);
  page->SetPadding(1);
  page->SetSpacing(1);
  return page;
}

void AddSpacer(CGenericControl& container, int32_t width, int32_t height) {
  if (CBlankControl* blank = container.AddBlankControl()) {
    blank->SetWidth(width);
    blank->SetHeight(height);
  }
}

CFilterParamGroup* AddFramelessGroup(CGenericControl& container, bool row) {
  CFilterParamGroup* group = container.AddParamGroup("");
  if (group == nullptr) return nullptr;
  group->SetFramed(false);
  group->SetLayoutMode(row ? kLayoutLeftToRight : kLayoutTopDown);
  return group;
}
