// CGrainmendFilter: this product's filter window on the generic one. It supplies the
// parameter panel and the image view, switches the range page between its level and
// reduction sliders, and refreshes the undo list a little after the changes pause
// (at once after an undo, a redo or a preview switch). GrainmendFilter_Panel.cpp builds
// the parameter panel and keeps its pages shown as chosen.
// [host thread, inside the modal loop]
#pragma once

#include <cstdint>
#include <memory>

#include "model/Timer.h"
#include "window/GenericFilterDlg.h"

class CGrainmendFilter;
class CValueList;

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
  // The two fixed groups, then the tab bar with its three pages.
  void BuildParameterPanel(CFilterParamGroup* container) override;
  // Shows the first page of the parameter tabs.
  void Realize(bool refresh) override;
  CImageView* CreateImageView(CFilterParamGroup* container) override;
  // The product's window opens at 100 %.
  float GetInitialZoom() override { return 100.0f; }
  bool IsCommandEnabled(int32_t id) override;
  bool IsCommandChecked(int32_t id) override;
  // The zoom, best fit and split mode the view's menu items show.
  CViewCommandState GetViewCommandState();

  // The post-update tick's work: the undo list shows the history as it now stands.
  virtual void RefreshUndoList();
  CGrainmendFilterPostUpdateTimer* GetPostUpdateTimer() const { return fPostUpdateTimer.get(); }
  int32_t GetLevelsPageOn() const { return fLevelsPageOn; }
  int32_t GetReductionsPageOn() const { return fReductionsPageOn; }
  // 0 levels, 1 reductions.
  CFilterRadioButton* GetRangeButton(int32_t index) const { return fRangeButtons[index]; }
  // Tone-range levels and reductions, colour-range levels and reductions.
  CFilterParamGroup* GetRangeGroup(int32_t index) const { return fRangeGroups[index]; }

 private:
  // Sets the range page's switch to the level or the reduction sliders and shows them.
  void ShowRangePage(bool levels);
  // While the range page is shown: its level sliders or its reduction sliders, as the
  // switch says.
  void UpdateRangePage();
  // A page of the parameter tab bar, opened by two spacers; null when refused.
  CFilterParamGroup* AddParameterPage(const char* text, uint32_t id, const char* toolTip);
  void BuildDetailPage(CValueList& values);
  void BuildFrequencyPage(CValueList& values);
  void BuildRangePage(CValueList& values);
  // The two radio buttons that choose between the level and the reduction sliders.
  void BuildRangeSwitch(CFilterParamGroup& page);

  std::unique_ptr<CGrainmendFilterPostUpdateTimer> fPostUpdateTimer;
  int32_t fLevelsPageOn = 1;
  int32_t fReductionsPageOn = 0;
  CFilterRadioButton* fRangeButtons[2] = {nullptr, nullptr};
  // Tone-range levels and reductions, colour-range levels and reductions.
  CFilterParamGroup* fRangeGroups[4] = {nullptr, nullptr, nullptr, nullptr};
};

// The product's window for the application, which owns it.
std::unique_ptr<CGenericDialog> MakeGrainmendFilter(CApplication* application);
