// CPreviewTabBar: switching, closing, adding and inserting previews, captions and
// tool-tips.
//   - construction (the bar's settings and its tab list)
//   - SelectTab: store, load, show without recording
//   - RemoveTab, CloseCurrentTab, CloseOtherTabs, AddPreview, InsertPreviews
//   - UpdateCaptions, BuildToolTip, GetTabText, the context menu's states
#include "window/PreviewTabBar.h"

#include <memory>

#include "app/Application.h"
#include "model/Value.h"
#include "toolkit/GenericDialog.h"
#include "window/PreviewTabDropDown.h"
#include "window/PreviewTabTexts.h"

CPreviewTabBar::CPreviewTabBar(CGenericControl* parent) : CTabBar(parent) {
  SetTopLine(false);
  SetShowDropDown(true);
  SetKeepCurrentVisible(true);
  SetFirstTabX(10);
  SetTabDropDown(std::make_unique<CPreviewTabDropDown>(parent, "", this, nullptr));
}

CPreviewTabBar::~CPreviewTabBar() = default;

CPreviewTabDropDown* CPreviewTabBar::GetPreviewTabDropDown() const {
  return static_cast<CPreviewTabDropDown*>(GetTabDropDown());
}

CSession* CPreviewTabBar::GetSession() {
  CApplication* application = GetApplication();
  return application != nullptr ? &application->GetSession() : nullptr;
}

CPreview* CPreviewTabBar::FindPreviewOf(const CPreviewTab* tab) {
  CSession* session = GetSession();
  return session != nullptr && tab != nullptr ? session->FindPreview(tab->GetPreviewId()) : nullptr;
}

void CPreviewTabBar::StoreLiveState() {
  CSession* session = GetSession();
  if (CPreviewTab* tab = GetCurrentPreviewTab(); session != nullptr && tab != nullptr) {
    session->StorePreview(tab->GetPreviewId());
  }
}

// ---- Switching ----------------------------------------------------------------------------

bool CPreviewTabBar::SelectTab(int32_t index) {
  StoreLiveState();
  if (index < 0 || index >= GetTabCount()) {
    // Only the deselection before the window closes leaves no tab current.
    if (index == -1) SetCurrentTab(-1);
    return false;
  }
  // The base selection makes the tab current and brings it into view at the next
  // paint; the tabs have no pages to switch.
  CTabBar::SelectTab(index);
  CSession* session = GetSession();
  if (session != nullptr) session->RestorePreview(GetTab(index)->GetPreviewId());
  if (CGenericDialog* root = GetRoot()) {
    // The loaded values are shown and rendered; they are not a change to record.
    root->SetHistorySuspended(true);
    root->OnParameterChanged(nullptr, true, true);
    root->SetHistorySuspended(false);
  }
  if (CPreviewTab* tab = GetTab(index)) tab->SetToolTip(GetTabText(index, false).c_str());
  return true;
}

std::string CPreviewTabBar::GetTabText(int32_t index, bool bare) {
  const CPreviewTab* tab = GetTab(index);
  if (tab != nullptr && !tab->GetCaption().empty()) return tab->GetCaption();
  return PreviewTabLabel(index, bare);
}

// ---- Closing --------------------------------------------------------------------------------

void CPreviewTabBar::OnCloseTab(int32_t index) { RemoveTab(index, true); }

bool CPreviewTabBar::CloseCurrentTab(bool reselect) { return RemoveTab(GetCurrentTab(), reselect); }

bool CPreviewTabBar::RemoveTab(int32_t index, bool reselect) {
  const CPreviewTab* closing = GetTab(index);
  const int32_t previewId = closing != nullptr ? closing->GetPreviewId() : 0;
  if (GetTabCount() <= 1 || closing == nullptr) return false;
  // The current tab is reloaded below: what the user did in it since the last switch
  // goes into its preview first.
  if (reselect && index != GetCurrentTab()) StoreLiveState();
  if (!DeleteChild(index)) return false;
  if (CSession* session = GetSession()) session->RemovePreview(previewId);

  int32_t current = GetCurrentTab();
  if (index < current) --current;
  if (current >= GetTabCount()) current = GetTabCount() - 1;
  SetCurrentTab(current);
  if (GetTabCount() == 1) {
    CPreviewTab* last = GetTab(0);
    last->SetCaption("");
    last->SetFirstKey(0);
    last->SetSecondKey(0);
    last->SetText("");
  }
  SyncTabTexts();
  if (!reselect) return true;
  // No tab is current now, so selecting stores nothing over the tab it loads.
  SetCurrentTab(-1);
  return SelectTab(current);
}

