// CTreeControl: selection, mouse, keys and wheel, scrolling into view, tool-tips and
// in-place editing.
#include <algorithm>
#include <string>
#include <string_view>

#include "toolkit/GenericDialog.h"
#include "toolkit/TreeControl.h"
#include "toolkit/UiMessage.h"

namespace {

// Pixels the wheel scrolls per notch.
constexpr int32_t kWheelStep = 16;
constexpr int32_t kWheelNotch = 120;

}  // namespace

// ---- Mouse -----------------------------------------------------------------------------------

void CTreeControl::ToggleExpanded(CTreeItem& item) {
  // SetExpanded marks the rows stale through the item's owner. The mouse handlers call
  // OnAfterExpandToggled themselves once this returns.
  item.SetExpanded(!item.IsExpanded());
  OnExpandToggled();
  Invalidate(false, false);
}

void CTreeControl::OnContentButtonUp(CPoint /*point*/, CPoint content) {
  int32_t cell = -1;
  int32_t section = -1;
  CTreeItem* item = HitTest(content, &cell, &section);
  CTreeItem* before = fSelected;
  // A click on the arrow of an item with children only toggles it and returns, leaving the
  // selection as it was.
  if (item != nullptr && item->GetChildCount() > 0) {
    bool toggles = false;
    if (fSectioned) {
      // A hit on a headline has no cell. Headlines do not scroll sideways, so the scroll is taken
      // out again: content x 105 at scroll 100 is 5 pixels from the edge.
      toggles = HasSections() && cell < 0 && content.x - GetScrollPosition().x < kIndent;
    } else {
      // The index is used unchecked, so HitTest must return an item that has a row. At depth 2 the
      // arrow takes the span from 2 * kIndent up to, but not including, 3 * kIndent.
      const int32_t depth = fRows[static_cast<size_t>(IndexOfRow(item))].depth;
      toggles = depth * kIndent <= content.x && content.x < depth * kIndent + kIndent;
    }
    if (toggles) {
      ToggleExpanded(*item);
      OnAfterExpandToggled();
      return;
    }
  }
  if (item != nullptr) {
    if (!item->selectable) return;
    // Ctrl with a click on the selected item clears the selection; on another item it selects as
    // usual.
    const bool clears = item == fSelected && CGenericDialog::IsCtrlKeyDown();
    fSelected = clears ? nullptr : item;
    // This runs even when the same item is clicked again; only the repaint below depends on a
    // change.
    OnSelectionChanged(true);
  } else {
    fSelected = nullptr;
    OnSelectionChanged(false);
  }
  if (fSelected != before) Invalidate(false, false);
}

void CTreeControl::OnContentDoubleClick(CPoint /*point*/, CPoint content) {
  CTreeItem* item = HitTest(content);
  // A double click toggles from anywhere on the item, not just from its arrow.
  if (item != nullptr && item->GetChildCount() > 0) ToggleExpanded(*item);
  OnAfterExpandToggled();
}

void CTreeControl::OnContentMouseMove(CPoint /*point*/, CPoint content) {
  CTreeItem* item = HitTest(content);
  if (item != fHot) Invalidate(false, false);
  fHot = item;
  const char* text = item != nullptr ? item->text.c_str() : "";
  // The comparison is by characters, not by pointer, so moving within one item does not set the
  // same tip again.
  if (GetToolTip() != std::string_view(text)) SetToolTip(text);
}

CTreeItem* CTreeControl::ItemAtControlPoint(CPoint point, CRect* rowInControl) const {
  // The tool-tip asks from a const context; the rows it reads are rebuilt on demand.
  auto& self = const_cast<CTreeControl&>(*this);
  CRect client;
  self.GetClientRect(client);
  const CPoint scroll = GetScrollPosition();
  // From control to content coordinates: the client offset comes off and the scroll goes on. A
  // point at y 30 with client top 2 and scroll 100 becomes 128.
  const CPoint content{point.x + scroll.x - client.left, point.y + scroll.y - client.top};
  CTreeItem* item = self.HitTest(content);
  CRect rect;
  // The caller's rectangle is written only when an item was hit and has a rectangle; otherwise it
  // keeps its value.
  if (item != nullptr && rowInControl != nullptr && self.ContentRectOf(item, rect)) {
    rect.Offset(client.left - scroll.x, client.top - scroll.y);
    *rowInControl = rect;
  }
  return item;
}

const char* CTreeControl::GetToolTipAt(CPoint point) const {
  const CTreeItem* item = ItemAtControlPoint(point, nullptr);
  return item != nullptr ? item->text.c_str() : "";
}

void CTreeControl::GetToolTipRectAt(CPoint point, CRect& rect) const {
  CRect row;
  if (ItemAtControlPoint(point, &row) == nullptr) {
    rect = CRect{};
    return;
  }
  // In the root dialog's coordinates, as the control's own rectangle.
  CRect client;
  const_cast<CTreeControl&>(*this).GetClientRect(client);
  row.Offset(fRect.left - client.left, fRect.top - client.top);
  rect = row;
}

