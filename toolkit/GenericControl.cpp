// CGenericControl: construction, destruction and the child chain.
//   - constructor and destructor (ownership of the first child and the next sibling)
//   - AppendChild / AddChild / InsertChildBefore / AddChildBefore
//   - DetachChild / DeleteChild / GetChild / GetChildCount
//   - IsExcluded, IsEffectivelyDrawn, OnCommand, GetBackgroundColor
#include "toolkit/GenericControl.h"

#include <utility>

#include "toolkit/ControlDraw.h"
#include "toolkit/GenericDialog.h"

// Storing the parent does not link the control: it joins the parent's chain only through
// AppendChild, InsertChildBefore or their owning variants. A null text is stored as an empty
// string.
CGenericControl::CGenericControl(CGenericControl* parent, const char* text)
    : fParent(parent), fText(text != nullptr ? text : "") {}

CGenericControl::~CGenericControl() {
  // The qualified call states that the base version runs, since the derived parts are already
  // destroyed here. Passing null drops the one reference held.
  CGenericControl::SetContextMenuProvider(nullptr);
  // The chain is destroyed iteratively along the siblings: a long chain must not
  // recurse once per sibling.
  CGenericControl* child = fFirstChild;
  fFirstChild = nullptr;
  delete child;
  // Each sibling's own link is cut before it is deleted, so its destructor finds no siblings to
  // walk. With A, B and C chained, deleting A deletes B and then C from this one loop.
  CGenericControl* sibling = fNextSibling;
  fNextSibling = nullptr;
  while (sibling != nullptr) {
    CGenericControl* next = sibling->fNextSibling;
    sibling->fNextSibling = nullptr;
    delete sibling;
    sibling = next;
  }
  if (fRegisteredIn != nullptr) fRegisteredIn->UnregisterControl(this);
  CGenericControl::DestroyNativeWindow();
}

void CGenericControl::DeleteChildren() {
  CGenericControl* child = fFirstChild;
  fFirstChild = nullptr;
  delete child;  // takes its siblings along
}

int32_t CGenericControl::GetChildCount() const {
  int32_t count = 0;
  for (const CGenericControl* c = fFirstChild; c != nullptr; c = c->fNextSibling) ++count;
  return count;
}

CGenericControl* CGenericControl::GetChild(int32_t index) const {
  if (index < 0) return nullptr;
  CGenericControl* c = fFirstChild;
  for (int32_t i = 0; c != nullptr && i < index; ++i) c = c->fNextSibling;
  return c;
}

// Overwrites the child's parent and sibling link, so the child must already be out of any other
// chain.
void CGenericControl::LinkAfterLast(CGenericControl* child) {
  child->fParent = this;
  child->fNextSibling = nullptr;
  if (fFirstChild == nullptr) {
    fFirstChild = child;
    return;
  }
  CGenericControl* last = fFirstChild;
  while (last->fNextSibling != nullptr) last = last->fNextSibling;
  last->fNextSibling = child;
}

// The limit comes from the virtual GetMaxChildren. With the default of 40, the child that would be
// number 41 is refused before any link changes.
bool CGenericControl::AppendChild(CGenericControl* child) {
  if (child == nullptr || GetChildCount() >= GetMaxChildren()) return false;
  LinkAfterLast(child);
  return true;
}

CGenericControl* CGenericControl::AddChild(std::unique_ptr<CGenericControl> child) {
  CGenericControl* raw = child.get();
  if (!AppendChild(raw)) return nullptr;  // the refused child dies with the pointer
  // Ownership passes to the chain only after linking succeeded; releasing earlier would leak a
  // refused child.
  child.release();
  return raw;
}

bool CGenericControl::InsertChildBefore(CGenericControl* sibling, CGenericControl* child) {
  if (child == nullptr || GetChildCount() >= GetMaxChildren()) return false;
  child->fParent = this;
  if (fFirstChild == nullptr || sibling == nullptr || sibling == fFirstChild) {
    child->fNextSibling = fFirstChild;
    fFirstChild = child;
    return true;
  }
  // Looks one node ahead, because the singly linked chain needs the predecessor. Inserting X
  // before C in A, B, C stops at B and gives A, B, X, C.
  for (CGenericControl* c = fFirstChild; c->fNextSibling != nullptr; c = c->fNextSibling) {
    if (c->fNextSibling == sibling) {
      child->fNextSibling = sibling;
      c->fNextSibling = child;
      return true;
    }
  }
  LinkAfterLast(child);
  return true;
}

CGenericControl* CGenericControl::AddChildBefore(CGenericControl* sibling,
                                                 std::unique_ptr<CGenericControl> child) {
  CGenericControl* raw = child.get();
  if (!InsertChildBefore(sibling, raw)) return nullptr;
  child.release();
  return raw;
}

std::unique_ptr<CGenericControl> CGenericControl::DetachChild(int32_t index) {
  CGenericControl* child = GetChild(index);
  if (child == nullptr) return nullptr;
  if (index == 0) {
    // The first child has no predecessor, so the parent's own pointer moves on. For a higher index
    // the predecessor must exist, as GetChild has just found the child behind it.
    fFirstChild = child->fNextSibling;
  } else {
    GetChild(index - 1)->fNextSibling = child->fNextSibling;
  }
  // Without this cut, destroying the detached child would also destroy the siblings that stay in
  // the chain.
  child->fNextSibling = nullptr;
  return std::unique_ptr<CGenericControl>(child);
}

// The temporary pointer from DetachChild destroys the child and its subtree at the end of the
// statement.
bool CGenericControl::DeleteChild(int32_t index) { return DetachChild(index) != nullptr; }

bool CGenericControl::IsExcluded() const {
  for (const CGenericControl* c = this; c != nullptr; c = c->fParent) {
    if (c->fExcluded) return true;
  }
  return false;
}

// One undrawn control on the path to the root is enough to answer false.
bool CGenericControl::IsEffectivelyDrawn() const {
  for (const CGenericControl* c = this; c != nullptr; c = c->fParent) {
    if (!c->fDrawn) return false;
  }
  return true;
}

bool CGenericControl::OnCommand(CGenericControl* source, CPoint argument, int32_t commandId) {
  return fParent != nullptr ? fParent->OnCommand(source, argument, commandId) : false;
}

// The question climbs until an override answers it; a control without parent falls back to black.
void CGenericControl::GetBackgroundColor(ColorRef& colour, ControlDraw& painter) {
  if (fParent != nullptr) {
    fParent->GetBackgroundColor(colour, painter);
  } else {
    colour = painter.Black();
  }
}

CRect CGenericControl::FillBackground(ControlDraw& painter) {
  CRect client;
  GetClientRectAtOrigin(client);
  ColorRef background = 0;
  GetBackgroundColor(background, painter);
  painter.FillRect(client, background);
  return client;
}

const char* CGenericControl::GetToolTipAt(CPoint /*point*/) const { return fToolTip.c_str(); }

void CGenericControl::GetToolTipRectAt(CPoint /*point*/, CRect& rect) const { rect = fRect; }
