// CGenericDialog: the toolkit's top-level window and the root of a control tree.
//
// A subclass builds its controls (BuildControls); the dialog becomes a real window from
// an in-memory template whose dialog procedure is GrainmendProc, and then runs modally
// in its own message loop (DoModal) or stays as a hidden modeless popup
// (CreateModeless) whose messages the running loop routes. The dialog keeps a flat
// collection of its realised controls for hit testing, focus and tool tips, and every
// live dialog is listed process-wide. [UI thread]
//
// Operations are grouped by concern:
//   GenericDialog.cpp           lifecycle, the collection, the live list, closing, DoModal
//   GenericDialog_Routing.cpp   RouteMessage (the loop's body), keys, the grip, popups
//   GenericDialog_Geometry.cpp  focus order, hit tests, SetClientSize, work areas, shell
//   GenericDialog_ButtonBar.cpp OK and Cancel, the button bar
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/GenericContainer.h"
#include "toolkit/UiMessage.h"

class CCancelButton;
class CFilterParamGroup;
class COKButton;

class CGenericDialog : public CGenericContainer {
 public:
  static constexpr int32_t kFirstNativeId = 1000;
  static constexpr int32_t kGripSize = 18;
  enum EResult : int32_t { kResultNone = 0, kResultOK = 1, kResultCancel = 2 };

  explicit CGenericDialog(CApplication* application);
  ~CGenericDialog() override;

  // ---- Overrides of the control operations
  NativeWindow GetRootWindow() const override { return fWindow; }
  CGenericDialog* GetRoot() override { return this; }
  void Offset(int32_t x, int32_t y) override;  // moves the window to a screen position
  void GetClientRectAtOrigin(CRect& rect) override;
  void GetWindowRect(CRect& rect) override;
  void Realize(bool refresh) override;
  void GetBackgroundColor(ColorRef& colour, ControlDraw& painter) override;

  // ---- Dialog operations
  virtual CFilterParamGroup* GetParamGroup() const { return fParamGroup; }
  virtual void SetParamGroup(CFilterParamGroup* group) { fParamGroup = group; }
  virtual bool IsBuilt() const { return fBuilt; }
  virtual void SetBuilt(bool flag) { fBuilt = flag; }
  CApplication* GetApplication() override { return fApplication; }
  virtual void SetApplication(CApplication* application) { fApplication = application; }
  // Appends a control to the collection (once) and returns its index.
  virtual int32_t RegisterControl(CGenericControl* control);
  virtual void UnregisterControl(CGenericControl* control);
  // Builds the controls; every dialog class ends it with SetBuilt (true).
  virtual void BuildControls() = 0;
  virtual void Relayout(bool /*flag*/) {}
  virtual void OnSize(int32_t /*width*/, int32_t /*height*/) { LayoutControls(); }
  virtual bool IsMaximized();
  virtual void Maximize();
  virtual void LayoutControls() {}
  // Without centre: the window size at its place. With centre: a client size, clamped
  // to the work area, raised to the minimum, centred in the work area.
  virtual void SetClientSize(int32_t width, int32_t height, bool centre);
  virtual void SetSizeLimits(int32_t minWidth, int32_t minHeight, int32_t maxWidth,
                             int32_t maxHeight);
  // Stores the result, gives the owner back its input and activation, destroys the window.
  virtual void Close(int32_t result);
  virtual void InitDialog();
  // Runs the dialog; true when it ended with OK.
  virtual bool DoModal(CGenericControl* owner, const char* title, bool resizable);
  // Creates the popup window hidden; its messages are routed by the running loop.
  virtual bool CreateModeless(CGenericControl* owner, const char* title, bool resizable);
  virtual void Activate();
  virtual void BringToForeground();
  virtual void OnParameterChanged(CGenericControl* /*source*/, bool /*a*/, bool /*b*/) {}
  virtual void OnIdleRefresh(int32_t /*word*/) {}
  virtual void OnDialogOK() {}
  virtual void OnDialogCancel() {}
  virtual bool IsMainDialog() const { return false; }
  virtual void OnCreated() {}
  virtual bool OnOK();
  virtual bool OnCancel(bool fromCloseBox);
  virtual void OnButtonId4() {}
  virtual void OnButtonId3() {}
  virtual void OnButtonId6() {}
  virtual void OnButtonId7() {}
  virtual bool OpenUrl(const char* url);
  virtual bool OpenHelpFile(const char* fileName);
  virtual void OnActivate(bool /*active*/) { OnAltKeyUp(); }
  virtual void FocusMainView() {}
  virtual bool CanUndo() { return true; }
  virtual bool CanRedo() { return true; }
  virtual bool OnShortcutKey(bool /*ctrl*/, bool /*shift*/, bool /*alt*/, int32_t /*key*/) {
    return false;
  }
  // The first registered control that has the focus and is shown and enabled.
  virtual CGenericControl* GetFocusedControl();
  // The first registered control that takes the mouse, is shown and enabled and whose
  // window holds the screen point (edges inclusive).
  virtual CGenericControl* GetControlAt(CPoint screen);
  virtual void OnAltKeyDown() {}
  virtual void OnAltKeyUp() {}
  virtual bool ErasesBackground() const { return true; }

