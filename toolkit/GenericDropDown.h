// CGenericDropDown: a closed field that opens a popup list. The popup is a borderless
// modeless dialog (CGenericDropDownDlg) holding a tree list (CGenericDropDownTreeControl)
// in a content group, with room for controls above and below the list. The field is a
// windowless container: its parts (the arrow, an optional caption label, and in the
// concrete kinds a face or a text box) are siblings in the field's parent, kept out of
// the stacking layout and placed by the field's SetRect. One dialog has at most one open
// popup; the dialog records it so that moving the dialog closes it and the dialog's
// caption keeps its active look meanwhile. [UI thread]
//
// Operations are grouped by concern:
//   GenericDropDown.cpp        the field: parts, placement, passing on, input, lifecycle
//   GenericDropDown_Popup.cpp  opening and closing, placing the popup, the popup dialog
//                              and its list
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/GenericDialog.h"
#include "toolkit/PushButtons.h"
#include "toolkit/TreeControl.h"

class CFilterLabel;
class CFilterParamGroup;
class CGenericDropDown;

// The popup's list: a selection by the user with an item closes the popup; opening or
// closing an item fits the popup to the list again.
class CGenericDropDownTreeControl : public CTreeControl {
 public:
  CGenericDropDownTreeControl(CGenericControl* parent, CGenericDropDown* dropDown);

  CGenericDropDown* GetDropDown() const { return fDropDown; }
  // While set, a new rectangle only moves the list: the popup placement has laid the
  // rows out for the size already.
  void SetIgnoreResize(bool flag) { fIgnoreResize = flag; }
  // Lays the rows out for a width (-1: without one) and answers the content size.
  void MeasureRows(int32_t width, int32_t& contentWidth, int32_t& contentHeight);

  void SetRect(const CRect& rect) override;
  void OnSelectionChanged(bool byUser) override;
  void OnExpandToggled() override;

 private:
  CGenericDropDown* fDropDown;  // not owned: owns the popup that owns this list
  bool fIgnoreResize = false;
};

class CGenericDropDownDlg : public CGenericDialog {
 public:
  static constexpr int32_t kInitialWidth = 400;
  static constexpr int32_t kInitialHeight = 370;

  CGenericDropDownDlg(CGenericDropDown* dropDown, CApplication* application);

  CGenericDropDown* GetDropDown() const { return fDropDown; }
  CFilterParamGroup* GetContentGroup() const { return fContent; }

  void BuildControls() override;
  void Realize(bool refresh) override;
  void LayoutControls() override;
  // Losing the activation closes the popup (unless its caption is frozen); when the
  // click that took it lands on the field, that click must not open it again.
  void OnActivate(bool active) override;
  // Enter and Escape close the popup.
  bool OnKeyDown(int32_t key) override;
  bool ErasesBackground() const override { return false; }
  // Destroys the window without giving anything back to an owner: a popup disabled
  // nothing and activated nothing.
  void DestroyPopupWindow();

 private:
  // The parameter group takes the client area; its children are placed one by one.
  void LayoutWithoutDrawing();

  CGenericDropDown* fDropDown;           // not owned: holds this popup
  CFilterParamGroup* fContent = nullptr;  // a child of the parameter group
};

class CGenericDropDown : public CGenericContainer {
 public:
  static constexpr int32_t kDefaultMaxPopupHeight = 2000;
  static constexpr int32_t kDefaultCaptionWidth = 80;

  // The arrow and a caption (for a caption text that is not null) join the parent. The
  // owner dialog is the parent's root when none is given.
  CGenericDropDown(CGenericControl* parent, const char* caption, CGenericDialog* ownerDialog);
  // Hides the popup (only that, when the owner dialog is gone), then destroys its window.
  ~CGenericDropDown() override;

  // ---- Hooks of the derived kinds
  // Controls above the list, made before it; below it, made after it.
  virtual void BuildPopupHeader(CFilterParamGroup& /*content*/) {}
  virtual void BuildPopupFooter(CFilterParamGroup& /*content*/) {}
  // Fills the list: after the field is realised, and whenever the owner's data change.
  virtual void FillList() {}
  virtual void ShowPopup(bool open);
  // Sizes the popup to its list inside the work area; placing chooses the side and the
  // left edge anew, move takes that edge even when it lies right of the current one.
  virtual void PlacePopup(bool placing, bool move);
  virtual void OnItemSelected(CTreeItem* /*item*/, bool /*byUser*/) {}
  // Read by item drawers.
  virtual int32_t GetDrawerOptionA() const { return 2; }
  virtual int32_t GetDrawerOptionB() const { return 3; }
  // The field less the arrow at its right end.
  virtual void GetListRect(CRect& rect) const;

