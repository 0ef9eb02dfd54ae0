// CUndoRedoDropDown: the compact control of the settings bar for the current preview's
// undo history. Its left spin button undoes one step, its right one redoes one, and its
// arrow opens the list of every step, each row telling what the step changed; choosing
// a row moves the history to that step. Rows of steps that changed several groups are
// drawn by CHistoryTreeItemDrawer, a bold line per group with its changes below.
// [host thread, inside the modal loop]
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "toolkit/SpinDropDown.h"
#include "window/HistoryRows.h"
#include "window/PostedAction.h"
#include "window/ThumbnailDropDown.h"

class CGenericFilterDlg;
class CHistory;
class CUndoRedoDropDown;

// Measures and draws a row of several groups from its lines: a group's name in the
// bold font on one line of 20 pixels, each change in the small font, wrapped, plus 4
// pixels; the block is centred in the row. Paints are passed on to the list's own
// drawer.
class CHistoryTreeItemDrawer : public CTreeItemDrawer {
 public:
  static constexpr int32_t kHeaderFont = 3;
  static constexpr int32_t kChangeFont = 7;
  static constexpr int32_t kHeaderHeight = 20;
  static constexpr int32_t kChangeGap = 4;

  CHistoryTreeItemDrawer(CThumbnailDropDownItemDrawer& rowDrawer, CUndoRedoDropDown* dropDown)
      : fRowDrawer(rowDrawer), fDropDown(dropDown) {}

  void Measure(CTreeControl& tree, CTreeItem& item, int32_t wrapWidth, int32_t& width,
               int32_t& height) override;
  void Draw(CTreeControl& tree, CTreeItem& item, ControlDraw& painter, const CRect& row,
            ColorRef textColour, ColorRef shadowColour, ColorRef descriptionColour) override;
  void BeginPaint() override { fRowDrawer.BeginPaint(); }
  void EndPaint() override { fRowDrawer.EndPaint(); }

 private:
  CThumbnailDropDownItemDrawer& fRowDrawer;  // not owned: the list's row drawer
  CUndoRedoDropDown* fDropDown;              // not owned: holds this drawer and the lines
};

class CUndoRedoDropDown : public CSpinDropDown,
                          public CThumbnailDropDown,
                          public CThumbnailDropDownDataProvider {
 public:
  static constexpr int32_t kPopupWidth = 250;
  static constexpr int32_t kRedoBitmap = 12008;
  static constexpr int32_t kRedoDisabledBitmap = 2018;
  static constexpr int32_t kUndoBitmap = 12007;
  static constexpr int32_t kUndoDisabledBitmap = 2017;
  static constexpr int32_t kButtonFont = 7;

  CUndoRedoDropDown(CGenericControl* parent, const char* caption, CGenericDialog* ownerDialog);

  // The first (right) button redoes, the second (left) undoes; the list follows.
  void StepFirst() override;
  void StepSecond() override;
  bool CanStepFirst() override;
  bool CanStepSecond() override;
  void ShowPopup(bool open) override;
  // The chosen step (or the initial state) becomes current once the list's callback
  // has returned; a report without a row moves nothing.
  void OnItemSelected(CTreeItem* item, bool byUser) override;
  // The rows as the history now stands, its current position selected.
  void FillList() override;

  // The lines of a several-group row, or null for any other row.
  CHistoryLines* GetLines(const CTreeItem& item);
  CHistoryTreeItemDrawer& GetHistoryDrawer() { return fHistoryDrawer; }

  // ---- The rows' data: user value 0 is the initial state, i + 1 step i.
  bool HasThumbnail(const CTreeItem& /*item*/) override { return true; }
  const CValueDataList* GetItemValues(const CTreeItem& item) override;
  int32_t GetItemId(const CTreeItem& item) override { return static_cast<int32_t>(item.userValue); }
  std::string GetItemName(const CTreeItem& /*item*/) override { return std::string(); }

 private:
  CGenericFilterDlg* GetWindow();
  CHistory* GetHistory();

  CHistoryTreeItemDrawer fHistoryDrawer;
  // The lines of the last refill's several-group rows, by the row's user value.
  std::map<uint32_t, CHistoryLines> fLines;
  CPostedAction fChoice;
};
