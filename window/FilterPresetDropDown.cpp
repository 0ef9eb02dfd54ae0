/*
 * Fills the popup tree from the application's presets, applies a picked preset to the session and
 * tells the thumbnail code what a row stands for. Rows are tied to presets through fShown, a
 * snapshot taken at each rebuild: a row's user value leads to an entry, and the entry's id to the
 * live preset. FillList rebuilds at once unless fSelectionReports is above zero; then it sets
 * fFillPending, and RunPendingFill does the work later, from the timer or when the popup opens.
 */
#include "window/FilterPresetDropDown.h"

#include <algorithm>

#include "app/Application.h"
#include "model/Timer.h"
#include "model/ValueList.h"
#include "window/PresetTree.h"

// Runs a rebuild that a selection report put off, from the message loop, once every
// frame of that report has returned.
class CFilterPresetDropDown::CDeferredFill : public CTimer {
 public:
  explicit CDeferredFill(CFilterPresetDropDown* dropDown) : fDropDown(dropDown) {}
  void OnTimer() override {
    // Stopping first makes this a one-shot timer; OnItemSelected starts it again when another
    // rebuild is put off.
    Stop();
    fDropDown->RunPendingFill();
  }

 private:
  CFilterPresetDropDown* fDropDown;  // not owned: owns this timer
};

namespace {

constexpr uint32_t kDeferredFillDelayMs = 1;

// Counts the selection reports in progress for as long as it lives.
class CReportScope {
 public:
  // A depth, not a flag, because reports can nest: when an inner one ends, the count drops from 2
  // to 1 and rebuilds are still held back.
  explicit CReportScope(int32_t& depth) : fDepth(depth) { ++fDepth; }
  CReportScope(const CReportScope&) = delete;
  CReportScope& operator=(const CReportScope&) = delete;
  ~CReportScope() { --fDepth; }

 private:
  int32_t& fDepth;
};

}  // namespace

CFilterPresetDropDown::CFilterPresetDropDown(CGenericControl* parent, const char* caption, CValue* presetValue,
                                             CGenericDialog* ownerDialog)
    : CComboDropDown(parent, caption, ownerDialog),
      CThumbnailDropDown(this, this),
      CValueHolder(presetValue, -1) {}

// Defaulted here, not in the header, because destroying fDeferredFill needs the complete
// CDeferredFill.
CFilterPresetDropDown::~CFilterPresetDropDown() = default;

CApplication* CFilterPresetDropDown::Application() { return GetApplication(); }

int32_t CFilterPresetDropDown::CurrentPresetId() {
  CApplication* application = Application();
  if (application == nullptr) return 0;
  const CValue* selector = FindValueById(application->GetSession().GetValues(), kPresetSelectorId);
  return selector != nullptr ? selector->GetCurrentValue() : 0;
}

// ---- Filling -------------------------------------------------------------------------------

std::vector<CFilterPresetDropDown::CShownPreset> CFilterPresetDropDown::ShownPresetsOf(
    const std::vector<CPreset>& presets) {
  std::vector<CShownPreset> shown;
  // Entries keep the order of the presets and none is skipped, since ShownOfRow finds them by
  // position.
  shown.reserve(presets.size());
  for (const CPreset& preset : presets) {
    shown.push_back({preset.GetId(), preset.GetName(), preset.GetGroup(), preset.GetDescription()});
  }
  return shown;
}

bool CFilterPresetDropDown::IsListCurrent() {
  CApplication* application = Application();
  if (application == nullptr || !fFilled) return false;
  // The vectors compare by position, so the same presets in another order also count as a change.
  return fShownPresetId == CurrentPresetId() && fShown == ShownPresetsOf(application->GetPresets());
}

void CFilterPresetDropDown::FillList() {
  if (fSelectionReports > 0) {
    // The list is reporting a selection: its rows must outlive the report.
    fFillPending = true;
    return;
  }
  Rebuild();
}

void CFilterPresetDropDown::UpdateList() {
  if (fFillPending || !IsListCurrent()) FillList();
}

void CFilterPresetDropDown::RunPendingFill() {
  // The timer and ShowPopup both come here; whichever is first clears the flag in Rebuild, and the
  // other then finds nothing to do.
  if (fFillPending && fSelectionReports == 0) Rebuild();
}

void CFilterPresetDropDown::Rebuild() {
  CGenericDropDownTreeControl* list = GetList();
  CApplication* application = Application();
  if (list == nullptr || application == nullptr) return;
  // Cleared after the checks above, so a rebuild that could not run for lack of a list or
  // application stays pending.
  fFillPending = false;
  CTreeItem& root = list->GetRootItem();
  // Names are copied because the build below replaces the rows. A group whose name is new keeps
  // the state the build gave it.
  std::vector<std::string> collapsed;
  for (int32_t i = 0; i < root.GetChildCount(); ++i) {
    if (!root.GetChild(i)->IsExpanded()) collapsed.push_back(root.GetChild(i)->text);
  }
  BuildPresetTree(*application, *list, false, false, true);
  for (int32_t i = 0; i < root.GetChildCount(); ++i) {
    CTreeItem& group = *root.GetChild(i);
    if (std::find(collapsed.begin(), collapsed.end(), group.text) != collapsed.end()) group.SetExpanded(false);
  }
  AttachDrawer();
  // Taken from the same presets the tree was just built from; otherwise the rows' user values
  // would point at the wrong entries.
  fShown = ShownPresetsOf(application->GetPresets());
  fShownPresetId = CurrentPresetId();
  fFilled = true;
  CPresetTreeItemFinder finder(application->GetPresets(), fShownPresetId);
  list->SelectItem(root.FindItem(finder), false, false);
  if (CSelectionButton* face = GetFace()) face->UpdateCaption();
}

