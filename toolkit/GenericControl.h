// CGenericControl: the base of every visual element of the toolkit.
//
// A control is a node of a tree rooted in a dialog: it knows its parent, owns its first
// child and its next sibling, carries layout properties and state flags, and answers
// the virtual hooks that the dialog's routing calls. Interactive controls own one native
// child window that they paint themselves; containers and spacers have none. Stored
// rectangles are in the client coordinates of the root dialog. [UI thread]
//
// Operations are grouped by concern:
//   GenericControl.cpp         construction, destruction, the child chain
//   GenericControl_Window.cpp  realisation, the native window, coordinates, cursors
//   GenericControl_ContextMenu.cpp  the context-menu provider and showing its menu
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "toolkit/Geometry.h"
#include "toolkit/LayoutAlign.h"
#include "toolkit/WindowClassDesc.h"

class CApplication;  // the application layer's object; opaque to the toolkit
class CBlankControl;
class CContextMenuProvider;
class CFilterDropDown;
class CFilterLabel;
class CFilterParamGroup;
class CFilterSlider;
class CTabBar;
class CValueList;
class CGenericDialog;
class ControlDraw;

// Where a painter reads the interface settings: the preferences of the application
// whose window the control belongs to. Its own small interface, so that code which
// only passes a painter on needs none of the control's code.
class CPreferenceSource {
 public:
  // The current value of a preference, or the fallback when there is none.
  virtual int32_t GetPreferenceValue(int32_t id, int32_t fallback) = 0;

 protected:
  ~CPreferenceSource() = default;
};

class CGenericControl : public CPreferenceSource {
 public:
  static constexpr int32_t kMaxChildren = 40;

  CGenericControl(CGenericControl* parent, const char* text);
  CGenericControl(const CGenericControl&) = delete;
  CGenericControl& operator=(const CGenericControl&) = delete;
  // Destroys the first child and the next sibling (so a detached subtree goes whole),
  // leaves the dialog's collection and destroys the native window.
  virtual ~CGenericControl();

  // ---- Layout properties
  virtual int32_t GetHorzAlign() const { return fHorzAlign; }
  virtual void SetHorzAlign(int32_t align) { fHorzAlign = align; }
  virtual int32_t GetVertAlign() const { return fVertAlign; }
  virtual void SetVertAlign(int32_t align) { fVertAlign = align; }
  virtual int32_t GetWidth() const { return fWidth; }
  virtual void SetWidth(int32_t width) { fWidth = width; }
  virtual int32_t GetHeight() const { return fHeight; }
  virtual void SetHeight(int32_t height) { fHeight = height; }
  virtual int32_t GetMargin() const { return fMargin; }
  virtual void SetMargin(int32_t margin) { fMargin = margin; }
  virtual int32_t GetLeftOffset() const { return fLeftOffset; }
  virtual void SetLeftOffset(int32_t offset) { fLeftOffset = offset; }
  virtual int32_t GetTopOffset() const { return fTopOffset; }
  virtual void SetTopOffset(int32_t offset) { fTopOffset = offset; }
  virtual int32_t GetRightOffset() const { return fRightOffset; }
  virtual void SetRightOffset(int32_t offset) { fRightOffset = offset; }
  virtual int32_t GetBottomOffset() const { return fBottomOffset; }
  virtual void SetBottomOffset(int32_t offset) { fBottomOffset = offset; }
  virtual void GetOrigin(CPoint& origin) const { origin = fOrigin; }
  virtual void SetOrigin(int32_t x, int32_t y) { fOrigin = CPoint{x, y}; }
  virtual bool IsGroupStart() const { return fGroupStart; }
  virtual void SetGroupStart(bool flag) { fGroupStart = flag; }
  virtual bool HasTextShadow() const { return fTextShadow; }
  virtual void SetTextShadow(bool flag) { fTextShadow = flag; }

