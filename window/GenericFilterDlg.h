// CGenericFilterDlg: the generic filter window, the modal dialog in which the user
// tunes a filter.
//
// Three columns fill its client area: on the left the settings group with its caption
// buttons and the product's parameter panel, in the middle the preview group with its
// split and quality switches, on the right the side group with the product caption,
// the about and help buttons, OK and Cancel and the navigator. Every parameter change
// made in the window ends in OnParameterChanged, which diffs the values against the
// last applied snapshot, records a history step, spreads the values every preview
// shares and hands the values to the image view. The window's size, maximised state,
// preview quality and split mode live in the preferences and are stored on OK.
//
// Controls that the window does not have (no preset drop-down without 'stvS', a
// control a full container refused, the parts a product leaves out) stay null and
// are skipped wherever the window uses them.
//
// Files: GenericFilterDlg.cpp (start, window state, OK, Cancel and reset, Alt, the
// commands), GenericFilterDlg_Build.cpp (the build and the layout),
// GenericFilterDlg_Changes.cpp (change reports, history moves, the values shared by
// previews, the hand-over to the view), GenericFilterDlg_Commands.cpp (the commands,
// the shortcuts and preview navigation; the rules behind them are FilterCommands.h),
// GenericFilterDlg_Previews.cpp (the preview tab commands),
// GenericFilterDlg_Bracketing.cpp (the bracketing dialog's command and the series).
// [host thread, inside the modal loop]
#pragma once

#include <cstdint>

#include "model/History.h"
#include "model/ValueList.h"
#include "toolkit/GenericDialog.h"
#include "window/FilterCommands.h"
#include "window/WindowState.h"

class CFilterParamGroup;
class CFilterPresetDropDown;
class CFilterRadioButton;
class CImageCheckbox;
class CImageNavigator;
class CImageView;
class CImageViewZoom;
class CPreviewTabBar;
class CPushButton;
class CSession;
class CTabBar;
class CUndoRedoDropDown;


class CGenericFilterDlg : public CGenericDialog {
 public:
  static constexpr const char* kResetText = "复位";
  static constexpr int32_t kPreviewTabLimit = 100;

  explicit CGenericFilterDlg(CApplication* application);
  ~CGenericFilterDlg() override;

  // ---- Overrides of the dialog
  bool OnCommand(CGenericControl* source, CPoint argument, int32_t commandId) override;
  // Enabling also lays the controls out again, redraws the window and gives the view
  // the focus.
  void EnableChildren(bool flag) override;
  void BuildControls() override;
  void LayoutControls() override;
  void InitDialog() override;
  void OnParameterChanged(CGenericControl* source, bool immediate, bool relayout) override;
  // The same for a change that is a step of its own in the history (a saved preset):
  // it joins no step before it and none after it joins it.
  void OnParameterChangedAsOwnStep(CGenericControl* source, bool immediate, bool relayout);
  void OnIdleRefresh(int32_t flag) override;
  bool IsMainDialog() const override { return true; }
  bool OnOK() override;
  // From the Cancel button while Alt is held: the start values come back and the
  // window stays. Otherwise the window closes as cancelled.
  bool OnCancel(bool fromCloseBox) override;
  void OnButtonId4() override;
  void OnButtonId3() override;
  void FocusMainView() override;
  bool CanUndo() override;
  bool CanRedo() override;
  void OnAltKeyDown() override;
  void OnAltKeyUp() override;
  CGenericContainer* GetButtonBarContainer() override;
  // A key press no control took: true when it is one of the window's shortcuts (also
  // when the shortcut finds nothing to do, as Ctrl+Z without a history).
  bool OnShortcutKey(bool ctrl, bool shift, bool alt, int32_t key) override;
  // The view's first zoom, then the view is released to draw images.
  void OnCreated() override;

  // ---- The filter window's own operations
  // Called at every idle refresh and at OK.
  virtual void OnStateSync() {}
  virtual void BuildPreviewArea();
  virtual void BuildParameterPanel(CFilterParamGroup* container) = 0;
  virtual void BuildSideTop(CFilterParamGroup* /*group*/) {}
  virtual void BuildSideBottom(CFilterParamGroup* /*group*/) {}
  // The image view in the container (added to it); null when there is none.
  virtual CImageView* CreateImageView(CFilterParamGroup* container) = 0;
  // The zoom the view opens with: the best fit.
  virtual float GetInitialZoom();
  virtual void LoadWindowState();
  virtual void SaveWindowState();
  virtual bool IsCommandEnabled(int32_t id) = 0;
  virtual bool IsCommandChecked(int32_t id) = 0;
  // History moves: the restored values are rendered, not recorded.
  virtual void GoToHistoryStep(int32_t index);
  virtual void Undo();
  virtual void Redo();
  // Preview navigation: the first, last, previous or next preview tab becomes current
  // and its values are rendered; nothing when the move goes nowhere.
  virtual void FirstPreview();
  virtual void LastPreview();
  virtual void PreviousPreview();
  virtual void NextPreview();
  // The value's series of count previews, step units apart, each a preview tab in front
  // of the current one; the other previews go first when replace is set.
  virtual void GenerateBracketing(int32_t valueId, int32_t count, int32_t step, bool replace);
  // The bracketing dialog over the window; true when it ended with OK, its choices then
  // stored in the preferences. The entry installs it.
  using CBracketingDialogRunner = bool (*)(CApplication& application, CGenericControl* owner);
  static void SetBracketingDialogRunner(CBracketingDialogRunner runner);
  // Command 136: the dialog, then the series it stored.
  void RunBracketingDialog();
  // The current value with the id into every preview that holds it.
  void CopyValueToAllPreviews(int32_t id);
  // The preview tabs' commands: a new tab with a copy of the live state (while the bar
  // has room), the current tab closed (the tab then at its place becomes live), every
  // tab but the first closed (the live state stays).
  void AddPreviewTab();
  void CloseCurrentPreviewTab();
  void CloseOtherPreviewTabs();

