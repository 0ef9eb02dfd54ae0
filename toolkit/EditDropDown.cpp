// CEditDropDown and its text box.
//   - the parts: the text box over the field less the arrow
//   - the items: add, count, clear, text, sort, and the bound buffer
//   - the keys of the text box: Enter takes the walked-to item, Escape closes, Up and
//     Down walk the open list, Down opens it; typing filters it
//   - filtering and restoring the items
#include "toolkit/EditDropDown.h"

#include <memory>

#include "toolkit/ItemTexts.h"
#include "toolkit/NativeBackend.h"

// ---- CEditDropDownTextBox ----------------------------------------------------------------------

CEditDropDownTextBox::CEditDropDownTextBox(CGenericControl* parent, CEditDropDown* dropDown)
    : CTextBox(parent, ""), fDropDown(dropDown) {}

bool CEditDropDownTextBox::OnKeyDown(int32_t key) { return fDropDown->OnTextBoxKeyDown(key); }
bool CEditDropDownTextBox::OnKeyUp(int32_t key) { return fDropDown->OnTextBoxKeyUp(key); }

void CEditDropDownTextBox::OnFocusChanged(bool gained) {
  if (!gained) fDropDown->OnTextBoxFocusLost();
}

void CEditDropDownTextBox::OnDialogMouseDown() {
  if (HasFocus()) fDropDown->ShowPopup(false);
}

// ---- Construction and parts ---------------------------------------------------------------------

CEditDropDown::CEditDropDown(CGenericControl* parent, const char* caption, CGenericDialog* ownerDialog)
    : CGenericDropDown(parent, caption, ownerDialog) {
  fTextBox = AddPart(std::make_unique<CEditDropDownTextBox>(parent, this));
  SetFacePart(fTextBox);
}

void CEditDropDown::SetRect(const CRect& rect) {
  CGenericDropDown::SetRect(rect);
  if (fTextBox == nullptr) return;
  CRect box;
  GetListRect(box);
  fTextBox->SetRect(CRect{box.left - 1, box.top + 1, box.right - 2, box.bottom});
}

std::string CEditDropDown::TypedText() const {
  if (fTextBox == nullptr) return std::string();
  return fTextBox->HasWindow() ? fTextBox->ReadWindowText() : std::string(fTextBox->GetText());
}

void CEditDropDown::SetText(const char* text) {
  if (fTextBox != nullptr) fTextBox->SetText(text);
  fFilteredText = TypedText();
}

const char* CEditDropDown::GetText() const {
  fTextCopy = TypedText();
  return fTextCopy.c_str();
}

// ---- Items --------------------------------------------------------------------------------------

void CEditDropDown::AddItem(const char* text) {
  if (GetList() != nullptr) GetList()->AddItem(text, 0);
}

int32_t CEditDropDown::GetItemCount() const {
  return GetList() != nullptr ? GetList()->GetRootItem().GetChildCount() : 0;
}

void CEditDropDown::ClearItems() {
  if (GetList() == nullptr) return;
  GetList()->SelectItem(nullptr, false, false);
  GetList()->GetRootItem().RemoveAllChildren();
}

const char* CEditDropDown::GetItemText(int32_t index) const {
  const CTreeItem* item = GetList() != nullptr ? GetList()->GetRootItem().GetChild(index) : nullptr;
  return item != nullptr ? item->text.c_str() : nullptr;
}

std::vector<std::string> CEditDropDown::ListTexts() const {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < GetItemCount(); ++i) texts.emplace_back(GetItemText(i));
  return texts;
}

void CEditDropDown::ReplaceItems(const std::vector<std::string>& texts) {
  ClearItems();
  for (const std::string& text : texts) AddItem(text.c_str());
}

void CEditDropDown::SortItems() { ReplaceItems(SortedTexts(ListTexts())); }

void CEditDropDown::BindTextBuffer(char* buffer, int32_t size) {
  fBuffer = buffer;
  fBufferSize = size;
  if (fTextBox != nullptr) fTextBox->BindBuffer(buffer, size);
}

void CEditDropDown::CopyTextToBuffer() {
  if (fTextBox != nullptr && fBuffer != nullptr && fBufferSize > 0) fTextBox->CopyTextToBuffer();
}

// ---- Choosing, opening and closing ---------------------------------------------------------------

void CEditDropDown::OnItemSelected(CTreeItem* item, bool byUser) {
  if (!fKeepText && item != nullptr) SetText(item->text.c_str());
  if (byUser && GetList() != nullptr) GetList()->SelectItem(nullptr, false, false);
}

void CEditDropDown::ShowPopup(bool open) {
  const bool wasClosed = IsClosed();
  CGenericDropDown::ShowPopup(open);
  if (!open) {
    // Only a list that was open closes: the focus leaving the box while the popup
    // opens asks to close one that is not open yet.
    if (!wasClosed && fFiltered) {
      RestoreItems();
      fFiltered = false;
    }
    return;
  }
  // The list opens for what is typed: the typing goes on in the text box. The popup
  // does not close while its activation goes back to the field's dialog.
  CGenericDialog* root = GetRoot();
  if (!wasClosed || root == nullptr || root->GetWindow() == nullptr || fTextBox == nullptr) return;
  GetPopup().SetFreezeCaption(true);
  GetNativeBackend().SetActiveNativeWindow(root->GetWindow());
  fTextBox->SetFocus();
  GetPopup().SetFreezeCaption(false);
}

// ---- The text box's keys -------------------------------------------------------------------------

bool CEditDropDown::OnTextBoxKeyDown(int32_t key) {
  const bool open = !IsClosed();
  switch (key) {
    case kKeyReturn:
      if (!open) return false;
      OnItemSelected(GetSelectedItem(), true);
      ShowPopup(false);
      return true;
    case kKeyEscape:
      if (!open) return false;
      ShowPopup(false);
      return true;
    case kKeyUp:
    case kKeyDown:
      if (open && GetList() != nullptr) {
        fKeepText = true;
        GetList()->MoveSelection(key == kKeyUp ? CTreeControl::kMovePrevious : CTreeControl::kMoveNext, false,
                                 false);
        fKeepText = false;
      } else if (!open && key == kKeyDown) {
        ShowPopup(true);
      }
      return true;
    default:
      return false;
  }
}

bool CEditDropDown::OnTextBoxKeyUp(int32_t /*key*/) {
  const std::string typed = TypedText();
  if (typed == fFilteredText) return true;  // a key that typed nothing
  fFilteredText = typed;
  CGenericDialog* root = GetRoot();
  if (root != nullptr) root->SetFreezeCaption(true);
  if (fFiltered) RestoreItems();
  FilterItems();
  const bool matches = GetItemCount() > 0;
  if (matches) {
    fFiltered = true;
  } else {
    RestoreItems();
    fFiltered = false;
  }
  ShowPopup(matches);
  if (root != nullptr) root->SetFreezeCaption(false);
  return true;
}

void CEditDropDown::FilterItems() {
  fSavedTexts = ListTexts();
  std::string typed = TypedText();
  if (typed.size() > kMaxFilterLength) typed.resize(kMaxFilterLength);
  ReplaceItems(TextsWithPrefix(fSavedTexts, typed));
}

void CEditDropDown::RestoreItems() {
  ReplaceItems(fSavedTexts);
  fSavedTexts.clear();
}
