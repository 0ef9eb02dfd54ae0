// CGrainmendFilter: the parameter panel, the left column under the settings bar.
//   - two fixed groups: the noise levels and the reductions of luminance and colour
//   - the tab bar with its pages: details, frequencies, and the tone and colour ranges,
//     whose page shows either its level or its reduction sliders
//   - Realize (the first page shown) and the range page's update
// Every slider's caption is its value's short label; the group captions tell the
// "亮度" and "颜色" of the groups apart.
#include <initializer_list>
#include <memory>

#include "app/Application.h"
#include "toolkit/FilterCheckbox.h"
#include "toolkit/FilterDropDown.h"
#include "toolkit/FilterParamGroup.h"
#include "toolkit/FilterSlider.h"
#include "toolkit/SimpleControls.h"
#include "toolkit/TabBar.h"
#include "window/ContextMenuProviders.h"
#include "window/GrainmendFilter.h"

namespace {

constexpr int32_t kGroupPadding = 10;
constexpr int32_t kPageHeight = 350;
constexpr int32_t kRangePageIndex = 2;
// A run of sliders of one kind: level sliders (plain numbers) or reduction sliders
// (percentages).
struct CSliderRun {
  std::initializer_list<int32_t> ids;
  bool percent;
};

void AddSpacer(CGenericControl& container) {
  if (CBlankControl* blank = container.AddBlankControl()) {
    blank->SetWidth(3);
    blank->SetHeight(3);
  }
}

void AddSliders(CGenericControl& group, const CSliderRun& run, CValueList& values) {
  for (int32_t id : run.ids) {
    CFilterSlider* slider = group.AddValueSlider(nullptr, id, run.percent, values);
    if (slider == nullptr) continue;
    // Levels, detail, sharpening and contrast take the menu of plain values, the
    // reductions the one of percentages.
    slider->SetContextMenuProvider(run.percent ? C1240ContextMenuProvider::Acquire(kReductionSliderMenuName)
                                               : C1239ContextMenuProvider::Acquire(kLevelSliderMenuName));
  }
}

// A captioned group of the panel, opened by a 3 x 3 blank.
// The group keeps its panel look.
CFilterParamGroup* AddGroup(CGenericControl& container, const char* caption) {
  CFilterParamGroup* group = container.AddParamGroup(caption);
  if (group == nullptr) return nullptr;
  group->SetMargin(0);
  group->SetPadding(kGroupPadding);
  AddSpacer(*group);
  return group;
}

CFilterParamGroup* AddSliderGroup(CGenericControl& container, const char* caption, const CSliderRun& run,
                                  CValueList& values) {
  CFilterParamGroup* group = AddGroup(container, caption);
  if (group != nullptr) AddSliders(*group, run, values);
  return group;
}

CFilterParamGroup* AddFrameless(CGenericControl& container, int32_t layoutMode) {
  CFilterParamGroup* group = container.AddParamGroup("");
  if (group == nullptr) return nullptr;
  group->SetMargin(0);
  group->SetFramed(false);
  group->SetLayoutMode(layoutMode);
  return group;
}

// One of the two slider sets that share the place of a range group.
CFilterParamGroup* AddRangeSet(CGenericControl& container, const CSliderRun& run, CValueList& values) {
  CFilterParamGroup* set = AddFrameless(container, kLayoutTopDown);
  if (set == nullptr) return nullptr;
  set->SetHorzAlign(kAlignFill);
  set->SetVertAlign(kAlignNear);
  AddSliders(*set, run, values);
  return set;
}

void AddRangeGroup(CFilterParamGroup& page, const char* caption, const CSliderRun& levels, const CSliderRun& reductions,
                   CValueList& values, CFilterParamGroup*& levelSet, CFilterParamGroup*& reductionSet) {
  // The captioned group holds one place that both sets take, one shown at a time.
  CFilterParamGroup* group = AddGroup(page, caption);
  if (group == nullptr) return;
  CFilterParamGroup* place = AddFrameless(*group, kLayoutIndependent);
  if (place == nullptr) return;
  levelSet = AddRangeSet(*place, levels, values);
  reductionSet = AddRangeSet(*place, reductions, values);
}

}  // namespace

void CGrainmendFilter::BuildParameterPanel(CFilterParamGroup* container) {
  CSession* session = GetSession();
  if (container == nullptr || session == nullptr) return;
  CValueList& values = session->GetValues();
  AddSliderGroup(*container, "降噪程度", {{'stvB', 'stvC'}, false}, values);
  AddSpacer(*container);
  AddSliderGroup(*container, "噪点减少", {{'stvK', 'stvL'}, true}, values);
  AddSpacer(*container);

  fParameterTabBar = container->AddTabBar();
  if (fParameterTabBar == nullptr) return;
  fParameterTabBar->GetPageContainer();
  fParameterTabBar->SetMargin(0);
  fParameterTabBar->SetTopOffset(0);
  fParameterTabBar->SetLeftOffset(0);
  fParameterTabBar->SetPageHeight(kPageHeight);
  BuildDetailPage(values);
  BuildFrequencyPage(values);
  BuildRangePage(values);
}