  // ---- The button bar
  // The container the bar buttons go into (the dialog itself when it answers null).
  virtual CGenericContainer* GetButtonBarContainer();
  // Lays the right-side buttons out from the right end (top down when vertical), then
  // the left-side buttons from the left (bottom up when vertical), 5 pixels apart: in
  // the rectangle, or in the bottom strip of 43 pixels, 20 pixels in at both ends
  // unless vertical.
  virtual void LayoutButtonBar(const CRect* rect, bool vertical);
  // A "好" button that is the default, on the right side; null when refused.
  virtual COKButton* AddOKButton();
  // A "取消" button on the right side; null when refused.
  virtual CCancelButton* AddCancelButton();
  // Lays the other children out (mode, spacing), then the bar: in the default strip, or
  // in the container's rectangle moved in by the insets (left, top, right, bottom:
  // each added to its edge).
  virtual void SetupButtonBar(int32_t mode, int32_t spacing, const CRect* insets, bool vertical);
  COKButton* GetOKButton() const { return fOKButton; }
  CCancelButton* GetCancelButton() const { return fCancelButton; }
  std::vector<CGenericControl*>& GetRightSideButtons() { return fRightButtons; }
  std::vector<CGenericControl*>& GetLeftSideButtons() { return fLeftButtons; }

  // ---- The dialog's page
  // The dialog's parameter group: a frameless etched group filling the client area.
  virtual CFilterParamGroup* CreateParamGroup();
  // A group centred on both axes, inside the dialog's parameter group when there is
  // one, else directly in the dialog; null when refused.
  CFilterParamGroup* AddParamGroup(const char* caption);

  // ---- Non-virtual operations
  // The Tab handler: the next (or previous) focusable, shown and enabled control.
  void FocusNext(bool backwards);
  static bool IsLiveDialog(const CGenericDialog* dialog);
  static const std::vector<CGenericDialog*>& LiveDialogs();
  static bool IsCtrlKeyDown();
  static bool IsShiftKeyDown();
  static bool IsAltKeyDown();
  static bool IsKeyDown(int32_t virtualKey);

  // ---- State read by the window procedures and the popups
  int32_t TakeNativeId() { return fNextNativeId++; }
  int32_t GetResult() const { return fResult; }
  void SetResult(int32_t result) { fResult = result; }
  bool IsModeless() const { return fModeless; }
  bool IsResizable() const { return fResizable; }
  bool GetStartMaximized() const { return fStartMaximized; }
  void SetStartMaximized(bool flag) { fStartMaximized = flag; }
  void GetMinClientSize(int32_t& width, int32_t& height) const {
    width = fMinClientWidth;
    height = fMinClientHeight;
  }
  void SetInitialClientSize(int32_t width, int32_t height) {
    fInitialClientWidth = width;
    fInitialClientHeight = height;
  }
  void GetInitialClientSize(int32_t& width, int32_t& height) const {
    width = fInitialClientWidth;
    height = fInitialClientHeight;
  }
  CGenericDialog* GetOpenPopup() const { return fOpenPopup; }
  void SetOpenPopup(CGenericDialog* popup) { fOpenPopup = popup; }
  bool GetFreezeCaption() const { return fFreezeCaption; }
  void SetFreezeCaption(bool flag) { fFreezeCaption = flag; }
  bool GetKeepCaptionActive() const { return fKeepCaptionActive; }
  void SetKeepCaptionActive(bool flag) { fKeepCaptionActive = flag; }
  bool IsHistorySuspended() const { return fHistorySuspended; }
  void SetHistorySuspended(bool flag) { fHistorySuspended = flag; }
  const std::vector<CGenericControl*>& GetControls() const { return fControls; }

