// CSaveParameterDialog: its page (three text rows and the subsets), the suggestions,
// OK; the window's run of it.
#include "dialogs/SaveParameterDialog.h"

#include <cstring>
#include <memory>

#include "app/Application.h"
#include "dialogs/DialogPage.h"
#include "dialogs/PresetManagerServices.h"
#include "toolkit/EditDropDown.h"
#include "toolkit/FilterCheckbox.h"
#include "toolkit/FilterParamGroup.h"
#include "toolkit/SimpleControls.h"

namespace {

constexpr int32_t kClientWidth = 380;
constexpr int32_t kRowHeight = 25;
constexpr int32_t kRowsBesideGroups = 14;
constexpr int32_t kLabelWidth = 85;
constexpr int32_t kCommentLabelWidth = 88;
constexpr int32_t kFieldWidth = 250;
constexpr int32_t kFieldHeight = 22;
constexpr int32_t kCommentHeight = 60;
constexpr int32_t kSubsetNoteFont = 7;
constexpr int32_t kCheckboxMargin = 20;

// A row of a label and its field; the rows take the page's whole width, which the
// label and a 250-pixel field fill.
CFilterParamGroup* AddFieldRow(CGenericControl& page) {
  // The result can be null, and the callers then leave out the whole row.
  CFilterParamGroup* row = AddFramelessGroup(page, true);
  if (row != nullptr) row->SetMargin(0);
  return row;
}

CFilterLabel* AddRowLabel(CGenericControl& row, const char* text, int32_t width) {
  CFilterLabel* label = row.AddLabel(text);
  if (label != nullptr) label->SetWidth(width);
  return label;
}

// The closing zero is written at cut.size(), so the cut text may have at most size - 1 bytes, and
// size must not be 0.
void CopyInto(char* buffer, size_t size, const std::string& text) {
  const std::string cut = CutToBuffer(text, size);
  std::memcpy(buffer, cut.data(), cut.size());
  buffer[cut.size()] = 0;
}

}  // namespace

CSaveParameterDialog::CSaveParameterDialog(CApplication* application) : CGenericDialog(application) {}

CSaveParameterDialog::~CSaveParameterDialog() = default;

// ---- Building -----------------------------------------------------------------------

void CSaveParameterDialog::BuildControls() {
  // The pointers are cleared first, so if no page or row can be made they are null instead of
  // leading to controls of an earlier build. The later methods test them before use.
  fNameDropDown = nullptr;
  fGroupDropDown = nullptr;
  fCommentBox = nullptr;
  CApplication* application = GetApplication();
  // Built before any check box binds to them, and never moved afterwards.
  fSubsetValues = application != nullptr ? MakeSubsetValues(application->GetSession().GetValues())
                                         : std::vector<CValue>();
  if (CFilterParamGroup* page = AddDialogPage(*this)) {
    // The field is bound to a member array together with its size, so the buffer lives as long as
    // the dialog does.
    fNameDropDown = AddTextRow(*page, "预设名称", "自定义的预设名称", fInitial.name, fName.data(),
                               static_cast<int32_t>(fName.size()));
    AddSpacer(*page, 3, 3);
    fGroupDropDown = AddTextRow(*page, "预设组", "自定义预设组名称", fInitial.group, fGroup.data(),
                                static_cast<int32_t>(fGroup.size()));
    AddSpacer(*page, 3, 3);
    AddCommentRow(*page);
    AddSpacer(*page, 3, 3);
    AddSubsetGroup(*page);
  }
  AddOKButton();
  AddCancelButton();
  SetBuilt(true);
}

// Returns null if the row cannot be made. Otherwise the row owns the field, and the caller keeps a
// plain pointer for the suggestions, the focus and the reading of the text at OK.
CEditDropDown* CSaveParameterDialog::AddTextRow(CGenericControl& page, const char* label, const char* toolTip,
                                                const std::string& text, char* buffer, int32_t size) {
  CFilterParamGroup* row = AddFieldRow(page);
  if (row == nullptr) return nullptr;
  AddRowLabel(*row, label, kLabelWidth);
  auto field = std::make_unique<CEditDropDown>(row, nullptr, this);
  field->SetWidth(kFieldWidth);
  field->SetHeight(kFieldHeight);
  field->SetToolTip(toolTip);
  // The text box inside the drop-down is a control of its own, so it is given the tip as well.
  if (CTextBox* box = field->GetTextBox()) box->SetToolTip(toolTip);
  field->BindTextBuffer(buffer, size);
  field->SetText(text.c_str());
  return static_cast<CEditDropDown*>(row->AddChild(std::move(field)));
}

// The comment has no suggestions, so it uses a plain text box, which takes its initial text in the
// constructor.
void CSaveParameterDialog::AddCommentRow(CGenericControl& page) {
  CFilterParamGroup* row = AddFieldRow(page);
  if (row == nullptr) return;
  AddRowLabel(*row, "注释", kCommentLabelWidth);
  auto box = std::make_unique<CTextBox>(row, fInitial.comment.c_str());
  box->SetWidth(kFieldWidth);
  box->SetHeight(kCommentHeight);
  box->SetToolTip("自定义预设描述");
  box->BindBuffer(fComment.data(), static_cast<int32_t>(fComment.size()));
  fCommentBox = static_cast<CTextBox*>(row->AddChild(std::move(box)));
}