// ---- Keyboard selection ----------------------------------------------------------------------

void CTreeControl::MoveSelection(int32_t direction, bool notify, bool argument) {
  RebuildRows();
  const int32_t count = static_cast<int32_t>(fRows.size());
  if (count == 0) {
    SelectItem(nullptr, notify, argument);
    return;
  }
  const int32_t current = IndexOfRow(fSelected);
  // The search starts at row 0 for the first row and when nothing is selected. Next from the last
  // of 5 rows gives 5, which the clamp brings back to 4, so the selection stays put.
  int32_t start = 0;
  if (direction == kMovePrevious) start = current < 0 ? 0 : current - 1;
  if (direction == kMoveNext) start = current < 0 ? 0 : current + 1;
  if (direction == kMoveLast) start = count - 1;
  start = std::clamp(start, 0, count - 1);
  const bool forward = direction == kMoveNext || direction == kMoveFirst;
  int32_t found = -1;
  for (int32_t i = start; i >= 0 && i < count; i += forward ? 1 : -1) {
    if (fRows[static_cast<size_t>(i)].item->selectable) {
      found = i;
      break;
    }
  }
  // If no selectable row lies in that direction, the selection is unchanged and nobody is
  // notified.
  if (found >= 0 && found != current) SelectItem(fRows[static_cast<size_t>(found)].item, notify, argument);
  Invalidate(false, false);
  ScrollIntoView(nullptr);
}

void CTreeControl::SelectEnd(bool last) {
  RebuildRows();
  CTreeItem* before = fSelected;
  if (fRows.empty()) {
    fSelected = nullptr;
  } else {
    const int32_t count = static_cast<int32_t>(fRows.size());
    for (int32_t k = 0; k < count; ++k) {
      // For the last item the index runs backwards: with 5 rows, k = 0 reads row 4. If no row is
      // selectable, the old selection stays.
      CTreeItem* item = fRows[static_cast<size_t>(last ? count - 1 - k : k)].item;
      if (item->selectable) {
        fSelected = item;
        break;
      }
    }
  }
  if (fSelected != before) {
    OnSelectionChanged(false);
    Invalidate(false, false);
  }
  ScrollIntoView(nullptr);
}

void CTreeControl::SetSelectedExpanded(bool expanded) {
  if (fSelected == nullptr) return;
  // The state is set, not toggled, so pressing Left on a collapsed item leaves it collapsed.
  fSelected->SetExpanded(expanded);
  OnExpandToggled();
  Invalidate(false, false);
}

bool CTreeControl::OnKeyDown(int32_t key) {
  const bool sectioned = fSectioned;
  switch (key) {
    case kKeyEnd: SelectEnd(true); return true;
    case kKeyHome: SelectEnd(false); return true;
    case kKeyLeft:
      // Cells lie side by side in a sectioned tree, so Left and Right move the selection there,
      // while in plain rows they collapse and expand.
      if (sectioned) {
        MoveSelection(kMovePrevious, true, false);
      } else {
        SetSelectedExpanded(false);
      }
      return true;
    case kKeyRight:
      if (sectioned) {
        MoveSelection(kMoveNext, true, false);
      } else {
        SetSelectedExpanded(true);
      }
      return true;
    case kKeyUp: MoveSelection(kMovePrevious, true, false); return true;
    case kKeyDown: MoveSelection(kMoveNext, true, false); return true;
    default: return false;
  }
}

// ---- Wheel and scrolling ---------------------------------------------------------------------

void CTreeControl::OnMouseWheel(CPoint point, int32_t delta) {
  if (CGenericDialog::IsShiftKeyDown()) {
    OnMouseWheelScroll(point, delta);
    return;
  }
  // A touch pad reports fractions of a notch: they scroll their share of a notch, at
  // least a pixel, so a smooth scroll neither stalls nor races.
  int32_t distance = delta * kWheelStep / kWheelNotch;
  // A delta of 120 gives 16 pixels and 60 gives 8. A delta of 5 divides to 0 and is raised to 1,
  // and -5 becomes -1.
  if (distance == 0 && delta != 0) distance = delta > 0 ? 1 : -1;
  const CPoint scroll = GetScrollPosition();
  int32_t vw = 0;
  int32_t vh = 0;
  GetViewSize(vw, vh);
  // A sectioned tree wider than its view scrolls sideways with the wheel; otherwise the wheel
  // scrolls vertically. A positive delta moves towards the start.
  if (fSectioned && GetContentWidth() > vw) {
    SetScrollPosition(scroll.x - distance, scroll.y);
  } else {
    SetScrollPosition(scroll.x, scroll.y - distance);
  }
  Invalidate(false, false);
}

void CTreeControl::OnMouseWheelScroll(CPoint /*point*/, int32_t delta) {
  MoveSelection(delta > 0 ? kMovePrevious : kMoveNext, true, false);
}

