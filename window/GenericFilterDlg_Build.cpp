// CGenericFilterDlg: building the controls and laying out the client area.
//   - BuildControls: the settings group and its caption bar, the parameter panel
//   - BuildPreviewArea: the preview group, the side group, the navigator group
//   - LayoutControls: the three columns, then OK and Cancel in the side group
#include <memory>

#include "app/Application.h"
#include "app/FilterAreaImage.h"
#include "engine/ImageFilter.h"
#include "image/ImageDataProvider.h"
#include "toolkit/FilterCheckbox.h"
#include "toolkit/FilterParamGroup.h"
#include "toolkit/PushButtons.h"
#include "toolkit/SimpleControls.h"
#include "window/ContextMenuProviders.h"
#include "window/FilterPresetDropDown.h"
#include "window/GenericFilterDlg.h"
#include "window/ImageView.h"
#include "window/ImageViewZoom.h"
#include "window/ManagePresetsButton.h"
#include "window/PreviewTabBar.h"
#include "window/UndoRedoDropDown.h"

namespace {

constexpr int32_t kSmallFont = 7;

// The settings column before the layout stretches it.
constexpr CRect kSettingsRect{10, 10, 265, 640};
// The preview group fills what lies between these two offsets. In a client area 1200 wide that is
// 1200 - 297 - 237 = 666, before margins. The left offset has to clear the settings column, so a
// wider kSettingsRect needs a larger value here.
constexpr int32_t kPreviewLeftOffset = 297;
constexpr int32_t kPreviewRightOffset = 237;
// The right offset of the preview group is this width plus 5, 232 + 5 = 237, which keeps the two
// columns apart; change both together.
constexpr int32_t kSideWidth = 232;
constexpr int32_t kGroupMargin = 8;
// The image view in the preview group, and the zoom bar in the strip under it.
constexpr int32_t kViewInset = 5;
constexpr int32_t kViewBottomOffset = 35;
constexpr int32_t kZoomBarBottomOffset = 7;
constexpr int32_t kPreviewTileMargin = 92;

// The mode does double duty: it is the value a pressed button stores in fState.splitMode and the
// button's index in fSplitButtons. The command must lie as far above kCommandFullView as the
// mode's value, because OnWindowCommand gets the mode back by subtraction.
struct CSplitButtonSpec {
  int32_t mode;
  int32_t bitmap;
  int32_t disabledBitmap;
  int32_t command;
  const char* toolTip;
};
constexpr CSplitButtonSpec kSplitButtons[] = {
    {kSplitNone, 2004, 2014, kCommandFullView, "全窗口预览"},
    {kSplitHorizontal, 2005, 2015, kCommandHorizontalSplit, "水平分割预览窗口"},
    {kSplitVertical, 2006, 2016, kCommandVerticalSplit, "垂直分割预览窗口"},
};

// Adds a control made for the caption bar of the group; null when it was refused.
template <typename T, typename... Args>
T* AddToCaption(CFilterParamGroup& group, Args&&... args) {
  CGenericControl* bar = group.GetCaptionBar();
  if (bar == nullptr) return nullptr;
  // The group takes ownership, and the caller gets a plain pointer that is good for as long as the
  // group keeps the control. The cast relies on AddCaptionControl handing back the object it was
  // given, or null.
  return static_cast<T*>(group.AddCaptionControl(std::make_unique<T>(bar, std::forward<Args>(args)...)));
}

// A small push button of a caption bar, framed while hovered.
template <typename Button = CPushButton>
Button* AddCaptionPushButton(CFilterParamGroup& group, const char* text, int32_t command, int32_t width,
                             const char* toolTip) {
  Button* button = AddToCaption<Button>(group, text);
  if (button == nullptr) return nullptr;
  button->SetFrameStyle(CGenericButton::kFrameOnHover);
  button->SetCommandId(command);
  button->SetWidth(width);
  button->SetHeight(23);
  button->SetFontCode(kSmallFont);
  if (toolTip != nullptr) button->SetToolTip(toolTip);
  return button;
}

void AddCaptionBlank(CFilterParamGroup& group, int32_t size) {
  if (CBlankControl* blank = AddToCaption<CBlankControl>(group)) {
    blank->SetWidth(size);
    blank->SetHeight(size);
  }
}

void AddBlank(CGenericControl& container, int32_t size) {
  if (CBlankControl* blank = container.AddBlankControl()) {
    blank->SetWidth(size);
    blank->SetHeight(size);
  }
}

// A radio button of the quality pair in the preview caption.
CFilterRadioButton* AddQualityButton(CFilterParamGroup& group, const char* text, int32_t* quality,
                                     int32_t onValue, int32_t width, int32_t command) {
  // Both buttons of the pair get the same quality pointer and differ in their on-value, so storing
  // one value turns the other button off. The callers pass the address of a field of fState, since
  // the button goes on using it after this call.
  auto* button = AddToCaption<CFilterRadioButton>(group, text, quality);
  if (button == nullptr) return nullptr;
  button->SetOnValue(onValue);
  button->SetWidth(width);
  button->SetFontCode(kSmallFont);
  button->SetCommandId(command);
  return button;
}

}  // namespace

