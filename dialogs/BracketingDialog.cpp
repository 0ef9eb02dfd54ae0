// CBracketingDialog: loading the choices, the build, the step list of the chosen
// parameter, OK; and the runner the window's command 136 calls.
#include "dialogs/BracketingDialog.h"

#include <memory>
#include <string>

#include "app/Application.h"
#include "dialogs/DialogPage.h"
#include "model/Value.h"
#include "toolkit/FilterCheckbox.h"
#include "toolkit/FilterDropDown.h"
#include "toolkit/FilterParamGroup.h"
#include "toolkit/SimpleControls.h"
#include "window/WindowState.h"

namespace {

constexpr int32_t kNoteFont = 7;
constexpr int32_t kLabelWidth = 130;
constexpr int32_t kListWidth = 250;
constexpr int32_t kPictureBitmap = 202;
constexpr const char* kNote =
    "暴光将创建一系列的“预览”选项卡中指定的“暴光步骤”中选定“参数”。当您选择“替换开放预览”，"
    "将被替换为新的当前所有打开的预览.";

// One line of a step list: the text shown and the number stored for it. Percentages are stored as
// whole numbers, so "15%" is 15 and not 0.15.
struct CStepItem {
  const char* text;
  int32_t value;
};
constexpr CStepItem kNumberSteps[] = {{"2", 2}, {"4", 4}, {"6", 6}, {"8", 8}, {"10", 10}};
constexpr CStepItem kPercentSteps[] = {{"5%", 5},   {"10%", 10}, {"15%", 15},
                                       {"20%", 20}, {"25%", 25}, {"30%", 30}};

// The parameters a bracketing can step: those that have controls.
constexpr uint32_t kBracketedCategories = 0x81;
constexpr int32_t kLeafLevel = 2;

bool IsBracketable(const CValue& value) {
  // Both tests must hold: a value at another level is left out even when its category matches.
  return value.GetLevel() == kLeafLevel && value.MatchesCategory(kBracketedCategories);
}

int32_t PreferenceOrZero(const CApplication& application, int32_t id) {
  return application.GetPreferences().GetValueOf(id, 0);
}

CFilterDropDown* AddDropDown(CGenericControl& group, const char* caption, int32_t* field, const char* tip) {
  // The control gets the address of one of the dialog's fields. OnOK reads those fields and never
  // asks the controls, so each field must live as long as its control.
  auto made = std::make_unique<CFilterDropDown>(&group, caption, field);
  made->SetToolTip(tip);
  made->SetLabelWidth(kLabelWidth);
  return static_cast<CFilterDropDown*>(group.AddChild(std::move(made)));
}

void PlaceListRow(CFilterDropDown* dropDown) {
  if (dropDown == nullptr) return;
  dropDown->SetHorzAlign(kAlignNear);
  dropDown->SetWidth(kListWidth);
}

}  // namespace

CBracketingDialog::CBracketingDialog(CApplication* application) : CGenericDialog(application) {}

CBracketingDialog::~CBracketingDialog() = default;

void CBracketingDialog::BuildControls() {
  // A missing page leaves out only the content; OK and Cancel are added either way.
  if (CFilterParamGroup* page = AddRowsDialogPage(*this)) BuildContent(*page);
  AddOKButton();
  AddCancelButton();
  SetBuilt(true);
}

void CBracketingDialog::LoadChoices() {
  CApplication* application = GetApplication();
  if (application == nullptr) return;
  fParameter = PreferenceOrZero(*application, kPrefBracketParameter);
  fCount = PreferenceOrZero(*application, kPrefBracketCount);
  fStep = PreferenceOrZero(*application, kPrefBracketStep);
  // Anything but a stored 1 counts as off, so the field holds only 0 or 1.
  fReplacePreviews = PreferenceOrZero(*application, kPrefReplacePreviews) == 1 ? 1 : 0;
  // Only the counts offered by AddCountDropDown are let through: a stored 5 stays, while 0 or 4
  // becomes 3. A new entry in that list has to be allowed here too.
  if (fCount != 3 && fCount != 5 && fCount != 7) fCount = 3;
}

