// CCheckboxTreeControl: a tree fitted to its width with a tri-state check box in every
// row (0 off, 1 on, -1 mixed). A click sets the item to on from off and to off
// otherwise; every descendant takes the item's state, and every ancestor below the root
// becomes on when all its children are, off when all are, and mixed otherwise. The
// check boxes are windowless: the tree places, draws and feeds them. [UI thread]
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/FilterCheckbox.h"
#include "toolkit/TreeControl.h"

class CCheckboxTreeControl;

// The check box of one row, bound to its item's checked state.
class CTreeFilterCheckbox : public CFilterCheckbox {
 public:
  static constexpr int32_t kSide = 16;

  CTreeFilterCheckbox(CCheckboxTreeControl* tree, CTreeItem* item);

  CTreeItem* GetItem() const { return fItem; }
  // Hands the new state on through the tree (descendants, ancestors, the hook).
  void OnValueChanged() override;
  // Draws the box into the tree's painter at a rectangle of the tree's client area.
  void DrawAt(ControlDraw& painter, const CRect& rect) { DrawCheckBox(painter, rect); }

 private:
  CCheckboxTreeControl* fTree;  // not owned; owns this box
  CTreeItem* fItem;             // not owned; an item of the tree
};

class CCheckboxTreeControl : public CTreeControl {
 public:
  explicit CCheckboxTreeControl(CGenericControl* parent);
  ~CCheckboxTreeControl() override;

  int32_t GetItemIndent(const CTreeItem& /*item*/) override { return 20; }
  // One check box per row, made afresh. While a check box's own click runs, the old
  // boxes are kept until it returns.
  void OnRowsRebuilt() override;
  // After a check state changed and was handed on.
  virtual void OnCheckChanged() {}
  // Every descendant takes the item's state; the ancestors combine their children's.
  void PropagateCheck(CTreeItem& item);

  void DrawRows(ControlDraw& painter, int32_t scrollX, int32_t scrollY, int32_t visibleWidth,
                int32_t visibleHeight) override;
  void OnLeftButtonDown(CPoint point) override;
  void OnLeftButtonUp(CPoint point) override;
  void OnMouseMove(CPoint point) override;
  void OnDoubleClick(CPoint point) override;

  int32_t GetCheckboxCount() const { return static_cast<int32_t>(fBoxes.size()); }
  CTreeFilterCheckbox* GetCheckbox(int32_t index) const;
  // The box of a row in the tree's client area (scrolled).
  CRect CheckboxRect(int32_t index);
  // The box under a point of the tree window's client area, or -1.
  int32_t CheckboxAt(CPoint point);

 private:
  // Runs a mouse event on a box, keeping boxes that a rebuild retires alive until done.
  template <typename Event>
  bool RouteToCheckbox(CPoint point, Event event);

  std::vector<std::unique_ptr<CTreeFilterCheckbox>> fBoxes;
  std::vector<std::unique_ptr<CTreeFilterCheckbox>> fRetired;
  int32_t fBoxEventDepth = 0;
};

// The state a parent shows for its children: 1 all on, 0 all off, -1 otherwise.
int32_t CombinedCheckState(const CTreeItem& parent);