// Creates the controls; their final places come from LayoutControls, which sizes the page. A
// control that cannot be made leaves its field null, and later methods test the field before they
// use it.
void CGenericFilterDlg::BuildControls() {
  if (GetParamGroup() == nullptr) CreateParamGroup();
  // Cleared before BuildParameterPanel, which may return before it makes a tab bar; Realize and
  // UpdateRangePage then find null and skip the pages.
  fParameterTabBar = nullptr;
  CFilterParamGroup* page = GetParamGroup();
  if (page == nullptr) return;
  // The columns sit by their own alignments and offsets, not stacked.
  page->SetLayoutMode(kLayoutIndependent);

  fSettingsGroup = page->AddParamGroup("设置");
  if (fSettingsGroup != nullptr) {
    fSettingsGroup->SetGroupStyle(CFilterParamGroup::kStyleEtched);
    fSettingsGroup->SetVertAlign(kAlignFillOffsets);
    fSettingsGroup->SetHorzAlign(kAlignNear);
    fSettingsGroup->SetMargin(kGroupMargin);
    // The column keeps its width whatever the widest page needs.
    fSettingsGroup->SetWidth(kSettingsRect.Width());
    // The caption bar lines its children up from its right end: the first added is the
    // rightmost.
    AddCaptionPushButton(*fSettingsGroup, "保存", kCommandSavePreset, 50, "保存设置");
    AddCaptionPushButton<CManagePresetsButton>(*fSettingsGroup, "预设", 0, 50, "管理预设");
    fUndoDropDown = AddToCaption<CUndoRedoDropDown>(*fSettingsGroup, nullptr, nullptr);
    if (fUndoDropDown != nullptr) {
      fUndoDropDown->SetWidth(80);
      fUndoDropDown->SetHeight(23);
      fUndoDropDown->SetButtonFrameStyle(CGenericButton::kFrameOnHover);
    }
    AddCaptionBlank(*fSettingsGroup, 0);
    AddPresetSelector(*fSettingsGroup);
    AddBlank(*fSettingsGroup, 3);
    BuildParameterPanel(fSettingsGroup);
    fSettingsGroup->SetRect(kSettingsRect);
  }
  BuildPreviewArea();
  AddOKButton();
  AddCancelButton();
  // Comes last because it opens the gate for the generic OnParameterChanged and for Relayout. A
  // report sent while the controls are still being made finds the window not built and records
  // nothing.
  SetBuilt(true);
}

void CGenericFilterDlg::AddPresetSelector(CFilterParamGroup& group) {
  CSession* session = GetSession();
  if (session == nullptr) return;
  fPresetDropDown = AddPresetDropDown(group, "预设", session->GetValues(), this);
  if (fPresetDropDown == nullptr) return;
  fPresetDropDown->SetCaptionWidth(40);
  fPresetDropDown->SetWidth(290);
  fPresetDropDown->SetHeight(23);
  fPresetDropDown->SetMargin(0);
}

