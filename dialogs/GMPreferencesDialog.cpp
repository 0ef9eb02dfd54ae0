// CGMPreferencesDialog: building the two tabs, the live change, OK, Cancel and the
// reset button.
#include "dialogs/GMPreferencesDialog.h"

#include <memory>

#include "app/Application.h"
#include "dialogs/DialogPage.h"
#include "toolkit/FilterDropDown.h"
#include "toolkit/FilterParamGroup.h"
#include "toolkit/FilterSlider.h"
#include "toolkit/SimpleControls.h"
#include "toolkit/TabBar.h"

namespace {

constexpr int32_t kSmallFont = 7;
constexpr int32_t kPageHeight = 280;

// The preferences "复位" sets, in this order.
constexpr int32_t kResetPreferences[] = {'prTm', 'prBl', 'prPb', 'prTc', 'prBo', 'prBf', 'prBb'};

// One step of the grey scale: the name holds for greys up to and including upTo.
struct CGreyName {
  int32_t upTo;
  const char* name;
};
// Must stay in ascending order of upTo, because the lookup takes the first entry that fits.
constexpr CGreyName kGreyNames[] = {
    {5, "黑色"}, {20, "非常深灰"}, {40, "深灰"}, {60, "中灰"}, {80, "浅灰色"}, {95, "非常浅的灰色"},
};

// Takes null, so callers can pass the result of an Add call straight in. Only drop-downs and
// sliders are given the label width.
void PlaceRowControl(CGenericControl* control, int32_t labelWidth, int32_t width) {
  if (control == nullptr) return;
  control->SetLeftOffset(10);
  control->SetWidth(width);
  control->SetHorzAlign(kAlignNear);
  if (auto* dropDown = dynamic_cast<CFilterDropDown*>(control)) dropDown->SetLabelWidth(labelWidth);
  if (auto* slider = dynamic_cast<CFilterSlider*>(control)) slider->SetLabelWidth(labelWidth);
}

CFilterLabel* AddNote(CGenericControl& container, const char* text, int32_t left, int32_t width,
                      int32_t height) {
  CFilterLabel* label = container.AddLabel(text);
  if (label == nullptr) return nullptr;
  label->SetFontCode(kSmallFont);
  label->SetLeftOffset(left);
  label->SetWidth(width);
  label->SetHeight(height);
  label->SetHorzAlign(kAlignNear);
  return label;
}

}  // namespace

// Bounds are inclusive: 20 still gives the second name, 21 gives the third, and 96 or more runs
// past the table to the last return. A negative grey gets the first name.
const char* PreviewBackgroundName(int32_t grey) {
  for (const CGreyName& entry : kGreyNames) {
    if (grey <= entry.upTo) return entry.name;
  }
  return "白色";
}

CResetDefaultPushButton::CResetDefaultPushButton(CGenericControl* parent, CGMPreferencesDialog* dialog)
    : CPushButton(parent, "复位"), fDialog(dialog) {}

void CResetDefaultPushButton::OnClick(CPoint /*point*/) {
  if (fDialog != nullptr) fDialog->ResetToDefaults();
}

CResetDefaultPushButton* AddResetDefaultPushButton(CGenericContainer& container,
                                                   CGMPreferencesDialog* dialog) {
  auto button = std::make_unique<CResetDefaultPushButton>(&container, dialog);
  button->SetWidth(90);
  button->SetHeight(22);
  button->SetVertAlign(kAlignCentre);
  button->SetHorzAlign(kAlignCentre);
  // The container takes ownership, so the returned pointer is borrowed. The cast keeps a null as
  // null, which callers test for.
  return static_cast<CResetDefaultPushButton*>(container.AddChild(std::move(button)));
}

CGMPreferencesDialog::CGMPreferencesDialog(CApplication* application) : CGenericDialog(application) {}

CGMPreferencesDialog::~CGMPreferencesDialog() = default;

// Clearing first means that a page built again starts from the values of that moment. Without an
// application the snapshot stays empty and RestoreSnapshot has nothing to do.
void CGMPreferencesDialog::SnapshotPreferences() {
  fSnapshot.clear();
  if (CApplication* application = GetApplication()) {
    for (const CValue& value : application->GetPreferences()) fSnapshot.push_back(value);
  }
}

// Pairs values by id, not by position, and assigns into the live preferences that the controls are
// bound to. A preference whose id is not in the snapshot keeps its present value.
void CGMPreferencesDialog::RestoreSnapshot() {
  CApplication* application = GetApplication();
  if (application == nullptr) return;
  for (CValue& value : application->GetPreferences()) {
    for (const CValue& saved : fSnapshot) {
      if (saved.GetId() == value.GetId()) {
        value.AssignFrom(saved);
        break;
      }
    }
  }
}

void CGMPreferencesDialog::BuildControls() {
  if (CFilterParamGroup* page = AddRowsDialogPage(*this)) BuildPage(*page);
  AddOKButton();
  AddCancelButton();
  AddResetButton();
  SetBuilt(true);
}

// The button goes into the bar's container when there is one, otherwise into the dialog itself. It
// is listed in fLeftButtons before Realize calls SetupButtonBar.
void CGMPreferencesDialog::AddResetButton() {
  CGenericContainer* container = GetButtonBarContainer();
  CResetDefaultPushButton* button = AddResetDefaultPushButton(container != nullptr ? *container : *this, this);
  if (button != nullptr) fLeftButtons.push_back(button);
}