bool CPreviewTabBar::CloseOtherTabs() {
  SetCurrentTab(GetTabCount() - 1);
  while (RemoveTab(GetCurrentTab(), false)) {
  }
  while (GetScrollOffset() > 0) ScrollBack();
  if (CPreviewTab* first = GetTab(0)) {
    first->SetCaption("");
    first->SetFirstKey(0);
    first->SetSecondKey(0);
  }
  UpdateCaptions();
  return true;
}

// ---- Adding -----------------------------------------------------------------------------------

bool CPreviewTabBar::AddPreview() {
  StoreLiveState();
  auto* tab = static_cast<CPreviewTab*>(AddChild(std::make_unique<CPreviewTab>(this)));
  if (tab == nullptr) return false;
  CTabBar::SelectTab(GetTabCount() - 1);
  if (CSession* session = GetSession()) tab->SetPreviewId(session->AddPreview().GetId());
  UpdateCaptions();
  return true;
}

int32_t CPreviewTabBar::InsertPreviews(int32_t n) {
  int32_t added = 0;
  for (int32_t pass = 1; pass < n; ++pass) {
    StoreLiveState();
    const int32_t current = GetCurrentTab();
    CGenericControl* sibling = current > 0 ? GetTab(current) : nullptr;
    auto* tab = static_cast<CPreviewTab*>(AddChildBefore(sibling, std::make_unique<CPreviewTab>(this)));
    if (tab == nullptr) continue;
    if (CSession* session = GetSession()) tab->SetPreviewId(session->AddPreview().GetId());
    UpdateCaptions();
    ++added;
    // The current index now names the tab just inserted; it is brought into view.
    if (current >= 0) CTabBar::SelectTab(current);
  }
  return added;
}

// ---- Captions and tool-tips -------------------------------------------------------------------

std::string CPreviewTabBar::BuildToolTip(const CPreview& preview, int32_t maxLines) {
  CSession* session = GetSession();
  return session != nullptr ? BuildPreviewDifferences(session->GetValues(), preview, maxLines) : std::string();
}

bool CPreviewTabBar::UpdateBracketedCaption(int32_t index, CPreviewTab& tab, CPreview& preview) {
  CSession* session = GetSession();
  const CValue* definition = session != nullptr ? FindValueById(session->GetValues(), tab.GetFirstKey()) : nullptr;
  if (definition == nullptr) return false;
  const CValueData* value =
      index == GetCurrentTab() ? definition : FindValueDataById(preview, tab.GetFirstKey());
  if (value == nullptr) return false;
  const std::string caption = BracketedTabCaption(*definition, *value);
  const bool changed = caption != tab.GetCaption();
  tab.SetCaption(caption);
  preview.SetName(caption);
  return changed;
}

void CPreviewTabBar::UpdateCaptions() {
  const int32_t current = GetCurrentTab();
  CPreviewTab* currentTab = GetTab(current);
  if (currentTab == nullptr) return;
  currentTab->SetToolTip(GetTabText(current, false).c_str());
  bool changed = false;
  for (int32_t i = 0; i < GetTabCount(); ++i) {
    CPreviewTab& tab = *GetTab(i);
    CPreview* preview = FindPreviewOf(&tab);
    if (preview == nullptr) continue;
    if (tab.GetFirstKey() == 0) {
      preview->SetName(PreviewTabPreviewName(i));
    } else if (UpdateBracketedCaption(i, tab, *preview)) {
      changed = true;
    }
    if (i == current) continue;
    const std::string tip = BuildToolTip(*preview, kTabToolTipLines);
    tab.SetToolTip(tip.empty() ? GetTabText(i, false).c_str() : tip.c_str());
  }
  SyncTabTexts();
  if (changed) {
    // Redrawing the bar refills its tab list too.
    Invalidate(true, false);
  } else if (CTabDropDown* list = GetTabDropDown()) {
    list->FillList();
  }
}

void CPreviewTabBar::SyncTabTexts() {
  for (int32_t i = 0; i < GetTabCount(); ++i) {
    CPreviewTab* tab = GetTab(i);
    const std::string text = GetTabText(i, false);
    if (text != tab->GetText()) tab->SetText(text.c_str());
  }
}

// ---- The context menu ---------------------------------------------------------------------------

bool CPreviewTabBar::IsContextItemEnabled(int32_t command) {
  switch (command) {
    case kCommandCloseTab:
    case kCommandCloseOtherTabs:
      return GetTabCount() >= 2;
    case kCommandFirstPreview:
    case kCommandPreviousPreview:
      return GetCurrentTab() > 0;
    case kCommandLastPreview:
    case kCommandNextPreview:
      return GetCurrentTab() < GetTabCount() - 1;
    default:
      return true;
  }
}
