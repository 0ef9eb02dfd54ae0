// CTreeControl: the toolkit's one list widget. It shows a tree of CTreeItem records as
// rows: the expanded part is flattened into a cached row list that is rebuilt lazily,
// rows are 20 pixels per text line with 20 pixels of indentation per level, and an item
// drawer may measure and draw a row instead of the tree's own text. It tracks a
// selected and a hot item, selects on button release, scrolls with the wheel and the
// keys, shows the row's text as its tool-tip and edits an item's text or description
// in place. A sectioned tree lays the children of each top-level item (a section) out
// as cells in a horizontal strip under the section's 20-pixel header; every item of a
// sectioned tree needs a drawer. [UI thread]
//
// Files: TreeControl.cpp (rows, layout, hit test), TreeControl_Input.cpp (selection,
// mouse, keys, wheel, scrolling into view, tool-tips, in-place editing),
// TreeControl_Draw.cpp (drawing).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/ScrollableView.h"
#include "toolkit/SimpleControls.h"
#include "toolkit/TreeItem.h"

class CTreeControl;

// A painter that measures text like the installed one (without a device when none is
// installed) for layout outside a paint.
std::unique_ptr<ControlDraw> MeasuringPainter(CGenericControl* control);
// The size of a text row: the name on one line of 20 pixels; a description below it,
// wrapped at the width (-1: on its own lines), adds its height plus 4.
void MeasureTextRow(ControlDraw& painter, const CTreeItem& item, int32_t nameFont, int32_t wrapWidth, int32_t& width,
                    int32_t& height);

// The in-place editor: Ctrl+Enter commits, Escape cancels, losing the focus commits.
// While it edits an item's text (one line), Enter commits as well; in a description
// Enter makes a new line.
class CTreeControlEditBox : public CTextBox {
 public:
  explicit CTreeControlEditBox(CTreeControl* tree);

  CTreeControl* GetTree() const { return fTree; }
  bool OnKeyDown(int32_t key) override;
  void OnFocusChanged(bool gained) override;

 private:
  CTreeControl* fTree;  // not owned; owns this box
};

class CTreeControl : public CScrollableView {
 public:
  static constexpr int32_t kLineHeight = 20;
  static constexpr int32_t kIndent = 20;
  // The description's font.
  static constexpr int32_t kDescriptionFont = 7;

  // The edited field.
  enum EEditField : int32_t { kEditNone = -1, kEditText = 0, kEditDescription = 1 };
  // MoveSelection's directions.
  enum EMove : int32_t { kMovePrevious = 0, kMoveNext = 1, kMoveFirst = 2, kMoveLast = 3 };

  // One row of the flattened tree (content coordinates).
  struct CRow {
    CTreeItem* item = nullptr;
    int32_t depth = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    int32_t indent = 0;
  };

  CTreeControl(CGenericControl* parent, bool fitToWidth, bool sectioned);
  ~CTreeControl() override;

  // ---- Items
  CTreeItem& GetRootItem() { return fRoot; }
  // Appends a top-level item.
  CTreeItem* AddItem(const char* text, uint32_t userValue) { return fRoot.AddItem(text, userValue); }
  CTreeItem* GetSelectedItem() const { return fSelected; }
  CTreeItem* GetHotItem() const { return fHot; }
  // Stores the selection; with notify, OnSelectionChanged (argument); redraws when it
  // changed.
  virtual void SelectItem(CTreeItem* item, bool notify, bool argument);
  // Marks the rows stale and clears the hot item.
  virtual void InvalidateRows();
  // Items below this one go away: a selection or hot item among them is forgotten.
  void ForgetItemsBelow(const CTreeItem* item);
  bool IsFitToWidth() const { return fFitToWidth; }
  bool IsSectioned() const { return fSectioned; }

  // ---- Rows and layout
  void RebuildRows();
  // Lays the rows out for the width (a second pass 17 narrower when fitted rows need a
  // vertical bar) and sets the content size.
  void UpdateContentSize();
  bool AreRowsValid() const { return fRowsValid; }
  const std::vector<CRow>& GetRows();
  // -1 when the item has no row.
  int32_t IndexOfRow(const CTreeItem* item);
  // The item at a content point (null for none). In a sectioned tree the cell's index in
  // its section (-1 on a section header) and the section's index come back too.
  CTreeItem* HitTest(CPoint content, int32_t* cellIndex = nullptr, int32_t* section = nullptr);
  // True when the root has children and its first child has children.
  bool HasSections() const;
  const std::vector<int32_t>& GetCellWidths() const { return fCellWidths; }
  const std::vector<int32_t>& GetSectionHeights() const { return fSectionHeights; }
  const std::vector<int32_t>& GetSectionTops() const { return fSectionTops; }

  // ---- Selection and scrolling
  virtual void MoveSelection(int32_t direction, bool notify, bool argument);
  // Brings the item's row (null: the selected one) into the visible area.
  virtual void ScrollIntoView(CTreeItem* item);

  // ---- In-place editing
  // Opens the editor on the selected item's text (0) or description (1); false without
  // a selection, while editing, or for any other field.
  virtual bool BeginEdit(int32_t field);
  // Stores (unless cancelled) and closes the editor; a refusal of OnItemEdited restores
  // the old string and keeps the editor open.
  virtual void CommitEdit(bool cancel);
  int32_t GetEditField() const { return fEditField; }
  CTreeControlEditBox& GetEditBox() { return *fEditBox; }