void CBracketingDialog::BuildContent(CGenericControl& container) {
  // Has to come before the controls, which are bound to these fields, and before
  // AddParameterDropDown, which looks for the stored parameter among the session's values.
  LoadChoices();
  for (int i = 0; i < 3; ++i) AddSpacer(container, 3, 3);
  CFilterParamGroup* group = container.AddParamGroup("");
  if (group == nullptr) return;
  group->SetPadding(10);
  for (int i = 0; i < 4; ++i) AddSpacer(*group, 3, 3);
  BuildNote(*group);
  AddSpacer(*group, 20, 20);
  AddParameterDropDown(*group);
  AddSpacer(*group, 3, 3);
  AddSpacer(*group, 3, 3);
  AddCountDropDown(*group);
  AddSpacer(*group, 3, 3);
  AddStepDropDown(*group);
  for (int i = 0; i < 5; ++i) AddSpacer(*group, 3, 3);
  AddReplaceCheckbox(*group);
  AddSpacer(*group, 3, 3);
  AddSpacer(*group, 3, 3);
}

void CBracketingDialog::BuildNote(CGenericControl& group) {
  CFilterParamGroup* row = AddFramelessGroup(group, true);
  if (row == nullptr) return;
  // The row owns the picture once it is added, so its settings are made before the move.
  auto picture = std::make_unique<CStaticBox>(row, "");
  picture->SetBitmapId(kPictureBitmap);
  picture->SetVertAlign(kAlignNear);
  picture->SetWidth(42);
  picture->SetHeight(42);
  row->AddChild(std::move(picture));
  AddSpacer(*row, 10, 10);
  if (CFilterLabel* note = row->AddLabel(kNote)) {
    note->SetWidth(280);
    note->SetHeight(80);
    note->SetFontCode(kNoteFont);
  }
  AddSpacer(*row, 5, 5);
}

void CBracketingDialog::AddParameterDropDown(CGenericControl& group) {
  fParameterDropDown = AddDropDown(group, "参数: ", &fParameter, "选择参数");
  CApplication* application = GetApplication();
  if (fParameterDropDown == nullptr || application == nullptr) return;
  // Its choice decides the step list, so the dialog hears of it.
  fParameterDropDown->SetNotify(true);
  bool stored = false;
  int32_t firstId = 0;
  int32_t previousGroup = 0;
  bool any = false;
  // The session's order is kept, and a separator goes in wherever the group differs from that of
  // the last value added: groups 1, 1, 2 give one separator, before the third item. Values that
  // are skipped don't touch previousGroup, so they can't cause a separator by themselves.
  for (const CValue& value : application->GetSession().GetValues()) {
    if (!IsBracketable(value)) continue;
    // The any flag keeps a separator from heading the list, whatever group the first value has.
    if (any && value.GetGroup() != previousGroup) fParameterDropDown->AddSeparator();
    fParameterDropDown->AddItemWithValue(value.GetLongLabel2().c_str(), static_cast<uint32_t>(value.GetId()));
    if (!any) firstId = value.GetId();
    any = true;
    previousGroup = value.GetGroup();
    stored = stored || value.GetId() == fParameter;
  }
  // A stored parameter that this session doesn't offer gives way to the first one listed. With
  // nothing to list, the field becomes 0.
  if (!stored) fParameter = firstId;
}

void CBracketingDialog::AddCountDropDown(CGenericControl& group) {
  fCountDropDown = AddDropDown(group, "数目预览: ", &fCount, "选择生成的预览预览");
  PlaceListRow(fCountDropDown);
  if (fCountDropDown == nullptr) return;
  fCountDropDown->AddItemWithValue("3", 3);
  fCountDropDown->AddItemWithValue("5", 5);
  fCountDropDown->AddItemWithValue("7", 7);
}

void CBracketingDialog::AddStepDropDown(CGenericControl& group) {
  // The list stays empty here, since its entries depend on the parameter's kind. Realize has
  // OnParameterChanged fill it.
  fStepDropDown = AddDropDown(group, "暴光步骤: ", &fStep, "选择暴光步骤");
  PlaceListRow(fStepDropDown);
}

