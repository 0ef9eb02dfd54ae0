// CUndoRedoDropDown: the spin buttons, the list and its refill, the rows' data; and
// CHistoryTreeItemDrawer, the rows of several groups.
#include "window/UndoRedoDropDown.h"

#include <algorithm>
#include <memory>

#include "app/Application.h"
#include "model/History.h"
#include "model/Preset.h"
#include "toolkit/ControlDraw.h"
#include "toolkit/TreeControl.h"
#include "window/GenericFilterDlg.h"

namespace {

// The list's text starts right of the expander, as in the other rows.
constexpr int32_t kTextInset = 24;

}  // namespace

// ---- CHistoryTreeItemDrawer -------------------------------------------------------------------

void CHistoryTreeItemDrawer::Measure(CTreeControl& tree, CTreeItem& item, int32_t wrapWidth, int32_t& width,
                                     int32_t& height) {
  width = 0;
  height = 0;
  // Stacks the lines downwards from 0 and writes each one's top and bottom into the drop-down's
  // stored lines. Draw takes its positions from those fields, so a row has to be measured before
  // it is painted, and again after a refill has replaced its lines.
  CHistoryLines* lines = fDropDown->GetLines(item);
  if (lines == nullptr) return;
  std::unique_ptr<ControlDraw> painter = MeasuringPainter(&tree);
  for (CHistoryLine& line : *lines) {
    line.top = height;
    int32_t lineWidth = 0;
    int32_t lineHeight = 0;
    if (line.header) {
      painter->MeasureLabel(line.text.c_str(), kHeaderFont, lineWidth, lineHeight);
      // A group's name takes one list line, whatever its font measures.
      height += kHeaderHeight;
    } else {
      // Without a positive wrap width the change is measured from width 0 with wrapping switched
      // off.
      lineWidth = wrapWidth > 0 ? wrapWidth : 0;
      painter->MeasureWrappedText(line.text.c_str(), kChangeFont, lineWidth, lineHeight, wrapWidth > 0);
      height += lineHeight + kChangeGap;
    }
    line.bottom = height;
    width = std::max(width, lineWidth);
  }
}

void CHistoryTreeItemDrawer::Draw(CTreeControl& tree, CTreeItem& item, ControlDraw& painter, const CRect& row,
                                  ColorRef textColour, ColorRef shadowColour, ColorRef descriptionColour) {
  const CHistoryLines* lines = fDropDown->GetLines(item);
  if (lines == nullptr || lines->empty()) return;
  // The last line's bottom is the height of the whole stack, so this centres it: a stack of 60 in
  // a row of 80 starts 10 below the row's top.
  const int32_t offset = (row.bottom - lines->back().bottom - row.top) / 2;
  // No depth is added to the indent, as FillList treats its rows as direct children of the root.
  const int32_t left = row.left + tree.GetItemIndent(item) + kTextInset;
  const bool shadow = tree.IsEnabled();
  for (const CHistoryLine& line : *lines) {
    const CRect rect{left, row.top + offset + line.top, row.right, row.top + offset + line.bottom};
    if (line.header) {
      painter.DrawText(line.text.c_str(), kHeaderFont, rect, textColour, kTextLeft, shadow, shadowColour, false);
    } else {
      painter.DrawText(line.text.c_str(), kChangeFont, rect, descriptionColour, kTextLeft, false, 0, true);
    }
  }
}

// ---- CUndoRedoDropDown ---------------------------------------------------------------------------

CUndoRedoDropDown::CUndoRedoDropDown(CGenericControl* parent, const char* caption, CGenericDialog* ownerDialog)
    : CSpinDropDown(parent, caption, ownerDialog),
      CThumbnailDropDown(this, this),
      fHistoryDrawer(GetDrawer(), this) {
  SetPopupWidth(kPopupWidth);
  // The first button redoes and the second undoes. This order has to agree with StepFirst and
  // StepSecond, or the buttons would show the opposite of what they do.
  const struct {
    CSpinDropDownButton* button;
    const char* toolTip;
    int32_t bitmap;
    int32_t disabled;
  } looks[] = {{GetFirstButton(), "Redo", kRedoBitmap, kRedoDisabledBitmap},
               {GetSecondButton(), "Undo", kUndoBitmap, kUndoDisabledBitmap}};
  for (const auto& look : looks) {
    if (look.button == nullptr) continue;
    look.button->SetToolTip(look.toolTip);
    look.button->SetBitmapId(look.bitmap);
    look.button->SetDisabledBitmapId(look.disabled);
    look.button->SetFontCode(kButtonFont);
  }
}

// Null when the root is some other kind of dialog, or there is none; callers test for it before
// they move through the history.
CGenericFilterDlg* CUndoRedoDropDown::GetWindow() { return dynamic_cast<CGenericFilterDlg*>(GetRoot()); }

