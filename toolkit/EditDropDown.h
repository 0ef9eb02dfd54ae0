// CEditDropDown: a drop-down whose field is a text box. Typing filters the list to the
// items that begin with the typed text (whatever the case of its ASCII letters) and
// opens it while any match; Up and Down walk the list without changing the text, Enter
// takes the walked-to item, and the typed text can be copied into a caller's buffer.
// The text box keeps the keyboard focus while the list is open. [UI thread]
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/GenericDropDown.h"
#include "toolkit/SimpleControls.h"

class CEditDropDown;

class CEditDropDownTextBox : public CTextBox {
 public:
  CEditDropDownTextBox(CGenericControl* parent, CEditDropDown* dropDown);

  CEditDropDown* GetDropDown() const { return fDropDown; }
  bool OnKeyDown(int32_t key) override;
  bool OnKeyUp(int32_t key) override;
  void OnFocusChanged(bool gained) override;
  void OnDialogMouseDown() override;

 private:
  CEditDropDown* fDropDown;  // not owned: the field this box belongs to
};

class CEditDropDown : public CGenericDropDown {
 public:
  // At most this much of the typed text takes part in the filter.
  static constexpr size_t kMaxFilterLength = 64;

  CEditDropDown(CGenericControl* parent, const char* caption, CGenericDialog* ownerDialog);

  CEditDropDownTextBox* GetTextBox() const { return fTextBox; }

  // ---- Items (of the list; none before the field is realised)
  void AddItem(const char* text);
  int32_t GetItemCount() const;
  // Clears the selection without a report and removes every item.
  void ClearItems();
  const char* GetItemText(int32_t index) const;
  void SortItems();
  // The buffer receives at most size - 2 bytes of the text and the terminator.
  void BindTextBuffer(char* buffer, int32_t size);
  void CopyTextToBuffer();
  bool IsFiltered() const { return fFiltered; }

  // ---- The text box's keys and focus
  bool OnTextBoxKeyDown(int32_t key);
  bool OnTextBoxKeyUp(int32_t key);
  void OnTextBoxFocusLost() { ShowPopup(false); }

  // ---- Overrides
  void SetRect(const CRect& rect) override;
  // The text box's text (what the user typed).
  void SetText(const char* text) override;
  const char* GetText() const override;
  // Opening leaves the keyboard focus in the text box; closing a filtered list shows
  // all items again.
  void ShowPopup(bool open) override;
  void OnItemSelected(CTreeItem* item, bool byUser) override;

 private:
  std::string TypedText() const;
  std::vector<std::string> ListTexts() const;
  void ReplaceItems(const std::vector<std::string>& texts);
  // Shows only the saved items that begin with the typed text.
  void FilterItems();
  // Shows every saved item again and forgets them.
  void RestoreItems();

  CEditDropDownTextBox* fTextBox = nullptr;  // a child of the parent
  bool fKeepText = false;
  char* fBuffer = nullptr;  // not owned
  int32_t fBufferSize = 0;
  bool fFiltered = false;
  std::vector<std::string> fSavedTexts;
  // The text the list was last filtered by (or that was set from outside): keys that
  // leave the text as it was do not filter again.
  std::string fFilteredText;
  mutable std::string fTextCopy;  // what GetText answers
};