  // ---- State
  const CWindowState& GetWindowState() const { return fState; }
  int32_t GetPreviewQuality() const { return fState.previewQuality; }
  int32_t GetSplitMode() const { return fState.splitMode; }
  bool IsAltDown() const { return fAltDown; }
  const CValueDataList& GetLastAppliedValues() const { return fLastApplied; }
  CGenericControl* GetLastChangeSource() const { return fLastChangeSource; }
  CFilterParamGroup* GetSettingsGroup() const { return fSettingsGroup; }
  CFilterParamGroup* GetPreviewGroup() const { return fPreviewGroup; }
  CFilterParamGroup* GetSideGroup() const { return fSideGroup; }
  CFilterParamGroup* GetNavigatorGroup() const { return fNavigatorGroup; }
  CImageNavigator* GetNavigator() const { return fNavigator; }
  CPushButton* GetAddPreviewButton() const { return fAddPreviewButton; }
  CImageCheckbox* GetSplitButton(int32_t mode) const { return fSplitButtons[mode]; }
  CImageView* GetImageView() const { return fImageView; }
  CTabBar* GetParameterTabBar() const { return fParameterTabBar; }
  CPreviewTabBar* GetPreviewTabBar() const { return fPreviewTabBar; }
  CUndoRedoDropDown* GetUndoDropDown() const { return fUndoDropDown; }
  CImageViewZoom* GetZoomBar() const { return fZoomBar; }
  CFilterPresetDropDown* GetPresetDropDown() const { return fPresetDropDown; }

 protected:
  // The session of the window's application; null without one.
  CSession* GetSession();
  // Hands the values to the image view, which renders what differs from what it
  // holds: fast at reduced size or precise at full size.
  virtual void SetViewParameters(const CValueDataList& snapshot, bool fast);
  // Redraws the image view at once.
  virtual void InvalidateView();
  // The split buttons show the split mode, and the view takes it.
  void ApplySplitMode();
  // The values back to the session's start values, recorded as one change.
  void ResetToStartValues();
  // The preview tab bar with its first tab, in the preview group.
  void BuildPreviewTabBar();
  // After a preview tab command: the bar redrawn, the controls updated.
  void AfterPreviewTabsChanged();
  // The view over the application's data provider and noise filter, placed in the
  // preview group, and the zoom bar under it.
  void SetUpImageView();
  void AddZoomBar();
  // The navigator in its group, over the view's provider, linked with the view.
  void AddNavigator(CFilterParamGroup& group);
  // The command ids the window handles whatever its product: history moves, the view's
  // split and zoom, the about box and help, the source's value, bracketing, previews.
  bool OnWindowCommand(CGenericControl* source, const CPoint* anchor, int32_t commandId);
  // The zoom commands and the zoom shortcuts act on the image view; a window without
  // one ignores them.
  void ZoomView(int32_t commandId, const CPoint* anchor);
  // 40080 to 40082: the source slider's value to zero, up or down by 10.
  void ChangeSourceValue(CGenericControl* source, int32_t commandId);
  void BracketSourceValue(CGenericControl* source, int32_t commandId);
  void MovePreview(EPreviewMove move);
  // The preset drop-down bound to the current 'stvS', in the settings column.
  void AddPresetSelector(CFilterParamGroup& group);
  // Lets the thumbnail queues go before the window closes.
  void DetachThumbnailQueues();
  // After a history move: the controls show the restored values, which are rendered
  // but not recorded.
  void AfterHistoryMove();

  // The parts of the window, null while absent; all are children of the dialog's
  // parameter group (not owned separately).
  CFilterPresetDropDown* fPresetDropDown = nullptr;
  CUndoRedoDropDown* fUndoDropDown = nullptr;
  bool fAltDown = false;
  CImageNavigator* fNavigator = nullptr;
  CImageView* fImageView = nullptr;
  CValueDataList fLastApplied;
  EHistoryMerge fNextStepMerge = EHistoryMerge::kWithinWindow;  // of the change being reported
  CPreviewTabBar* fPreviewTabBar = nullptr;
  CFilterParamGroup* fSettingsGroup = nullptr;
  CFilterParamGroup* fSideGroup = nullptr;
  CImageViewZoom* fZoomBar = nullptr;
  CFilterParamGroup* fNavigatorGroup = nullptr;
  CFilterParamGroup* fPreviewGroup = nullptr;
  CTabBar* fParameterTabBar = nullptr;
  CPushButton* fAddPreviewButton = nullptr;
  CImageCheckbox* fSplitButtons[3] = {nullptr, nullptr, nullptr};
  // Size, maximised flag, preview quality, split mode and the bracketing choice.
  CWindowState fState;
  CWindowSizeLimits fLimits;
  CGenericControl* fLastChangeSource = nullptr;  // not owned
};
