/*
 * Turns presses on two spin buttons into the step methods of a derived class. A button asks its
 * drop-down whether the step is possible before it steps, and UpdateButtons puts the same answers
 * into the enabled states. The buttons have the drop-down's parent as their parent, so placing,
 * showing and refreshing are passed on to them here.
 */
#include "toolkit/SpinDropDown.h"

#include <memory>

// ---- CSpinDropDownButton ---------------------------------------------------------------------------

CSpinDropDownButton::CSpinDropDownButton(CGenericControl* parent, CSpinDropDown* owner, bool first)
    : CPushButton(parent, ""), fOwner(owner), fFirst(first) {}

void CSpinDropDownButton::Act() {
  if (fFirst) {
    if (fOwner->CanStepFirst()) fOwner->StepFirst();
  } else if (fOwner->CanStepSecond()) {
    fOwner->StepSecond();
  }
}

void CSpinDropDownButton::OnLeftButtonDown(CPoint point) {
  CPushButton::OnLeftButtonDown(point);
  // OnClick tests the opposite condition, so one press and release cannot step twice.
  if (GetRepeatOnHold()) Act();
}

void CSpinDropDownButton::OnClick(CPoint point) {
  CPushButton::OnClick(point);
  if (!GetRepeatOnHold()) Act();
}

// ---- CSpinDropDown -------------------------------------------------------------------------------

CSpinDropDown::CSpinDropDown(CGenericControl* parent, const char* caption, CGenericDialog* ownerDialog)
    : CGenericDropDown(parent, caption, ownerDialog) {
  // The step methods are still pure virtual while this constructor runs, so UpdateButtons must
  // wait until the derived object exists.
  fFirst = AddPart(std::make_unique<CSpinDropDownButton>(parent, this, true));
  fSecond = AddPart(std::make_unique<CSpinDropDownButton>(parent, this, false));
}

void CSpinDropDown::UpdateButtons() {
  const bool enabled = IsEnabled();
  if (fFirst != nullptr) {
    fFirst->Enable(enabled && CanStepFirst());
    fFirst->Invalidate(false, false);
  }
  if (fSecond != nullptr) {
    fSecond->Enable(enabled && CanStepSecond());
    fSecond->Invalidate(false, false);
  }
  if (GetArrow() != nullptr) {
    GetArrow()->Enable(enabled && CanOpen());
    GetArrow()->Invalidate(false, false);
  }
}

// Places nothing: the extra pixel of a framed button comes with the next SetRect.
void CSpinDropDown::SetButtonFrameStyle(int32_t style) {
  for (CGenericButton* button : {static_cast<CGenericButton*>(fFirst), static_cast<CGenericButton*>(fSecond),
                                 static_cast<CGenericButton*>(GetArrow())}) {
    if (button != nullptr) button->SetFrameStyle(style);
  }
}

void CSpinDropDown::SetRect(const CRect& rect) {
  CGenericDropDown::SetRect(rect);
  CRect list;
  GetListRect(list);
  // A list from 10 to 50 splits at 30: the first button gets 30 to 50, the second 10 to 30, or 10
  // to 31 when framed.
  const int32_t middle = (list.left + list.right) / 2;
  // Framed buttons take one pixel more to the right, so that neighbouring frames overlap.
  auto place = [](CSpinDropDownButton* button, CRect area) {
    if (button == nullptr) return;
    if (button->GetFrameStyle() > 0) area.right += 1;
    button->PlaceAt(area);
  };
  place(fFirst, CRect{middle, list.top, list.right, list.bottom});
  place(fSecond, CRect{list.left, list.top, middle, list.bottom});
}

void CSpinDropDown::Enable(bool flag) {
  CGenericDropDown::Enable(flag);
  // Runs after the base call because it reads IsEnabled; a button whose step is impossible ends up
  // disabled even when the flag is true.
  UpdateButtons();
}

void CSpinDropDown::Show(bool flag) {
  CGenericDropDown::Show(flag);
  if (fFirst != nullptr) fFirst->Show(flag);
  if (fSecond != nullptr) fSecond->Show(flag);
}

void CSpinDropDown::Refresh() {
  CGenericDropDown::Refresh();
  if (fFirst != nullptr) fFirst->Refresh();
  if (fSecond != nullptr) fSecond->Refresh();
}
