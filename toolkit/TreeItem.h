// CTreeItem: one record of a tree control's tree: a caller's value, a text and an
// optional description, flags for selection, headers and check states, an optional
// drawer and the children in insertion order.
//
// Children are held one allocation each, so a pointer to an item (the tree's selection,
// its hot item, its rows, a child's parent) stays valid while siblings are added. A
// copy is deep and points its children at itself. Every change to the children or to
// the expanded flag marks the owner tree's rows stale. [UI thread]
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/Geometry.h"

class CTreeControl;
class CTreeItem;
class ControlDraw;

// Measures and draws a row in place of the tree's own text drawing. Implementations
// live with the lists that use them; the tree does not own its drawers.
class CTreeItemDrawer {
 public:
  virtual ~CTreeItemDrawer() = default;
  // The row's size; a wrap width of -1 means the row is not fitted to a width.
  virtual void Measure(CTreeControl& tree, CTreeItem& item, int32_t wrapWidth, int32_t& width,
                       int32_t& height) = 0;
  virtual void Draw(CTreeControl& tree, CTreeItem& item, ControlDraw& painter, const CRect& row,
                    ColorRef textColour, ColorRef shadowColour, ColorRef descriptionColour) = 0;
  // Once per paint, before the first row this drawer draws.
  virtual void BeginPaint() {}
  // Once per paint, after all rows, for every drawer that drew.
  virtual void EndPaint() {}
};

// A test of items, for CTreeItem::FindItem.
class CTreeItemFinder {
 public:
  virtual ~CTreeItemFinder() = default;
  virtual bool Matches(const CTreeItem& item) = 0;
};

class CTreeItem {
 public:
  CTreeItem() = default;
  // Deep: the copy's children point at the copy; the copy itself has no parent.
  CTreeItem(const CTreeItem& other);
  CTreeItem& operator=(const CTreeItem& other);
  ~CTreeItem() = default;

  // Appends a child (selectable, not a header, no drawer, unchecked, collapsed) and
  // returns it.
  CTreeItem* AddItem(const char* text, uint32_t userValue);
  int32_t GetChildCount() const { return static_cast<int32_t>(fChildren.size()); }
  // Null outside 0 ... count - 1.
  CTreeItem* GetChild(int32_t index);
  const CTreeItem* GetChild(int32_t index) const;
  bool IsExpanded() const { return fExpanded; }
  void SetExpanded(bool flag);
  // Removes every descendant; the owner tree forgets a selection among them.
  void RemoveAllChildren();
  // Depth first: each child is tested, then searched. The first match, or null.
  CTreeItem* FindItem(CTreeItemFinder& finder);
  // Depth first: every descendant whose checked state is not 0 (only childless ones
  // when asked).
  void CollectCheckedItems(std::vector<CTreeItem*>& list, bool leavesOnly);
  // True when this item is the other one or lies below it.
  bool IsWithin(const CTreeItem* ancestor) const;

  CTreeItem* GetParent() const { return fParent; }
  CTreeControl* GetOwnerTree() const { return fOwner; }
  // The tree that shows this item and all its descendants.
  void SetOwnerTree(CTreeControl* tree);

  // Set directly by the callers.
  uint32_t userValue = 0;
  bool selectable = true;
  bool header = false;
  CTreeItemDrawer* drawer = nullptr;  // not owned
  int32_t checked = 0;                // 0 off, 1 on, -1 mixed
  std::string text;
  std::string description;

 private:
  void MarkOwnerStale();
  void CopyChildrenFrom(const CTreeItem& other);

  CTreeControl* fOwner = nullptr;  // not owned
  CTreeItem* fParent = nullptr;    // not owned; null for the root
  std::vector<std::unique_ptr<CTreeItem>> fChildren;
  bool fExpanded = false;
};