  // ---- Hooks of the tree
  virtual void OnSelectionChanged(bool /*byUser*/) {}
  virtual void OnExpandToggled() {}
  virtual void OnAfterExpandToggled() {}
  virtual void OnRowsRebuilt() {}
  // Answers whether the edited string may stay.
  virtual bool OnItemEdited(int32_t /*field*/) { return true; }
  virtual int32_t GetItemIndent(const CTreeItem& /*item*/) { return 0; }
  virtual int32_t GetItemTextStyle(const CTreeItem& /*item*/) { return 3; }

  // ---- The view's content hooks
  void DrawContent(ControlDraw& painter, int32_t x, int32_t y) override;
  void OnContentButtonUp(CPoint point, CPoint content) override;
  void OnContentMouseMove(CPoint point, CPoint content) override;
  void ResetHover() override { fHot = nullptr; }
  void OnContentDoubleClick(CPoint point, CPoint content) override;

  // ---- Control operations
  void SetRect(const CRect& rect) override;
  const char* GetToolTipAt(CPoint point) const override;
  void GetToolTipRectAt(CPoint point, CRect& rect) const override;
  void Realize(bool refresh) override;
  bool IsFocusable() const override { return true; }
  void GetBackgroundColor(ColorRef& colour, ControlDraw& painter) override;
  void OnMouseWheel(CPoint point, int32_t delta) override;
  void OnMouseWheelScroll(CPoint point, int32_t delta) override;
  bool OnKeyDown(int32_t key) override;

  // Draws the rows visible in the area.
  virtual void DrawRows(ControlDraw& painter, int32_t scrollX, int32_t scrollY, int32_t visibleWidth,
                        int32_t visibleHeight);

 protected:
  void LayoutRows(int32_t width);
  void LayoutNormalRows(int32_t width);
  void LayoutSections();
  void LayoutStrip();
  // The size of a row's own text: 20 high, plus the description's wrapped height + 4.
  void MeasureOwnRow(const CTreeItem& item, int32_t wrapWidth, int32_t& width, int32_t& height);
  // The item under a control point, as HitTest finds it (no point is remembered).
  CTreeItem* ItemAtControlPoint(CPoint point, CRect* rowInControl) const;
  // The row's (or cell's, or section header's) rectangle in content coordinates.
  bool ContentRectOf(const CTreeItem* item, CRect& rect);
  // The index of a top-level item among the laid-out sections, or -1.
  int32_t IndexOfSection(const CTreeItem* section) const;
  // Toggles an item with children as a double click does.
  void ToggleExpanded(CTreeItem& item);
  // Left and Right: sets the selected item's expanded flag.
  void SetSelectedExpanded(bool expanded);
  // Home and End: the first or last selectable row.
  void SelectEnd(bool last);
  // Scrolls one axis so that [from, to) shows in [scroll, scroll + extent).
  static int32_t ScrollToShow(int32_t scroll, int32_t extent, int32_t from, int32_t to);
  // The rectangle of the selected row's editor, in the root dialog's coordinates.
  CRect EditorRect(const CRow& row, int32_t field);
  void DrawNormalRows(ControlDraw& painter, int32_t scrollX, int32_t scrollY, int32_t visibleHeight);
  void DrawSections(ControlDraw& painter, int32_t scrollX, int32_t scrollY, int32_t visibleWidth,
                    int32_t visibleHeight);
  void DrawCells(ControlDraw& painter, const CTreeItem& parent, int32_t cellWidth, int32_t top, int32_t height,
                 int32_t scrollX, int32_t visibleWidth);
  // Row fills, then the drawer's drawing of a row or cell.
  void DrawItemBox(ControlDraw& painter, CTreeItem& item, const CRect& box);
  void UseDrawer(CTreeItemDrawer* drawer);
  void DrawSeparator(ControlDraw& painter, int32_t y, int32_t width);

 public:
  // The expander: a closed triangle around the rectangle's centre, pointing down when
  // expanded and right when collapsed, filled and outlined in the colour.
  static void DrawExpandArrow(ControlDraw& painter, const CRect& rect, bool expanded, ColorRef colour);

 protected:

  std::vector<CRow> fRows;
  CTreeItem fRoot;
  CTreeItem* fSelected = nullptr;  // not owned; an item of the tree
  CTreeItem* fHot = nullptr;       // not owned; an item of the tree
  bool fFitToWidth;
  bool fSectioned;
  std::vector<int32_t> fCellWidths;
  std::vector<int32_t> fSectionHeights;
  std::vector<int32_t> fSectionTops;
  bool fRowsValid = false;
  std::unique_ptr<CTreeControlEditBox> fEditBox;
  int32_t fEditField = kEditNone;
  // The colours and drawers of the paint in progress.
  struct CPaintState {
    ColorRef background = 0;
    ColorRef selectedFill = 0;
    ColorRef hotFill = 0;
    ColorRef upperLine = 0;
    ColorRef lowerLine = 0;
    ColorRef text = 0;
    ColorRef shadow = 0;
    ColorRef selectedText = 0;
    ColorRef selectedShadow = 0;
    bool enabled = true;
    std::vector<CTreeItemDrawer*> drawers;
  };
  CPaintState fPaint;
};