// The order inside the preview group matters: the tab bar comes first because SetUpImageView reads
// its height for the view's top offset, and the zoom bar comes last because it is linked to the
// finished view. The side group is built even when the preview group could not be made.
void CGenericFilterDlg::BuildPreviewArea() {
  fPreviewGroup = AddParamGroup("预览");
  if (fPreviewGroup != nullptr) {
    fPreviewGroup->SetGroupStyle(CFilterParamGroup::kStyleEtched);
    fPreviewGroup->SetLayoutMode(kLayoutIndependent);
    fPreviewGroup->SetHorzAlign(kAlignFillOffsets);
    fPreviewGroup->SetVertAlign(kAlignFillOffsets);
    fPreviewGroup->SetLeftOffset(kPreviewLeftOffset);
    fPreviewGroup->SetRightOffset(kPreviewRightOffset);
    fPreviewGroup->SetMargin(kGroupMargin);
    fPreviewGroup->SetBottomOffset(0);
    // BuildPreviewTabBar uses fPreviewGroup without a test, so it may be called only inside this
    // block.
    BuildPreviewTabBar();
    for (const CSplitButtonSpec& spec : kSplitButtons) {
      // The three image checkboxes share fState.splitMode and act as one radio set: each is on
      // while the variable equals its own on-value.
      auto* button = AddToCaption<CImageCheckbox>(*fPreviewGroup, "", &fState.splitMode);
      fSplitButtons[spec.mode] = button;
      if (button == nullptr) continue;
      button->SetRadio(true);
      button->SetOnValue(spec.mode);
      button->SetWidth(26);
      button->SetFrameStyle(CGenericButton::kFrameOnHover);
      button->SetBitmapId(spec.bitmap);
      button->SetDisabledBitmapId(spec.disabledBitmap);
      button->SetCommandId(spec.command);
      button->SetToolTip(spec.toolTip);
    }
    // Kept in a field so that Relayout can switch it off once the tab bar holds its limit of
    // previews.
    fAddPreviewButton = AddCaptionPushButton(*fPreviewGroup, "添加预览", kCommandAddPreview, 80, "新增预览");
    AddCaptionPushButton(*fPreviewGroup, "曝光", kCommandBracketing, 80, nullptr);
    AddCaptionBlank(*fPreviewGroup, 5);
    if (CFilterRadioButton* fast = AddQualityButton(*fPreviewGroup, "快速预览", &fState.previewQuality,
                                                    kPreviewFast, 90, kCommandFastPreview)) {
      fast->SetGroupStart(true);
    }
    AddQualityButton(*fPreviewGroup, "精确", &fState.previewQuality, kPreviewPrecise, 70,
                     kCommandPrecisePreview);
    AddCaptionBlank(*fPreviewGroup, 1);
    // A virtual step that may yield null. SetUpImageView and AddZoomBar both allow for it, so the
    // group then keeps its tabs and a zoom bar with nothing linked.
    fImageView = CreateImageView(fPreviewGroup);
    SetUpImageView();
    AddZoomBar();
  }

  fSideGroup = AddParamGroup(" ");
  if (fSideGroup == nullptr) return;
  fSideGroup->SetFramed(true);
  fSideGroup->SetGroupStyle(CFilterParamGroup::kStyleEtched);
  fSideGroup->SetExtraSize(0);
  fSideGroup->SetHorzAlign(kAlignFar);
  fSideGroup->SetVertAlign(kAlignFill);
  fSideGroup->SetRightOffset(0);
  fSideGroup->SetBottomOffset(0);
  fSideGroup->SetTopOffset(0);
  fSideGroup->SetWidth(kSideWidth);
  fSideGroup->SetMargin(kGroupMargin);
  fSideGroup->SetLayoutMode(kLayoutBottomUp);
  // By the right-to-left order of a caption bar the logo stands at the right end, then About, then
  // Help towards the left. Their widths add up to 130 + 42 + 42 = 214 of the column's 232, so a
  // wider button has little room.
  if (auto* logo = AddToCaption<CStaticBox>(*fSideGroup, "")) {
    logo->SetBitmapId(11003);
    logo->SetToolTip("Grainmend滤镜");
    logo->SetWidth(130);
  }
  AddCaptionPushButton(*fSideGroup, "关于", kCommandAbout, 42, nullptr);
  AddCaptionPushButton(*fSideGroup, "帮助", kCommandHelp, 42, nullptr);
  AddCaptionBlank(*fSideGroup, 0);
  BuildSideTop(fSideGroup);
  AddBlank(*fSideGroup, 3);
  BuildSideBottom(fSideGroup);
  fNavigatorGroup = fSideGroup->AddParamGroup("导航");
  if (fNavigatorGroup != nullptr) {
    fNavigatorGroup->SetVertAlign(kAlignFar);
    fNavigatorGroup->SetHorzAlign(kAlignCentre);
    AddBlank(*fNavigatorGroup, 2);
    fNavigatorGroup->SetMargin(0);
  }
  AddBlank(*fSideGroup, 3);
  if (fNavigatorGroup != nullptr) fNavigatorGroup->Show(true);
}