void CSaveParameterDialog::AddSubsetGroup(CGenericControl& page) {
  CFilterParamGroup* group = page.AddParamGroup("设置子集");
  if (group == nullptr) return;
  if (CFilterLabel* note = group->AddLabel("请注明您希望保存设置的子集:")) note->SetFontCode(kSubsetNoteFont);
  // The loop must run by reference: each check box keeps the address of its element, and OnOK
  // later passes these same elements on to be saved. Binding a copy would leave the box with a
  // dangling pointer.
  for (CValue& subset : fSubsetValues) {
    auto box = std::make_unique<CFilterCheckbox>(group, subset.GetLabel().c_str(), nullptr);
    box->BindValue(&subset);
    box->SetMargin(kCheckboxMargin);
    group->AddChild(std::move(box));
    AddSpacer(*group, 3, 3);
    AddSpacer(*group, 3, 3);
  }
}

void CSaveParameterDialog::Realize(bool refresh) {
  CGenericDialog::Realize(refresh);
  const int32_t groups = static_cast<int32_t>(fSubsetValues.size());
  // The height grows by one row of 25 pixels per subset: three subsets give (3 + 14) * 25 = 425,
  // and none gives 350.
  SetClientSize(kClientWidth, (groups + kRowsBesideGroups) * kRowHeight, true);
  FillSuggestions();
  FocusName();
  SetupButtonBar(kLayoutIndependent, 2, nullptr, false);
}

void CSaveParameterDialog::OnCreated() {
  CGenericDialog::OnCreated();
  FocusName();
}

// Called from Realize and again from OnCreated, each time after the base class has done its part;
// without a name field it does nothing.
void CSaveParameterDialog::FocusName() {
  if (fNameDropDown != nullptr && fNameDropDown->GetTextBox() != nullptr) fNameDropDown->GetTextBox()->SetFocus();
}

// ---- Suggestions --------------------------------------------------------------------

bool CSaveParameterDialog::ListContains(const CEditDropDown& list, const char* text) {
  for (int32_t i = 0; i < list.GetItemCount(); ++i) {
    // The comparison is exact, so "Film" and "film" both remain as suggestions.
    if (std::strcmp(list.GetItemText(i), text) == 0) return true;
  }
  return false;
}

// Needs the application and both drop-downs; if one is missing, neither list is touched. Each
// Realize comes through here, so the lists are emptied first to keep old suggestions from piling
// up. Sorting waits until all items have been added.
void CSaveParameterDialog::FillSuggestions() {
  CApplication* application = GetApplication();
  if (application == nullptr || fNameDropDown == nullptr || fGroupDropDown == nullptr) return;
  fNameDropDown->ClearItems();
  fGroupDropDown->ClearItems();
  const CSaveSuggestions suggestions = MakeSaveSuggestions(application->GetPresets());
  for (const std::string& name : suggestions.names) {
    if (!ListContains(*fNameDropDown, name.c_str())) fNameDropDown->AddItem(name.c_str());
  }
  for (const std::string& group : suggestions.groups) {
    if (!ListContains(*fGroupDropDown, group.c_str())) fGroupDropDown->AddItem(group.c_str());
  }
  fNameDropDown->SortItems();
  fGroupDropDown->SortItems();
}

// ---- OK -----------------------------------------------------------------------------

void CSaveParameterDialog::CopyTextsToBuffers() {
  // The texts are fetched from the controls at OK, so the buffers hold what the fields show at
  // that moment. Longer texts are cut to fit, and a field that was not built leaves its buffer as
  // it was.
  if (fNameDropDown != nullptr) CopyInto(fName.data(), fName.size(), fNameDropDown->GetText());
  if (fGroupDropDown != nullptr) CopyInto(fGroup.data(), fGroup.size(), fGroupDropDown->GetText());
  if (fCommentBox != nullptr) {
    // Once the box has a window, the text is read from that window; before that, the text stored
    // in the control is used.
    const std::string typed = fCommentBox->HasWindow() ? fCommentBox->ReadWindowText() : fCommentBox->GetText();
    CopyInto(fComment.data(), fComment.size(), typed);
  }
}

// Runs in a fixed order: fetch the texts, check them, save the preset, select it, then let the
// base class finish. Each failure returns false before the later steps, so nothing is selected
// unless it was saved.
bool CSaveParameterDialog::OnOK() {
  CopyTextsToBuffers();
  // The check sees the texts after cutting, which are exactly the ones that SavePreset receives.
  if (!CanSavePreset(fName.data(), fGroup.data())) return false;
  CApplication* application = GetApplication();
  if (application == nullptr) return false;
  CValueList& values = application->GetSession().GetValues();
  const int32_t selectorId = application->GetSettingsValueId();
  const CPreset* saved = application->SavePreset(fName.data(), fGroup.data(), fComment.data(),
                                                 MakeSubsetValueList(values, fSubsetValues, selectorId));
  if (saved == nullptr) {
    // The texts stay as typed, so the user can try again or cancel.
    GetPresetManagerServices().Inform(this, kSaveFailedMessage);
    return false;
  }
  // The selector is set to the new preset's id only after the save, because the id comes from the
  // saved preset. If the session has no such value, this step is skipped and the dialog still
  // finishes normally.
  if (CValue* selector = FindValueById(values, selectorId)) selector->SetCurrentValue(saved->GetId());
  return CGenericDialog::OnOK();
}

// ---- The window's run ---------------------------------------------------------------

bool RunSaveParameterDialog(CApplication& application, CGenericControl* owner, const CSavePresetTexts& initial) {
  auto dialog = std::make_unique<CSaveParameterDialog>(&application);
  // The initial texts must be set before DoModal, because BuildControls reads them while it
  // creates the fields.
  dialog->SetInitialTexts(initial);
  return dialog->DoModal(owner, CSaveParameterDialog::kTitle, false);
}