  // ---- Parts and settings
  CGenericDropDownDlg& GetPopup() { return fPopup; }
  CGenericDropDownTreeControl* GetList() const { return fList; }
  void SetList(CGenericDropDownTreeControl* list) { fList = list; }
  CMenuButton* GetArrow() const { return fArrow; }
  CFilterLabel* GetCaption() const { return fCaption; }
  int32_t GetPopupWidth() const { return fPopupWidth; }
  void SetPopupWidth(int32_t width) { fPopupWidth = width; }
  int32_t GetMaxPopupHeight() const { return fMaxPopupHeight; }
  void SetMaxPopupHeight(int32_t height) { fMaxPopupHeight = height; }
  int32_t GetCaptionWidth() const { return fCaptionWidth; }
  void SetCaptionWidth(int32_t width) { fCaptionWidth = width; }
  bool IsClosed() const { return fClosed; }
  bool IsPopupMade() const { return fPopupMade; }
  bool GetNoReopen() const { return fNoReopen; }
  void SetNoReopen(bool flag) { fNoReopen = flag; }
  CGenericDialog* GetOwnerDialog();
  // The list's selected item, or null (also without a list).
  CTreeItem* GetSelectedItem() const;

  // ---- Overrides
  void Realize(bool refresh) override;
  void SetRect(const CRect& rect) override;
  void Enable(bool flag) override;
  void Show(bool flag) override;
  void Refresh() override;
  void SetFocus() override;
  bool OnKeyDown(int32_t key) override;
  bool OnKeyUp(int32_t key) override;
  void OnLeftButtonUp(CPoint point) override;
  void OnClick(CPoint point) override;
  void OnMouseWheel(CPoint point, int32_t delta) override;
  bool IsHovered2() const override;

 protected:
  // A part of the field: a sibling in the parent that the stacking layout leaves alone.
  // Null when the parent refused it.
  template <typename T>
  T* AddPart(std::unique_ptr<T> part) {
    part->SetHorzAlign(kAlignNotLaidOut);
    part->SetVertAlign(kAlignNotLaidOut);
    return GetParent() != nullptr ? static_cast<T*>(GetParent()->AddChild(std::move(part))) : nullptr;
  }
  // Moves the list's selection (MoveSelection's directions), reporting the change.
  void MoveListSelection(int32_t direction);
  // The kind's face (a selection button or a text box): enabled, shown, refreshed and
  // focused with the field, and hovered for it.
  void SetFacePart(CGenericControl* part) { fFacePart = part; }
  // The arrow, the caption and the face that exist.
  std::vector<CGenericControl*> Parts() const;

 private:
  CGenericDropDownDlg fPopup;
  CGenericDropDownTreeControl* fList = nullptr;  // owned by the popup
  bool fPopupMade = false;
  int32_t fPopupWidth = 0;
  int32_t fMaxPopupHeight = kDefaultMaxPopupHeight;
  CMenuButton* fArrow = nullptr;    // a child of the parent
  CFilterLabel* fCaption = nullptr;  // a child of the parent
  CGenericControl* fFacePart = nullptr;  // a child of the parent
  int32_t fCaptionWidth = kDefaultCaptionWidth;
  bool fNoReopen = false;
  CGenericDialog* fOwnerDialog;  // not owned
  bool fClosed = true;
  bool fClosing = false;
};

// A drop-down whose face, a selection button, shows the selected item.
class CComboDropDown : public CGenericDropDown {
 public:
  CComboDropDown(CGenericControl* parent, const char* caption, CGenericDialog* ownerDialog);

  CSelectionButton* GetFace() const { return fFace; }

  void SetRect(const CRect& rect) override;
  void OnItemSelected(CTreeItem* item, bool byUser) override;

 private:
  CSelectionButton* fFace = nullptr;  // a child of the parent
};