void CGenericFilterDlg::BuildPreviewTabBar() {
  auto made = std::make_unique<CPreviewTabBar>(fPreviewGroup);
  // The group owns the bar from here on, and the field only borrows it. If the bar is refused, the
  // window works without tabs, and the methods that add or close previews do nothing.
  fPreviewTabBar = static_cast<CPreviewTabBar*>(fPreviewGroup->AddChild(std::move(made)));
  if (fPreviewTabBar == nullptr) return;
  fPreviewTabBar->SetClosableTabs(true);
  // The window always shows a preview: the first tab holds the live state from the start.
  fPreviewTabBar->AddPreview();
  fPreviewTabBar->SetToolTip("预览");
  fPreviewTabBar->SetHorzAlign(kAlignFillOffsets);
  fPreviewTabBar->SetVertAlign(kAlignNear);
  fPreviewTabBar->SetTopOffset(0);
  fPreviewTabBar->SetRightOffset(0);
  fPreviewTabBar->SetContextMenuProvider(C1255ContextMenuProvider::Acquire(kPreviewTabMenuName));
}

void CGenericFilterDlg::SetUpImageView() {
  if (fImageView == nullptr) return;
  CApplication* application = GetApplication();
  CImageDataProvider* provider = application != nullptr ? application->GetDataProvider() : nullptr;
  CImageFilter* filter = application != nullptr ? application->GetImageFilter() : nullptr;
  if (provider != nullptr) {
    fImageView->SetupImages(provider->GetWidth(), provider->GetHeight(), kFilterAreaTileSize, kPreviewTileMargin,
                            provider);
  }
  fImageView->SetImageFilter(filter);
  if (filter != nullptr) filter->AddHandler(fImageView);
  fImageView->SetContextMenuProvider(C1259ContextMenuProvider::Acquire(kImageViewMenuName));
  fImageView->SetHorzAlign(kAlignFillOffsets);
  // Filling both ways between its offsets, the view grows with the group. With a tab bar 24 high
  // its top offset is 24 + 5 = 29, without one just 5.
  fImageView->SetVertAlign(kAlignFillOffsets);
  // The preview tabs sit above the view.
  fImageView->SetTopOffset((fPreviewTabBar != nullptr ? fPreviewTabBar->GetHeight() : 0) + kViewInset);
  fImageView->SetBottomOffset(kViewBottomOffset);
  fImageView->SetLeftOffset(kViewInset);
  fImageView->SetRightOffset(kViewInset);
}

void CGenericFilterDlg::AddZoomBar() {
  if (fPreviewGroup == nullptr) return;
  fZoomBar = static_cast<CImageViewZoom*>(fPreviewGroup->AddChild(std::make_unique<CImageViewZoom>(fPreviewGroup)));
  if (fZoomBar == nullptr) return;
  fZoomBar->SetHorzAlign(kAlignCentre);
  fZoomBar->SetVertAlign(kAlignFar);
  fZoomBar->SetBottomOffset(kZoomBarBottomOffset);
  if (fImageView == nullptr) return;
  // The link goes both ways, so the bar and the view can each reach the other. A bar without a
  // view stays in place but unlinked.
  fZoomBar->LinkToView(fImageView);
  fImageView->SetZoomBar(fZoomBar);
}

void CGenericFilterDlg::LayoutControls() {
  CFilterParamGroup* page = GetParamGroup();
  if (page == nullptr) return;
  CRect client;
  GetClientRectAtOrigin(client);
  // Giving the page the whole client area is what sizes the columns, since they follow from their
  // alignments and offsets.
  page->SetRect(client);
  // Drawing is off while the button bar is set up, so half-placed buttons do not show. It must be
  // on again before Invalidate asks for the repaint.
  page->SetDrawn(false);
  const CRect insets{20, 10, -20, 0};
  SetupButtonBar(kLayoutIndependent, 0, &insets, true);
  page->SetDrawn(true);
  Invalidate(false, false);
}