  // ---- The child chain
  virtual int32_t GetMaxChildren() const { return kMaxChildren; }
  // Links the child after the last one; false (nothing changed) when the chain is full.
  virtual bool AppendChild(CGenericControl* child);
  // AppendChild; a child that cannot be taken is destroyed and null returned.
  virtual CGenericControl* AddChild(std::unique_ptr<CGenericControl> child);
  // Links the child in front of the sibling; at the front for a null sibling, at the
  // end for a sibling not in the chain; false when the chain is full.
  virtual bool InsertChildBefore(CGenericControl* sibling, CGenericControl* child);
  virtual CGenericControl* AddChildBefore(CGenericControl* sibling,
                                          std::unique_ptr<CGenericControl> child);
  // Unlinks the child at a zero-based index and hands it over; null when out of range.
  virtual std::unique_ptr<CGenericControl> DetachChild(int32_t index);
  virtual bool DeleteChild(int32_t index);
  virtual CGenericControl* GetChild(int32_t index) const;
  virtual int32_t GetChildCount() const;
  virtual CGenericControl* GetFirstChild() const { return fFirstChild; }
  virtual void SetFirstChild(CGenericControl* child) { fFirstChild = child; }
  CGenericControl* GetNextSibling() const { return fNextSibling; }
  CGenericControl* GetParent() const { return fParent; }

  // ---- Factories: a control with this container as parent, bound to the value of the
  // code where it edits one, added in one call. Null when the container refused it (it
  // is destroyed) or no value has the code.
  CBlankControl* AddBlankControl();
  CFilterLabel* AddLabel(const char* text);
  // A null caption takes the value's own label.
  CFilterDropDown* AddValueDropDown(const char* caption, int32_t code, CValueList& values);
  // Shown as a percentage with percent set; signed when the value's minimum is negative.
  CFilterSlider* AddValueSlider(const char* caption, int32_t code, bool percent, CValueList& values);
  CFilterParamGroup* AddParamGroup(const char* caption);
  CTabBar* AddTabBar();

  // ---- Exclusion from layout passes
  virtual void SetExcluded(bool flag) { fExcluded = flag; }
  // True when this control or an ancestor is excluded.
  virtual bool IsExcluded() const;
  virtual void ClearExcluded() { fExcluded = false; }

  // ---- The native window
  virtual const CWindowClassDesc* GetWindowClassDesc() const { return nullptr; }
  virtual void CreateNativeWindow();
  virtual bool WantsNativeWindow() const {
    return GetWindowClassDesc() != nullptr && fWantsNativeWindow;
  }
  virtual void SetWantsNativeWindow(bool flag) { fWantsNativeWindow = flag; }
  virtual bool IsOwnerDrawn() const { return true; }
  virtual void DestroyNativeWindow();

  // ---- Geometry
  // Stores the rectangle, then moves the window unless excluded.
  virtual void SetRect(const CRect& rect);
  virtual void SetSize(int32_t width, int32_t height);
  virtual void MoveTo(int32_t x, int32_t y);
  virtual void Offset(int32_t dx, int32_t dy);
  virtual const CRect* GetRect() const { return &fRect; }

  // ---- Texts
  virtual void SetText(const char* text);
  virtual const char* GetText() const { return fText.c_str(); }
  // The native window's own text (what the user typed into an edit box): into a buffer
  // of size bytes, always terminated, answering the bytes copied; or whole.
  int32_t ReadWindowText(char* buffer, int32_t size) const;
  std::string ReadWindowText() const;
  virtual void SetToolTip(const char* text);
  const char* GetToolTip() const { return fToolTip.c_str(); }
  virtual const char* GetToolTipAt(CPoint point) const;
  virtual void GetToolTipRectAt(CPoint point, CRect& rect) const;
  virtual int32_t EstimateTextWidth() const { return static_cast<int32_t>(fText.size()) * 6; }

  // ---- Identity
  virtual int32_t GetNativeId() const { return fNativeId; }
  void SetNativeId(int32_t id) { fNativeId = id; }
  virtual void SetCommandId(int32_t id) { fCommandId = id; }
  virtual int32_t GetCommandId() const { return fCommandId; }
  virtual NativeWindow GetWindow() const { return fWindow; }
  virtual bool HasWindow() const { return fWindow != nullptr; }
  NativeWindow GetSecondWindow() const { return fSecondWindow; }
  virtual void SetFontCode(int32_t code) { fFontCode = code; }
  virtual int32_t GetFontCode() const { return fFontCode; }
  virtual void SetStyle(int32_t word) { fStyle = word; }
  virtual int32_t GetStyle() const { return fStyle; }

  // ---- The tree's root and owners
  virtual NativeWindow GetRootWindow() const;
  virtual CGenericDialog* GetRoot();
  virtual CApplication* GetApplication();
  // The current value of a preference of the application, or the fallback when there
  // is no application or no such preference.
  int32_t GetPreferenceValue(int32_t id, int32_t fallback) override;
  // The nearest ancestor with a native window; the root for a control without parent.
  virtual CGenericControl* GetDrawWindowOwner();

