// The buttons built on CGenericButton: the push button with its default flag, the
// arrow and the face of a drop-down, the close cross of a tab and the image button of
// a caption bar. [UI thread]
#pragma once

#include <cstdint>

#include "toolkit/GenericButton.h"

// A push button: centred text, and the default button of a dialog draws its focus
// outline in a lighter colour while another control has the focus.
class CPushButton : public CGenericButton {
 public:
  CPushButton(CGenericControl* parent, const char* text);

  bool IsDefault() const { return fDefault; }
  void SetDefault(bool flag) { fDefault = flag; }
  int32_t GetUserValue() const { return fUserValue; }
  void SetUserValue(int32_t value) { fUserValue = value; }

  ColorRef GetTextColour(ControlDraw& painter) override;
  bool DrawsAsFocused() const override { return HasFocus() || fDefault; }

 private:
  bool fDefault = false;
  int32_t fUserValue = 0;
};

// The part of a drop-down that its buttons hand their input to: the drop-down itself,
// seen as a control.
class CDropDownPart : public CPushButton {
 public:
  CDropDownPart(CGenericControl* parent, const char* text, CGenericControl* owner)
      : CPushButton(parent, text), fOwner(owner) {}
  CGenericControl* GetOwner() const { return fOwner; }

  // Press and release reach the button first, then the owner; click, keys and the
  // wheel go to the owner only.
  void OnLeftButtonDown(CPoint point) override;
  void OnLeftButtonUp(CPoint point) override;
  void OnClick(CPoint point) override;
  bool OnKeyDown(int32_t key) override;
  bool OnKeyUp(int32_t key) override;
  void OnMouseWheel(CPoint point, int32_t delta) override;

 private:
  CGenericControl* fOwner;  // not owned: the drop-down this part belongs to
};

// The arrow at the right end of a drop-down: 19 pixels wide, placed by its owner.
class CMenuButton : public CDropDownPart {
 public:
  static constexpr int32_t kWidth = 19;
  CMenuButton(CGenericControl* parent, CGenericControl* owner) : CDropDownPart(parent, "", owner) {}

  // The owner places the arrow (PlaceAtOwner); other placements do nothing.
  void SetRect(const CRect& /*rect*/) override {}
  // The owner's rectangle less everything left of its last 19 pixels.
  void PlaceAtOwner();
  bool IsFocusable() const override { return true; }
  void Draw(ControlDraw& painter) override;
};

// The face of a combo drop-down: a push button with left-aligned text that shows the
// selected item, placed on the owner's list rectangle.
class CSelectionButton : public CDropDownPart {
 public:
  CSelectionButton(CGenericControl* parent, CGenericControl* owner);
  // Two blanks, then the text of the owner drop-down's selected list item; redrawn.
  void UpdateCaption();
};

// The close cross of a tab. The tab bar sets its look (pressed, hovered) and reads
// whether a close was asked for.
class CTabCloseButton : public CPushButton {
 public:
  CTabCloseButton(CGenericControl* parent, CGenericControl* tab)
      : CPushButton(parent, "x"), fTab(tab) {}

  CGenericControl* GetTab() const { return fTab; }
  void SetPressedLook(bool flag) { fPressedLook = flag; }
  void SetHoverLook(bool flag) { fHoverLook = flag; }
  bool IsCloseRequested() const { return fCloseRequested; }
  void SetCloseRequested(bool flag) { fCloseRequested = flag; }

  bool IsPressed() override { return fPressedLook; }
  bool IsHovered() const override { return fHoverLook; }
  bool IsEnabled() const override;
  void OnClick(CPoint /*point*/) override { fCloseRequested = true; }
  void DrawBackground(ControlDraw& /*painter*/, const CRect& /*rect*/) override {}
  void DrawFace(ControlDraw& painter, const CRect& rect) override;

 private:
  CGenericControl* fTab;  // not owned: the tab this button closes
  bool fPressedLook = false;
  bool fHoverLook = false;
  bool fCloseRequested = false;
};

// An image button without text: the 17 x 17 caption buttons of parameter groups. A
// click sends its command id up.
class CImagePushButton : public CGenericButton {
 public:
  CImagePushButton(CGenericControl* parent, int32_t commandId, int32_t bitmapId,
                   int32_t disabledBitmapId, const char* toolTip);
};
