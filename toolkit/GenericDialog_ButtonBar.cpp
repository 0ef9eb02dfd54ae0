// CGenericDialog: the button bar.
//   - AddOKButton / AddCancelButton
//   - LayoutButtonBar / SetupButtonBar
//   - CreateParamGroup / AddParamGroup, the page the bar goes into
#include <memory>

#include "toolkit/DialogButtons.h"
#include "toolkit/FilterParamGroup.h"
#include "toolkit/GenericDialog.h"

namespace {

constexpr int32_t kBarHeight = 43;
constexpr int32_t kBarEndInset = 20;
constexpr int32_t kBarSpacing = 5;

// Adds a bar button to the container, or lets it die when the container is full.
template <typename TButton>
TButton* AddBarButton(CGenericContainer& container) {
  // The container takes ownership and hands back the same object as a base pointer, so the
  // downcast is valid; a null for a refused button stays null.
  return static_cast<TButton*>(container.AddChild(std::make_unique<TButton>(&container)));
}

}  // namespace

COKButton* CGenericDialog::AddOKButton() {
  CGenericContainer* container = GetButtonBarContainer();
  auto* button = AddBarButton<COKButton>(container != nullptr ? *container : *this);
  if (button == nullptr) return nullptr;
  // The order of adding is the order of layout: the first button added stands at the right end, or
  // at the top when vertical.
  fRightButtons.push_back(button);
  button->SetDefault(true);
  fOKButton = button;
  return button;
}

CCancelButton* CGenericDialog::AddCancelButton() {
  CGenericContainer* container = GetButtonBarContainer();
  auto* button = AddBarButton<CCancelButton>(container != nullptr ? *container : *this);
  // Leaving here keeps null pointers out of fRightButtons, whose entries are used unchecked.
  if (button == nullptr) return nullptr;
  fRightButtons.push_back(button);
  fCancelButton = button;
  return button;
}

void CGenericDialog::LayoutButtonBar(const CRect* rect, bool vertical) {
  CRect bar;
  if (rect != nullptr) {
    bar = *rect;
  } else {
    GetClientRectAtOrigin(bar);
    // In a client area of 400 by 300 the strip runs from y 257 to 300 and, when horizontal, from x
    // 20 to 380.
    bar.top = bar.bottom - kBarHeight;
    if (!vertical) {
      bar.left += kBarEndInset;
      bar.right -= kBarEndInset;
    }
  }
  CGenericContainer* container = GetButtonBarContainer();
  if (container == nullptr) container = this;
  // Both passes get the same rectangle and differ only in direction and button list.
  container->Layout(&bar, vertical ? kLayoutTopDown : kLayoutRightToLeft, kBarSpacing, nullptr,
                    &fRightButtons, false);
  container->Layout(&bar, vertical ? kLayoutBottomUp : kLayoutLeftToRight, kBarSpacing, nullptr,
                    &fLeftButtons, false);
}

void CGenericDialog::SetupButtonBar(int32_t mode, int32_t spacing, const CRect* insets, bool vertical) {
  // The right-side buttons are taken out of the general layout, because the bar places them
  // itself, and are put back before the bar is laid out.
  for (CGenericControl* button : fRightButtons) button->SetExcluded(true);
  Layout(nullptr, mode, spacing, nullptr, nullptr, false);
  for (CGenericControl* button : fRightButtons) button->SetExcluded(false);
  if (insets == nullptr) {
    LayoutButtonBar(nullptr, vertical);
    return;
  }
  CGenericContainer* container = GetButtonBarContainer();
  CRect area;
  if (container != nullptr) {
    area = *container->GetRect();
  } else {
    GetClientRectAtOrigin(area);
  }
  // The insets are added with their sign, so moving the right or bottom edge inwards takes a
  // negative value: a right edge of 380 with -10 becomes 370.
  area.left += insets->left;
  area.top += insets->top;
  // A bar in a group starts below the group's caption.
  if (auto* group = dynamic_cast<CFilterParamGroup*>(container)) area.top += group->GetCaptionHeight();
  area.right += insets->right;
  area.bottom += insets->bottom;
  LayoutButtonBar(&area, vertical);
}

// Buttons added before the parameter group exists go into the dialog itself, since callers treat
// null that way.
CGenericContainer* CGenericDialog::GetButtonBarContainer() { return fParamGroup; }

CFilterParamGroup* CGenericDialog::CreateParamGroup() {
  CFilterParamGroup* group = AddParamGroup("");
  // Stored even when null, so after a refusal the bar falls back to the dialog.
  SetParamGroup(group);
  if (group == nullptr) return nullptr;
  group->SetGroupStyle(CFilterParamGroup::kStyleEtched);
  // Replaces the alignment that AddParamGroup has just set.
  group->SetHorzAlign(4);
  group->SetVertAlign(4);
  group->SetMargin(0);
  group->SetLeftOffset(0);
  group->SetTopOffset(0);
  group->SetRightOffset(0);
  group->SetBottomOffset(0);
  return group;
}

CFilterParamGroup* CGenericDialog::AddParamGroup(const char* caption) {
  CGenericControl* container = fParamGroup != nullptr ? static_cast<CGenericControl*>(fParamGroup) : this;
  // The qualified name calls the base operation without virtual dispatch, so the call cannot land
  // in this function again when the container is the dialog itself.
  CFilterParamGroup* group = container->CGenericControl::AddParamGroup(caption);
  if (group == nullptr) return nullptr;
  group->SetHorzAlign(1);
  group->SetVertAlign(1);
  return group;
}