void CBracketingDialog::AddReplaceCheckbox(CGenericControl& group) {
  auto box = std::make_unique<CFilterCheckbox>(&group, "取代公开预览", &fReplacePreviews);
  box->SetWidth(300);
  fReplaceCheckbox = static_cast<CFilterCheckbox*>(group.AddChild(std::move(box)));
}

void CBracketingDialog::Realize(bool refresh) {
  CGenericDialog::Realize(refresh);
  SetClientSize(410, 360, true);
  if (fParameterDropDown != nullptr) fParameterDropDown->Refresh();
  // Called by hand for the first fill of the step list, as no control has changed yet. The handler
  // ignores all three arguments.
  OnParameterChanged(nullptr, true, true);
  SetupButtonBar(kLayoutIndependent, 2, nullptr, false);
}

const CValue* CBracketingDialog::FindParameter() {
  CApplication* application = GetApplication();
  // Looked up afresh on each call by the current fParameter, so a new choice in the drop-down
  // takes effect without further bookkeeping. The result is null without an application or a
  // matching value.
  return application != nullptr ? FindValueById(application->GetSession().GetValues(), fParameter) : nullptr;
}

void CBracketingDialog::FillStepItems(int32_t kind) {
  // The caller has made sure that the drop-down exists. Clearing first keeps the entries of two
  // kinds from mixing: going from a percentage to a level replaces "5%" to "30%" with "2" to "10".
  fStepDropDown->ClearItems();
  switch (kind) {
    case CValueKind::kNumber:
    case CValueKind::kLevel:
      for (const CStepItem& item : kNumberSteps) fStepDropDown->AddItemWithValue(item.text, item.value);
      break;
    case CValueKind::kPercent:
    case CValueKind::kPercentAlt:
      for (const CStepItem& item : kPercentSteps) fStepDropDown->AddItemWithValue(item.text, item.value);
      break;
    default:
      break;
  }
}

void CBracketingDialog::OnParameterChanged(CGenericControl* /*source*/, bool /*immediate*/, bool /*relayout*/) {
  const CValue* parameter = FindParameter();
  // Without a known parameter the list and the enabled states stay as they are.
  if (parameter == nullptr || fStepDropDown == nullptr) return;
  FillStepItems(parameter->GetKind());
  // An enumeration gets no step entries from FillStepItems, and both the step and the count are
  // disabled for it. Choosing another kind enables them again.
  const bool stepped = parameter->GetKind() != CValueKind::kEnumeration;
  fStepDropDown->Enable(stepped);
  if (fCountDropDown != nullptr) fCountDropDown->Enable(stepped);
  fStepDropDown->Invalidate(false, false);
}

bool CBracketingDialog::OnOK() {
  CApplication* application = GetApplication();
  if (application == nullptr) return CGenericDialog::OnOK();
  // Pairs each preference with its field, the counterpart of LoadChoices; a new choice needs an
  // entry in both.
  const std::pair<int32_t, int32_t> choices[] = {
      {kPrefBracketParameter, fParameter}, {kPrefBracketCount, fCount}, {kPrefBracketStep, fStep}, {kPrefReplacePreviews, fReplacePreviews}};
  for (const auto& [id, choice] : choices) {
    // A preference that can't be found is passed over, and the others are still stored.
    if (CValue* preference = FindValueById(application->GetPreferences(), id)) preference->SetCurrentValue(choice);
  }
  application->SavePreferences();
  // The base ends the dialog only after the choices are stored and saved, so a caller that gets
  // true finds them in the preferences.
  return CGenericDialog::OnOK();
}

bool RunBracketingDialog(CApplication& application, CGenericControl* owner) {
  // The dialog and its fields are gone when this returns, so the caller learns only how it ended
  // and takes the choices from the preferences.
  CBracketingDialog dialog(&application);
  return dialog.DoModal(owner, CBracketingDialog::kTitle, false);
}