// ---- The popup and the choice ----------------------------------------------------------------

void CFilterPresetDropDown::ShowPopup(bool open) {
  OnPopupShown(open, true);
  if (open) RunPendingFill();
  CComboDropDown::ShowPopup(open);
}

void CFilterPresetDropDown::OnItemSelected(CTreeItem* item, bool byUser) {
  // A report without a row (a cleared selection) chooses nothing.
  if (item == nullptr) return;
  const CShownPreset* shown = ShownOfRow(*item);
  if (shown == nullptr) return;
  // Copied first: what follows may ask for the rows to be rebuilt.
  const int32_t id = shown->id;
  CApplication* application = Application();
  if (application == nullptr) return;
  {
    // Covers the calls below that reach other code: a FillList from within them is put off. The
    // block ends before the check at the bottom, which therefore no longer counts this report.
    CReportScope report(fSelectionReports);
    if (application->FindPreset(id) == nullptr) {
      // Gone since the list was built: nothing is applied, and the list catches up.
      fFillPending = true;
    } else {
      CComboDropDown::OnItemSelected(item, byUser);
      // Kept because the id is set before the preset is applied; if applying fails, the old id
      // returns and the pending rebuild selects the current preset's row again.
      const int32_t previous = GetValue();
      SetValue(id);
      if (application->GetSession().ApplyPreset(id)) {
        // The rows are unchanged, so noting the new id keeps IsListCurrent true and spares a
        // needless rebuild at the next UpdateList.
        fShownPresetId = id;
        OnValueChanged();
        if (CGenericDialog* owner = GetOwnerDialog()) owner->OnParameterChanged(nullptr, false, true);
      } else {
        SetValue(previous);
        fFillPending = true;
      }
    }
  }
  // In nested reports the outermost one starts the timer. Rebuilding directly here would delete
  // rows the calling list may still be using.
  if (fFillPending && fSelectionReports == 0) {
    if (fDeferredFill == nullptr) fDeferredFill = std::make_unique<CDeferredFill>(this);
    fDeferredFill->Start(kDeferredFillDelayMs);
  }
}

// ---- What the rows stand for ------------------------------------------------------------------

const CFilterPresetDropDown::CShownPreset* CFilterPresetDropDown::ShownOfRow(const CTreeItem& item) const {
  // User values count from 1, with 0 for a row without a preset: with three presets, 1 to 3 give
  // entries 0 to 2, and 4 gives null.
  if (item.userValue == 0 || item.userValue > fShown.size()) return nullptr;
  return &fShown[item.userValue - 1];
}

CPreset* CFilterPresetDropDown::PresetOfRow(const CTreeItem& item) {
  const CShownPreset* shown = ShownOfRow(item);
  CApplication* application = Application();
  // Looked up afresh on each call instead of keeping a pointer, so a preset removed since the
  // rebuild gives null.
  return shown != nullptr && application != nullptr ? application->FindPreset(shown->id) : nullptr;
}

bool CFilterPresetDropDown::HasThumbnail(const CTreeItem& item) { return PresetOfRow(item) != nullptr; }

const CValueDataList* CFilterPresetDropDown::GetItemValues(const CTreeItem& item) { return PresetOfRow(item); }

int32_t CFilterPresetDropDown::GetItemId(const CTreeItem& item) {
  const CShownPreset* shown = ShownOfRow(item);
  return shown != nullptr ? shown->id : 0;
}

std::string CFilterPresetDropDown::GetItemName(const CTreeItem& item) {
  const CShownPreset* shown = ShownOfRow(item);
  // Read from the snapshot, so a row keeps its name even when its preset is gone, while
  // HasThumbnail already says false.
  return shown != nullptr ? shown->name : std::string();
}

// ---- The factory ---------------------------------------------------------------------------------

CFilterPresetDropDown* AddPresetDropDown(CGenericControl& container, const char* caption, CValueList& values,
                                         CGenericDialog* ownerDialog) {
  CValue* selector = FindValueById(values, CFilterPresetDropDown::kPresetSelectorId);
  if (selector == nullptr) return nullptr;
  auto dropDown = std::make_unique<CFilterPresetDropDown>(
      &container, caption != nullptr ? caption : selector->GetLabel().c_str(), selector, ownerDialog);
  // The container takes ownership; the returned pointer is for use, not for deleting.
  return static_cast<CFilterPresetDropDown*>(container.AddChild(std::move(dropDown)));
}