  // ---- Rectangles
  virtual void GetClientRectAtOrigin(CRect& rect);
  virtual void GetWindowRect(CRect& rect);
  virtual void GetClientRect(CRect& rect);
  virtual void GetScreenRect(CRect& rect);

  // ---- Realisation, state and redraw
  virtual void Realize(bool refresh);
  virtual void Refresh() {}
  virtual void RefreshIfBound() {
    if (IsBoundToValue()) Refresh();
  }
  virtual void Show(bool flag);
  virtual void ReapplyShown() {
    if (fShown) Show(true);
  }
  virtual void Enable(bool flag);
  virtual void SetEnableAllowed(bool flag) { fEnableAllowed = flag; }
  virtual bool IsEnableAllowed() const { return fEnableAllowed; }
  virtual void SetDrawn(bool flag);
  virtual bool IsEffectivelyDrawn() const;
  virtual void Invalidate(bool updateNow, bool erase);
  virtual void SetCursorResource(int32_t id);
  virtual bool IsShown() const { return fShown; }
  virtual bool IsEnabled() const { return fEnabled; }
  virtual bool IsHovered() const { return fHovered; }
  virtual bool HasFocus() const;
  virtual void SetFocus();
  virtual bool ContainsPoint(CPoint point) const { return fRect.ContainsInclusive(point); }
  virtual bool IsBoundToValue() const { return false; }
  virtual bool IsFocusable() const { return false; }
  virtual int32_t GetLayoutHeight() const { return GetHeight(); }
  virtual int32_t GetLayoutWidth() const { return GetWidth(); }
  virtual CGenericControl* AsControl() { return this; }
  virtual bool AcceptsMouse() const { return false; }
  virtual bool SuppressToolTip() const { return false; }
  virtual bool IsActive();
  virtual void CaptureMouse();
  virtual void ReleaseMouse();
  virtual bool IsHovered2() const { return fHovered; }
  virtual void SetHovered(bool flag) { fHovered = flag; }
  virtual int32_t GetTag() const { return fTag; }
  virtual void SetTag(int32_t tag) { fTag = tag; }

  // ---- Context menus
  // Holds the provider (one reference, taken by whoever looked it up) and releases the
  // one held before; the destructor releases it too.
  virtual void SetContextMenuProvider(CContextMenuProvider* provider);
  CContextMenuProvider* GetContextMenuProvider() const { return fContextMenuProvider; }
  // Shows the provider's menu at a point of the control window's client area, with
  // each item's state from the hooks below, and sends the choice (0 for none) up as a
  // command.
  virtual void ShowContextMenu(CPoint point);
  virtual bool IsContextItemEnabled(int32_t /*id*/) { return true; }
  virtual bool IsContextItemChecked(int32_t /*id*/) { return false; }
  virtual const char* GetContextItemText(int32_t /*id*/) { return nullptr; }

  virtual void GetBackgroundColor(ColorRef& colour, ControlDraw& painter);
  // Fills the client area with the background colour; answers the area.
  CRect FillBackground(ControlDraw& painter);
  virtual void SetUserData(int32_t word) { fUserWord = word; }
  int32_t GetUserData() const { return fUserWord; }

  // ---- Input hooks, called by the dialog's routing
  // A command travels up the parent chain until a dialog handles it; true when one did.
  virtual bool OnCommand(CGenericControl* source, CPoint argument, int32_t commandId);
  virtual void OnMouseMove(CPoint /*point*/) {}
  virtual void OnMouseDrag(CPoint /*point*/) {}
  virtual void OnLeftButtonDown(CPoint /*point*/) {}
  virtual void OnLeftButtonUp(CPoint /*point*/) {}
  virtual void OnRightButtonDown(CPoint point);
  virtual void OnRightButtonUp(CPoint /*point*/) {}
  virtual void OnMouseLeave() {}
  virtual void OnMouseEnter() {}
  virtual void OnDoubleClick(CPoint /*point*/) {}
  virtual void OnMouseWheel(CPoint /*point*/, int32_t /*delta*/) {}
  virtual void OnMouseWheelScroll(CPoint /*point*/, int32_t /*delta*/) {}
  virtual void OnClick(CPoint /*point*/) {}
  virtual bool OnKeyDown(int32_t /*key*/) { return false; }
  virtual bool OnKeyUp(int32_t /*key*/) { return false; }
  virtual bool OnSetCursor(CPoint point);
  virtual void Draw(ControlDraw& /*painter*/) {}
  virtual void DrawContents(ControlDraw& /*painter*/) {}
  virtual void MarkStale() {}

