// COKButton and CCancelButton.
#include "toolkit/DialogButtons.h"

#include "toolkit/GenericDialog.h"

CDialogButton::CDialogButton(CGenericControl* parent, const char* text) : CPushButton(parent, text) {
  SetWidth(kDialogButtonWidth);
  SetHeight(kDialogButtonHeight);
  SetHorzAlign(kAlignCentre);
  SetVertAlign(kAlignCentre);
}

void COKButton::OnClick(CPoint /*point*/) {
  CGenericDialog* root = GetRoot();
  // OnOK is asked only when there is a root, and Close follows only if it returns true; a refusal
  // leaves the dialog open.
  if (root != nullptr && root->OnOK()) root->Close(CGenericDialog::kResultOK);
}

void CCancelButton::OnClick(CPoint /*point*/) {
  CGenericDialog* root = GetRoot();
  // As with OK, the root's answer comes before Close.
  if (root != nullptr && root->OnCancel(false)) root->Close(CGenericDialog::kResultCancel);
}