  // ---- The loop and the window procedure
  // The loop's body: decides where one queued message goes and calls the controls.
  CRouteOutcome RouteMessage(const CUiMessage& message, CModalLoopState& state);
  // True when this dialog's loop must end (its window is gone, or it saw its destroy).
  bool LoopShouldEnd(const CModalLoopState& state) const;
  // The loop met a quit request: the dialog ends as cancelled.
  void EndByQuit();
  // The dialog a queued message belongs to: its top-level window's dialog when that is
  // this one or a live one, else this dialog.
  CGenericDialog* FindTargetDialog(NativeWindow window);
  // Keyboard and mouse-button messages that reach a modeless dialog's own window:
  // true when handled.
  bool HandleModelessInput(const CUiMessage& message);
  // WM_INITDIALOG: the handle is stored, the controls built and realised.
  void OnWindowCreated(NativeWindow window);
  // Then, once the window is bound to the dialog: the first focusable control (or the
  // dialog itself) takes the focus, unless this is a hidden popup or the dialog is
  // resizable (the main window, which places the focus itself).
  void SetInitialFocus();
  // WM_NCDESTROY: the window and its tool-tip window are gone.
  void OnWindowDestroyed();
  // WM_COMMAND with notification 0: answers the dialog-procedure result.
  bool HandleCommandId(int32_t id);
  // WM_CLOSE (the close box).
  void HandleCloseBox();
  // WM_ACTIVATE: re-enables the children (keeping those the dialog's logic disabled)
  // and tells the dialog.
  void HandleActivate(bool active);
  // The tool-tip text for a tool window at the cursor, or null for none.
  const char* ToolTipTextFor(NativeWindow tool);
  // True when a registered, shown control owns the window.
  bool OwnsItemWindow(NativeWindow window);
  // The control a pointer message concerns (the active child, else the hit control)
  // and the cursor in that control's client coordinates.
  CGenericControl* HitControl(CPoint screen, CPoint& controlPoint);
  // The work area that the last accepted or cancelled dialog stood on, if any.
  static bool GetLastDialogWorkArea(CRect& area);
  static void ForgetLastDialogWorkArea();

 protected:
  // Enables the children again after an activation or a nested dialog, leaving alone
  // the controls that the dialog's own logic disabled.
  void RestoreChildrenEnabled();
  // Gives the window this dialog disabled back its input and activation.
  void ReleaseOwner();
  // Destroys the window (the result as it stands), after ReleaseOwner.
  void DestroyWindowNow();
  // Records the work area of the monitor nearest the window.
  void RecordWorkArea();
  // The work area SetClientSize centres in.
  CRect ChooseWorkArea();
  bool CreateWindowFor(CGenericControl* owner, const char* title, bool framed, bool show);
  bool InGrip(CPoint screen);
  bool RouteGrip(const CUiMessage& message, CModalLoopState& state, CPoint cursor);
  bool RouteKey(const CUiMessage& message, CGenericDialog* target, CGenericControl* focused);
  static CGenericControl* WheelReceiver(CGenericControl* hit, CGenericControl* focused);

  int32_t fNextNativeId = kFirstNativeId;
  CFilterParamGroup* fParamGroup = nullptr;  // a child; not owned separately
  bool fBuilt = false;
  CApplication* fApplication;  // not owned
  std::vector<CGenericControl*> fControls;  // the control collection; not owned
  std::vector<CGenericControl*> fRightButtons;  // bar buttons from the right end; not owned
  COKButton* fOKButton = nullptr;               // not owned
  std::vector<CGenericControl*> fLeftButtons;   // bar buttons from the left end; not owned
  CCancelButton* fCancelButton = nullptr;       // not owned
  int32_t fMinClientWidth = 0;
  int32_t fMinClientHeight = 0;
  int32_t fInitialClientWidth = 0;
  int32_t fInitialClientHeight = 0;
  bool fStartMaximized = false;
  int32_t fResult = kResultNone;
  bool fModeless = false;
  bool fResizable = false;
  CGenericDialog* fOpenPopup = nullptr;  // not owned
  bool fFreezeCaption = false;
  bool fKeepCaptionActive = false;
  bool fHistorySuspended = false;
  NativeWindow fParentWindow = nullptr;   // the window the dialog was created for
  NativeWindow fDisabledOwner = nullptr;  // the window this dialog disabled
};