CHistory* CUndoRedoDropDown::GetHistory() {
  CApplication* application = GetApplication();
  return application != nullptr ? &application->GetSession().GetHistory() : nullptr;
}

void CUndoRedoDropDown::StepFirst() {
  if (CGenericFilterDlg* window = GetWindow()) window->Redo();
  // Refilled after the move, because FillList selects its row from the history's current index;
  // done earlier, it would mark the step just left.
  FillList();
  UpdateButtons();
}

void CUndoRedoDropDown::StepSecond() {
  if (CGenericFilterDlg* window = GetWindow()) window->Undo();
  FillList();
  UpdateButtons();
}

bool CUndoRedoDropDown::CanStepFirst() {
  CGenericDialog* root = GetRoot();
  return root != nullptr && root->CanRedo();
}

bool CUndoRedoDropDown::CanStepSecond() {
  CGenericDialog* root = GetRoot();
  return root != nullptr && root->CanUndo();
}

void CUndoRedoDropDown::ShowPopup(bool open) {
  OnPopupShown(open, true);
  CSpinDropDown::ShowPopup(open);
}

void CUndoRedoDropDown::OnItemSelected(CTreeItem* item, bool /*byUser*/) {
  if (item == nullptr) return;
  // The step is taken now: the move refills this list, which must keep its rows until
  // the list is done with its callback.
  const int32_t step = static_cast<int32_t>(item->userValue) - 1;
  // Captures the step number and not the item, since a refill removes the rows and the item may be
  // gone when the action runs.
  fChoice.Post([this, step] {
    if (CGenericFilterDlg* window = GetWindow()) window->GoToHistoryStep(step);
  });
}

// A stored entry is not enough: the item must also carry the history drawer, which FillList
// assigns last. The result points into fLines, so it must not be kept across a refill, which
// clears that map.
CHistoryLines* CUndoRedoDropDown::GetLines(const CTreeItem& item) {
  auto found = fLines.find(item.userValue);
  return found != fLines.end() && item.drawer == &fHistoryDrawer ? &found->second : nullptr;
}

const CValueDataList* CUndoRedoDropDown::GetItemValues(const CTreeItem& item) {
  CHistory* history = GetHistory();
  if (history == nullptr) return nullptr;
  // User value 0 stands for the base values and n for step n - 1: with three steps recorded, 3
  // gives the last snapshot and 4 gives null. Zero is answered first because taking one from it
  // would yield a huge size_t.
  if (item.userValue == 0) return &history->GetBaseValues();
  const size_t step = item.userValue - 1;
  return step < history->GetCount() ? &(*history)[step].GetSnapshot() : nullptr;
}

void CUndoRedoDropDown::FillList() {
  CGenericDropDownTreeControl* list = GetList();
  CApplication* application = GetApplication();
  if (list == nullptr || application == nullptr) return;
  // The selection is dropped while its row still exists, as the next statement removes every row.
  list->SelectItem(nullptr, true, false);
  list->GetRootItem().RemoveAllChildren();
  // The new rows use the same user values again. An entry left behind would give the lines of an
  // old step to whichever row now has its number.
  fLines.clear();

  const CHistory& history = application->GetSession().GetHistory();
  auto presetName = [application](int32_t id) -> const std::string* {
    const CPreset* preset = application->FindPreset(id);
    return preset != nullptr ? &preset->GetName() : nullptr;
  };
  std::vector<CHistoryRow> rows = BuildHistoryRows(history, application->GetSession().GetValues(), presetName);
  for (CHistoryRow& row : rows) {
    CTreeItem* item = list->AddItem(row.text.c_str(), row.userValue);
    item->header = true;
    item->description = row.description;
    // Only rows with several groups keep separate lines; the others are drawn from their text and
    // description by the shared drawer.
    if (row.multiGroup) fLines[row.userValue] = std::move(row.lines);
  }
  AttachDrawer();
  // This has to follow AttachDrawer, which sets the shared drawer on the whole tree. In the other
  // order it would overwrite the history drawer, and GetLines would then return null for the rows
  // with several groups.
  for (int32_t i = 0; i < list->GetRootItem().GetChildCount(); ++i) {
    CTreeItem* item = list->GetRootItem().GetChild(i);
    if (fLines.count(item->userValue) != 0) item->drawer = &fHistoryDrawer;
  }
  list->Invalidate(true, false);
  // The row is chosen by position, one above the history index: index 2 selects child 3, and -1
  // selects child 0. That fits only while the rows stand in step order with the base row first.
  list->SelectItem(list->GetRootItem().GetChild(history.GetCurrentIndex() + 1), false, false);
}
