/*
 * Builds, copies, searches and empties a tree of items in which each parent owns its children.
 * Children carry links back to their parent and to the tree control, and these must be set again
 * whenever a branch is copied. Structural changes tell the control that its rows are stale, while
 * writes to the public fields tell it nothing.
 */
#include "toolkit/TreeItem.h"

#include "toolkit/TreeControl.h"

CTreeItem::CTreeItem(const CTreeItem& other)
    : userValue(other.userValue),
      selectable(other.selectable),
      header(other.header),
      drawer(other.drawer),
      checked(other.checked),
      text(other.text),
      description(other.description),
      fOwner(other.fOwner),
      fExpanded(other.fExpanded) {
  CopyChildrenFrom(other);
}

CTreeItem& CTreeItem::operator=(const CTreeItem& other) {
  if (this == &other) return *this;
  // Copy from a snapshot: the other item may lie below this one.
  const CTreeItem copy(other);
  userValue = copy.userValue;
  selectable = copy.selectable;
  header = copy.header;
  drawer = copy.drawer;
  checked = copy.checked;
  text = copy.text;
  description = copy.description;
  // The owner and parent links are not assigned: the item takes the other's content but keeps its
  // place in its own tree.
  RemoveAllChildren();
  CopyChildrenFrom(copy);
  fExpanded = copy.fExpanded;
  MarkOwnerStale();
  return *this;
}

void CTreeItem::CopyChildrenFrom(const CTreeItem& other) {
  for (const auto& child : other.fChildren) {
    // The copy constructor recurses through the whole branch. Its result has no parent and still
    // names the source's owner, so both links are set here.
    auto copy = std::make_unique<CTreeItem>(*child);
    copy->fParent = this;
    copy->SetOwnerTree(fOwner);
    fChildren.push_back(std::move(copy));
  }
}

void CTreeItem::SetOwnerTree(CTreeControl* tree) {
  fOwner = tree;
  for (auto& child : fChildren) child->SetOwnerTree(tree);
}

void CTreeItem::MarkOwnerStale() {
  if (fOwner != nullptr) fOwner->InvalidateRows();
}

CTreeItem* CTreeItem::AddItem(const char* text, uint32_t value) {
  CTreeItem& child = *fChildren.emplace_back(std::make_unique<CTreeItem>());
  child.text = text != nullptr ? text : "";
  child.userValue = value;
  child.fParent = this;
  child.fOwner = fOwner;
  MarkOwnerStale();
  return &child;
}

CTreeItem* CTreeItem::GetChild(int32_t index) {
  if (index < 0 || index >= GetChildCount()) return nullptr;
  return fChildren[static_cast<size_t>(index)].get();
}

const CTreeItem* CTreeItem::GetChild(int32_t index) const {
  if (index < 0 || index >= GetChildCount()) return nullptr;
  return fChildren[static_cast<size_t>(index)].get();
}

void CTreeItem::SetExpanded(bool flag) {
  fExpanded = flag;
  MarkOwnerStale();
}

void CTreeItem::RemoveAllChildren() {
  // This must come before the children are destroyed, while the control's pointers to them can
  // still be compared.
  if (fOwner != nullptr) fOwner->ForgetItemsBelow(this);
  fChildren.clear();
  MarkOwnerStale();
}

CTreeItem* CTreeItem::FindItem(CTreeItemFinder& finder) {
  for (auto& child : fChildren) {
    if (finder.Matches(*child)) return child.get();
    if (CTreeItem* found = child->FindItem(finder)) return found;
  }
  return nullptr;
}

void CTreeItem::CollectCheckedItems(std::vector<CTreeItem*>& list, bool leavesOnly) {
  for (auto& child : fChildren) {
    if (child->checked != 0 && (!leavesOnly || child->fChildren.empty())) list.push_back(child.get());
    child->CollectCheckedItems(list, leavesOnly);
  }
}

bool CTreeItem::IsWithin(const CTreeItem* ancestor) const {
  // A null ancestor gives false, because the loop ends before comparing null.
  for (const CTreeItem* item = this; item != nullptr; item = item->fParent) {
    if (item == ancestor) return true;
  }
  return false;
}