  // ---- Cursors: resources of the plug-in, or system cursors
  virtual void SetOpenHandCursor() { SetCursorResource(129); }
  virtual void SetClosedHandCursor() { SetCursorResource(130); }
  virtual void SetPointingHandCursor() { SetCursorResource(128); }
  virtual void SetCrossCursor() { SetCursorResource(132); }
  virtual void SetZoomInCursor() { SetCursorResource(133); }
  virtual void SetZoomOutCursor() { SetCursorResource(134); }
  virtual void SetMagnifierCursor() { SetCursorResource(136); }
  virtual void SetArrowCursor();
  virtual void SetWaitCursor();
  virtual void SetIBeamCursor();
  virtual void SetHorizontalResizeCursor() { SetCursorResource(137); }
  virtual void SetVerticalResizeCursor() { SetCursorResource(138); }
  virtual void SetEyedropperCursor() { SetCursorResource(139); }
  virtual void SetEyedropperPlusCursor() { SetCursorResource(140); }
  int32_t GetCursorId() const { return fCursorId; }

  virtual void OnFocusChanged(bool /*gained*/) {}
  virtual void OnDialogMouseDown() {}

  // ---- Window side, called by the control window procedure
  // The pointer moved over the window while no window holds the capture: true when it
  // just entered (the hover flag was clear), after OnMouseEnter ran.
  bool NotePointerInside();
  // The pointer left the window while no window holds the capture.
  void NotePointerLeft();
  // The window is going away under us (the dialog's window died first): forget it.
  void ForgetNativeWindow();
  // The window procedure the toolkit replaced when it subclassed the window.
  void* GetSavedWndProc() const { return fSavedWndProc; }
  void SetSavedWndProc(void* proc) { fSavedWndProc = proc; }

 protected:
  // Links a new child after it was checked against the limit.
  void LinkAfterLast(CGenericControl* child);
  // The window side of SetRect: moves the window to the rectangle, made relative to
  // the draw-window owner when that is not the root dialog.
  void MoveWindowToRect();
  // Destroys every child (used by a dialog while it is still a dialog).
  void DeleteChildren();
  // Decides whether an Enable call applies. While a dialog restores its children after
  // an activation, a control that its own logic disabled stays disabled; any other call
  // records whether the logic disabled it.
  bool AcceptEnable(bool flag);
  // The enabled flag and the window follow.
  void ApplyEnabled(bool flag);
  // Open while a dialog restores its children's enabled state.
  static int32_t sEnableRestoreDepth;

  void* fSavedWndProc = nullptr;
  int32_t fHorzAlign = 0;
  int32_t fVertAlign = 0;
  int32_t fWidth = 0;
  int32_t fHeight = 0;
  int32_t fMargin = 0;
  int32_t fLeftOffset = 0;
  int32_t fTopOffset = 0;
  int32_t fRightOffset = 0;
  int32_t fBottomOffset = 0;
  CPoint fOrigin;
  bool fGroupStart = false;
  bool fTextShadow = false;
  CGenericControl* fFirstChild = nullptr;   // owned
  CGenericControl* fParent;                 // not owned
  CGenericControl* fNextSibling = nullptr;  // owned
  bool fWantsNativeWindow = true;
  NativeWindow fWindow = nullptr;
  NativeWindow fSecondWindow = nullptr;
  int32_t fCursorId = 0;
  int32_t fCommandId = 0;
  int32_t fNativeId = 0;
  CRect fRect;
  std::string fText;
  std::string fToolTip;
  int32_t fStyle = 0;
  int32_t fFontCode = 0;
  bool fShown = true;
  bool fEnabled = true;
  bool fEnableAllowed = true;
  bool fDrawn = true;
  bool fHovered = false;
  bool fExcluded = false;
  bool fLogicDisabled = false;  // the last Enable outside a restore was Enable (false)
  int32_t fTag = 0;
  int32_t fUserWord = 0;
  CContextMenuProvider* fContextMenuProvider = nullptr;  // one reference held

 private:
  friend class CGenericDialog;
  // The dialog whose collection holds this control; left on destruction.
  CGenericDialog* fRegisteredIn = nullptr;
};