CFilterParamGroup* CGrainmendFilter::AddParameterPage(const char* text, uint32_t id, const char* toolTip) {
  CTabStrip* tab = fParameterTabBar->AddTab(text, id, toolTip, true);
  CFilterParamGroup* page = tab != nullptr ? tab->GetPage() : nullptr;
  if (page == nullptr) return nullptr;
  AddSpacer(*page);
  AddSpacer(*page);
  return page;
}

void CGrainmendFilter::BuildDetailPage(CValueList& values) {
  CFilterParamGroup* page = AddParameterPage("细节", 0, "细节保护和加强");
  if (page == nullptr) return;
  AddSliderGroup(*page, "细节保护", {{'st4S', 'st4T'}, false}, values);
  AddSpacer(*page);
  if (CFilterParamGroup* group = AddSliderGroup(*page, "细节增强", {{'stvH', 'stvU'}, false}, values)) {
    if (CFilterDropDown* smoothing = group->AddValueDropDown("边缘平滑", 'stvA', values)) {
      // From its left offset to the group's right edge: at its own width of 160 the box
      // beside the 120-pixel label would be too narrow for its item texts.
      smoothing->SetHorzAlign(kAlignFillOffsets);
      smoothing->SetLabelWidth(120);
      smoothing->SetLeftOffset(15);
      smoothing->SetWidth(160);
    }
  }
  page->Show(false);
}

void CGrainmendFilter::BuildFrequencyPage(CValueList& values) {
  CFilterParamGroup* page = AddParameterPage("频率", 1, "噪点频率调整参数");
  if (page == nullptr) return;
  AddSliderGroup(*page, "降噪程度", {{'stvD', 'stvE', 'stvF', 'stvG'}, false}, values);
  AddSpacer(*page);
  AddSliderGroup(*page, "噪点减少", {{'stvM', 'stvN', 'stvO', 'stvP'}, true}, values);
  page->Show(false);
}

void CGrainmendFilter::BuildRangePage(CValueList& values) {
  CFilterParamGroup* page = AddParameterPage("色调色和彩范围", 2, "色调和色彩范围调整参数");
  if (page == nullptr) return;
  BuildRangeSwitch(*page);
  AddSpacer(*page);
  AddRangeGroup(*page, "色调范围", {{'stvQ', 'stvR', 'stvT'}, false}, {{'st4B', 'st4C', 'st4E'}, true}, values,
                  fRangeGroups[0], fRangeGroups[1]);
  AddSpacer(*page);
  AddRangeGroup(*page, "色彩范围", {{'st4F', 'st4H', 'st4J', 'st4K', 'st4L', 'st4M', 'st4N'}, false},
                  {{'st41', 'st43', 'st45', 'st46', 'st47', 'st48', 'st49'}, true}, values, fRangeGroups[2],
                  fRangeGroups[3]);
  AddSpacer(*page);
  page->Show(false);
}

void CGrainmendFilter::BuildRangeSwitch(CFilterParamGroup& page) {
  CFilterParamGroup* row = AddFrameless(page, kLayoutLeftToRight);
  if (row == nullptr) return;
  if (CBlankControl* blank = row->AddBlankControl()) {
    blank->SetWidth(20);
    blank->SetHeight(20);
  }
  struct CSwitchSpec {
    const char* text;
    int32_t* variable;
    int32_t width;
    int32_t command;
  };
  const CSwitchSpec specs[] = {{"降噪程度", &fLevelsPageOn, 100, kCommandLevelsPage},
                               {"噪点减少", &fReductionsPageOn, 120, kCommandReductionsPage}};
  for (int32_t i = 0; i < 2; ++i) {
    if (i == 1) AddSpacer(*row);
    auto made = std::make_unique<CFilterRadioButton>(row, specs[i].text, specs[i].variable);
    auto* button = static_cast<CFilterRadioButton*>(row->AddChild(std::move(made)));
    fRangeButtons[i] = button;
    if (button == nullptr) continue;
    button->SetOnValue(1);
    button->SetWidth(specs[i].width);
    button->SetHeight(20);
    button->SetMargin(2);
    button->SetCommandId(specs[i].command);
  }
}

// ---- The pages shown ---------------------------------------------------------------------

void CGrainmendFilter::Realize(bool refresh) {
  CGenericFilterDlg::Realize(refresh);
  if (fParameterTabBar != nullptr) fParameterTabBar->SelectTab(0);
  UpdateRangePage();
}

void CGrainmendFilter::UpdateRangePage() {
  if (fParameterTabBar == nullptr || fParameterTabBar->GetCurrentTab() != kRangePageIndex) return;
  const bool levels = fLevelsPageOn != 0;
  const bool reductions = !levels && fReductionsPageOn != 0;
  for (int32_t i = 0; i < 4; ++i) {
    CFilterParamGroup* set = fRangeGroups[i];
    if (set == nullptr) continue;
    set->Show(i % 2 == 0 ? levels : reductions);
    set->Invalidate(false, true);
  }
}