int32_t CTreeControl::ScrollToShow(int32_t scroll, int32_t extent, int32_t from, int32_t to) {
  // With scroll 0 and extent 100, a span from 120 to 140 gives 40, just enough to show its end. A
  // span from 120 to 260 does not fit, so the minimum picks 120 and shows its start.
  if (from < scroll) return from;
  if (to > scroll + extent) return std::min(to - extent, from);
  return scroll;
}

void CTreeControl::ScrollIntoView(CTreeItem* item) {
  if (item == nullptr) item = fSelected;
  CRect rect;
  if (item == nullptr || !ContentRectOf(item, rect)) return;
  int32_t vw = 0;
  int32_t vh = 0;
  GetViewSize(vw, vh);
  const CPoint scroll = GetScrollPosition();
  // Plain rows keep their horizontal scroll; only cells are brought into view sideways.
  const int32_t x = fSectioned ? ScrollToShow(scroll.x, vw, rect.left, rect.right) : scroll.x;
  const int32_t y = ScrollToShow(scroll.y, vh, rect.top, rect.bottom);
  if (x == scroll.x && y == scroll.y) return;
  SetScrollPosition(x, y);
  Invalidate(false, false);
}

// ---- In-place editing ------------------------------------------------------------------------

CTreeControlEditBox::CTreeControlEditBox(CTreeControl* tree) : CTextBox(tree, ""), fTree(tree) {
  CGenericControl::Show(false);
}

bool CTreeControlEditBox::OnKeyDown(int32_t key) {
  if (key == kKeyEscape) {
    fTree->CommitEdit(true);
    return true;
  }
  // Return ends the edit of a text, but in a description it needs Ctrl; a plain Return there is
  // reported as not handled.
  if (key == kKeyReturn && (CGenericDialog::IsCtrlKeyDown() || fTree->GetEditField() == CTreeControl::kEditText)) {
    fTree->CommitEdit(false);
    return true;
  }
  return false;
}

void CTreeControlEditBox::OnFocusChanged(bool gained) {
  if (!gained) fTree->CommitEdit(false);
}

CRect CTreeControl::EditorRect(const CRow& row, int32_t field) {
  const CPoint scroll = GetScrollPosition();
  int32_t vw = 0;
  int32_t vh = 0;
  GetViewSize(vw, vh);
  const int32_t height = field == kEditText ? kLineHeight : 3 * kLineHeight;
  const int32_t left = std::max(fRect.left + row.indent + row.depth * kIndent + 24 - scroll.x, fRect.left);
  int32_t top = fRect.top + row.top + (field == kEditText ? 0 : kLineHeight) - scroll.y;
  // The bottom limit is applied first, so the top wins when both cannot hold. For a control from 0
  // to 100 and height 60, a top of 80 becomes 40; if the control is only 50 high, -10 becomes 0.
  top = std::max(std::min(top, fRect.bottom - height), fRect.top);
  return CRect{left, top, std::max(fRect.left + vw, left), top + height};
}

bool CTreeControl::BeginEdit(int32_t field) {
  if (field != kEditText && field != kEditDescription) return false;
  // One edit runs at a time: a second call is refused until CommitEdit resets the field.
  if (fSelected == nullptr || fEditField != kEditNone) return false;
  const int32_t index = IndexOfRow(fSelected);
  if (index < 0) return false;
  fEditField = field;
  CGenericDialog* root = GetRoot();
  // The caption is kept active while the edit box has the focus; CommitEdit undoes this under the
  // same condition.
  if (root != nullptr && !root->GetFreezeCaption()) root->SetKeepCaptionActive(true);
  fEditBox->SetText(field == kEditText ? fSelected->text.c_str() : fSelected->description.c_str());
  fEditBox->SetRect(EditorRect(fRows[static_cast<size_t>(index)], field));
  fEditBox->Show(true);
  fEditBox->SetFocus();
  return true;
}

void CTreeControl::CommitEdit(bool cancel) {
  if (!fEditBox->IsShown() || fEditField == kEditNone) return;
  if (!cancel && fSelected != nullptr) {
    std::string& target = fEditField == kEditText ? fSelected->text : fSelected->description;
    const std::string old = target;
    // The new text is stored before OnItemEdited is asked, so that it can examine the item as
    // edited. If it refuses, the old text returns and the box stays open.
    target = fEditBox->HasWindow() ? fEditBox->ReadWindowText() : std::string(fEditBox->GetText());
    if (!OnItemEdited(fEditField)) {
      target = old;
      return;
    }
    // The rows are marked stale because the new text may need a different size.
    InvalidateRows();
    Invalidate(false, false);
  }
  // Reset this before hiding the box and moving the focus: the loss of focus calls CommitEdit
  // again, and that call must find no edit in progress.
  fEditField = kEditNone;
  fEditBox->Show(false);
  SetFocus();
  CGenericDialog* root = GetRoot();
  if (root != nullptr && !root->GetFreezeCaption()) root->SetKeepCaptionActive(false);
}