void CGMPreferencesDialog::BuildPage(CGenericControl& page) {
  // The snapshot has to come before the controls exist, because they edit the live preferences
  // directly and Cancel needs the values from before the first change.
  SnapshotPreferences();
  // Cleared up front because a tab or group may not get made, and OnParameterChanged relies on
  // null to skip a control that is not there.
  fBrightnessSlider = nullptr;
  fBackgroundLabel = nullptr;
  fTabBar = page.AddTabBar();
  if (fTabBar != nullptr) {
    fTabBar->SetMargin(0);
    fTabBar->SetTopOffset(0);
    fTabBar->SetLeftOffset(0);
    fTabBar->SetPageHeight(kPageHeight);
    if (CTabStrip* tab = fTabBar->AddTab("接口", 0, "接口", true); tab != nullptr && tab->GetPage()) {
      BuildInterfaceTab(*tab->GetPage());
      // Each page is hidden once filled; Realize then selects tab 0, so the two pages do not show
      // on top of each other.
      tab->GetPage()->Show(false);
    }
    if (CTabStrip* tab = fTabBar->AddTab("性能", 0, "性能", true); tab != nullptr && tab->GetPage()) {
      BuildPerformanceTab(*tab->GetPage());
      tab->GetPage()->Show(false);
    }
  }
  // The builders leave the background label empty and the brightness slider's state unset. This
  // first report fills in both from the current preferences.
  OnParameterChanged(nullptr, true, true);
}

void CGMPreferencesDialog::BuildInterfaceTab(CGenericControl& page) {
  CApplication* application = GetApplication();
  if (application == nullptr) return;
  CPreferences& preferences = application->GetPreferences();
  AddSpacer(page, 3, 3);
  if (CFilterParamGroup* theme = page.AddParamGroup("颜色主题")) {
    PlaceRowControl(theme->AddValueDropDown("选择主题", kPrefTheme, preferences), 100, 230);
    // Kept in a field because its enabled state follows the theme chosen in the drop-down above
    // it.
    fBrightnessSlider = theme->AddValueSlider(nullptr, kPrefBrightness, false, preferences);
    PlaceRowControl(fBrightnessSlider, 100, 300);
  }
  AddSpacer(page, 3, 3);
  if (CFilterParamGroup* background = page.AddParamGroup("图片背景颜色")) {
    PlaceRowControl(background->AddValueSlider(nullptr, kPrefPreviewGrey, true, preferences), 100, 300);
    // Starts empty; OnParameterChanged writes the name of the current grey into it.
    fBackgroundLabel = AddNote(*background, "", 110, 100, 15);
  }
  AddSpacer(page, 3, 3);
}

void CGMPreferencesDialog::BuildPerformanceTab(CGenericControl& page) {
  CApplication* application = GetApplication();
  if (application == nullptr) return;
  AddSpacer(page, 3, 3);
  if (CFilterParamGroup* threads = page.AddParamGroup("多处理器支持")) {
    PlaceRowControl(threads->AddValueDropDown("线程数", kPrefThreads, application->GetPreferences()), 120, 230);
    // The note tells the user that a new thread count takes effect at the filter's next start,
    // unlike the look, which changes at once.
    AddNote(*threads, "“性能”参数的更改将在下一次启动滤镜时生效.", 10, 300, 30);
  }
  AddSpacer(page, 3, 3);
}

void CGMPreferencesDialog::Realize(bool refresh) {
  CGenericDialog::Realize(refresh);
  SetClientSize(400, 375, true);
  if (fTabBar != nullptr) fTabBar->SelectTab(0);
  SetupButtonBar(kLayoutIndependent, 2, nullptr, false);
}

// Ignores its arguments and works everything out again from the preferences, so BuildPage and
// ResetToDefaults can call it with a null source. The brightness slider is enabled for theme 0
// alone.
void CGMPreferencesDialog::OnParameterChanged(CGenericControl* /*source*/, bool /*a*/, bool /*b*/) {
  CApplication* application = GetApplication();
  if (application == nullptr) return;
  const CPreferences& preferences = application->GetPreferences();
  if (fBrightnessSlider != nullptr) fBrightnessSlider->Enable(preferences.GetValueOf(kPrefTheme, 0) == 0);
  if (fBackgroundLabel != nullptr) {
    fBackgroundLabel->SetText(PreviewBackgroundName(preferences.GetValueOf(kPrefPreviewGrey, 0)));
  }
  RedrawMainDialog();
  Invalidate(true, true);
}

void CGMPreferencesDialog::RedrawMainDialog() {
  CApplication* application = GetApplication();
  CGenericDialog* main = application != nullptr ? application->GetMainDialog() : nullptr;
  // Skipped when this dialog is itself the main one, since OnParameterChanged invalidates this
  // dialog anyway.
  if (main != nullptr && main != this) main->Invalidate(true, true);
}

// Changes the preferences in memory only. The file is written by OK, and Cancel still undoes a
// reset because the snapshot dates from when the page was built.
void CGMPreferencesDialog::ResetToDefaults() {
  CApplication* application = GetApplication();
  if (application == nullptr) return;
  for (int32_t id : kResetPreferences) {
    // An id the application has no value for is passed over, and the rest are still reset.
    if (CValue* value = FindValueById(application->GetPreferences(), id)) value->ResetToDefault();
  }
  // The controls show the values they are bound to at their next paint.
  Refresh();
  OnParameterChanged(nullptr, true, true);
}

bool CGMPreferencesDialog::OnOK() {
  // The controls have already put their changes into the preferences, so there is nothing to
  // collect here, just the file to write.
  if (CApplication* application = GetApplication()) application->SavePreferences();
  return CGenericDialog::OnOK();
}

bool CGMPreferencesDialog::OnCancel(bool fromCloseBox) {
  // Restoring comes before the redraw, so that the main dialog repaints with the old theme,
  // brightness and grey.
  RestoreSnapshot();
  RedrawMainDialog();
  return CGenericDialog::OnCancel(fromCloseBox);
}
