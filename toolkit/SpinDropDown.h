// CSpinDropDown: a drop-down whose face is two small spin buttons that step through
// something without opening the list (the tab bar's strip, the filter window's
// history); the arrow still opens the list. A derived class says what a step does and
// whether it is possible; the buttons and the arrow are enabled only while their step
// (or, for the arrow, either step) is possible. [UI thread]
#pragma once

#include <cstdint>

#include "toolkit/GenericDropDown.h"

class CSpinDropDown;

// A spin button: the first one steps forward, the second back. It is placed by its
// drop-down, and acts on the press (then every 100 ms after 500 ms while held) when it
// repeats on hold, else on the click.
class CSpinDropDownButton : public CPushButton {
 public:
  CSpinDropDownButton(CGenericControl* parent, CSpinDropDown* owner, bool first);

  bool IsFirst() const { return fFirst; }
  // The drop-down places its buttons (PlaceAt); other placements do nothing.
  void SetRect(const CRect& /*rect*/) override {}
  void PlaceAt(const CRect& rect) { CPushButton::SetRect(rect); }
  // Steps when the step is possible.
  void Act();

  void OnLeftButtonDown(CPoint point) override;
  void OnClick(CPoint point) override;

 private:
  CSpinDropDown* fOwner;  // not owned: places and enables this button
  bool fFirst;
};

class CSpinDropDown : public CGenericDropDown {
 public:
  CSpinDropDown(CGenericControl* parent, const char* caption, CGenericDialog* ownerDialog);

  virtual void StepFirst() = 0;
  virtual void StepSecond() = 0;
  virtual bool CanStepFirst() = 0;
  virtual bool CanStepSecond() = 0;
  virtual bool CanOpen() { return CanStepFirst() || CanStepSecond(); }

  // Each button (and the arrow) enabled while the drop-down is and its step is possible.
  void UpdateButtons();
  void SetButtonFrameStyle(int32_t style);
  CSpinDropDownButton* GetFirstButton() const { return fFirst; }
  CSpinDropDownButton* GetSecondButton() const { return fSecond; }

  // The caption and arrow as for every drop-down, then the first button on the right
  // half of the list rectangle and the second on the left half.
  void SetRect(const CRect& rect) override;
  void Enable(bool flag) override;
  void Show(bool flag) override;
  void Refresh() override;

 private:
  CSpinDropDownButton* fFirst = nullptr;   // a child of the parent
  CSpinDropDownButton* fSecond = nullptr;  // a child of the parent
};
