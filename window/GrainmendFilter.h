// CGrainmendFilter: this product's filter window on the generic one. It supplies the
// parameter panel and the image view, switches the range page between its level and
// reduction sliders, and refreshes the undo list a little after the changes pause
// (at once after an undo, a redo or a preview switch).
// [host thread, inside the modal loop]
#pragma once

#include <cstdint>
#include <memory>

#include "model/Timer.h"
#include "window/GenericFilterDlg.h"

class CGrainmendFilter;

// Refreshes the undo list once and stops.
class CGrainmendFilterPostUpdateTimer : public CTimer {
 public:
  explicit CGrainmendFilterPostUpdateTimer(CGrainmendFilter* window) : fWindow(window) {}
  void OnTimer() override;

 private:
  CGrainmendFilter* fWindow;  // not owned: owns this timer
};

class CGrainmendFilter : public CGenericFilterDlg {
 public:
  explicit CGrainmendFilter(CApplication* application);
  ~CGrainmendFilter() override;

  bool OnCommand(CGenericControl* source, CPoint argument, int32_t commandId) override;
  // After every recorded change, history move and preview switch: the add-preview
  // button, the range page's groups, the controls bound to values (when asked).
  void Relayout(bool refreshBound) override;
  // The generic report once built, then the undo list's refresh: at once when
  // immediate, else 50 ms after the last report.
  void OnParameterChanged(CGenericControl* source, bool immediate, bool relayout) override;
  void BuildParameterPanel(CFilterParamGroup* container) override;
  CImageView* CreateImageView(CFilterParamGroup* container) override;
  // The product's window opens at 100 %.
  float GetInitialZoom() override { return 100.0f; }
  bool IsCommandEnabled(int32_t id) override;
  bool IsCommandChecked(int32_t id) override;

  // The post-update tick's work: the undo list shows the history as it now stands.
  virtual void RefreshUndoList();
  CGrainmendFilterPostUpdateTimer* GetPostUpdateTimer() const { return fPostUpdateTimer.get(); }
  int32_t GetLevelsPageOn() const { return fLevelsPageOn; }
  int32_t GetReductionsPageOn() const { return fReductionsPageOn; }

 private:
  // Shows the level or the reduction groups of the range page.
  void ShowRangePage(bool levels);

  std::unique_ptr<CGrainmendFilterPostUpdateTimer> fPostUpdateTimer;
  int32_t fLevelsPageOn = 1;
  int32_t fReductionsPageOn = 0;
  CFilterRadioButton* fRangeButtons[2] = {nullptr, nullptr};
  // Tone-range levels and reductions, colour-range levels and reductions.
  CFilterParamGroup* fRangeGroups[4] = {nullptr, nullptr, nullptr, nullptr};
};

// The product's window for the application, which owns it.
std::unique_ptr<CGenericDialog> MakeGrainmendFilter(CApplication* application);
