// CGenericContainer: passing state on to the children, and the stacking layout.
//   - ClearExcluded, Realize, Refresh, Show, ReapplyShown, Enable, SetDrawn,
//     Invalidate, MarkStale, EnableChildren
//   - Layout (modes 0-4, alignments, subsets, measuring) and MeasuredHeight/Width
#include "toolkit/GenericContainer.h"

#include <algorithm>

#include "toolkit/GenericDialog.h"

namespace {

template <typename F>
void ForEachChild(CGenericControl* parent, F f) {
  for (CGenericControl* c = parent->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) f(c);
}

// Places one axis of a cell by an alignment; any other code leaves the axis unchanged.
void PlaceAxis(int32_t align, int32_t size, int32_t margin, int32_t nearOffset,
               int32_t farOffset, int32_t& lo, int32_t& hi) {
  switch (align) {
    case kAlignFill:
      lo += margin;
      hi -= margin;
      break;
    case kAlignNear:
      lo += margin + nearOffset;
      hi = lo + size;
      break;
    case kAlignFar:
      hi -= margin + farOffset;
      lo = hi - size;
      break;
    case kAlignCentre:
      lo += (hi - lo - size) / 2;
      hi = lo + size;
      break;
    case kAlignFillOffsets:
      lo += margin + nearOffset;
      hi -= margin + farOffset;
      break;
    default:
      break;
  }
}

bool PlacesHorizontalAxis(int32_t mode) {
  return mode == kLayoutTopDown || mode == kLayoutBottomUp || mode == kLayoutIndependent;
}

bool PlacesVerticalAxis(int32_t mode) {
  return mode == kLayoutLeftToRight || mode == kLayoutRightToLeft || mode == kLayoutIndependent;
}

}  // namespace

void CGenericContainer::ClearExcluded() {
  CGenericControl::ClearExcluded();
  ForEachChild(this, [](CGenericControl* c) { c->ClearExcluded(); });
}

void CGenericContainer::Realize(bool refresh) {
  // A windowed container makes its window first: its children's windows are made in it.
  // Its own refresh is its children's, which they do as they are realised.
  CGenericControl::Realize(false);
  ForEachChild(this, [refresh](CGenericControl* c) { c->Realize(refresh); });
  if (fUserWord > 0) {
    const int32_t word = fUserWord;
    ForEachChild(this, [word](CGenericControl* c) { c->SetUserData(word); });
  }
  // Hit tests take the first match: standing after all its children makes a child win
  // over its container.
  if (CGenericDialog* root = GetRoot()) {
    root->UnregisterControl(this);
    root->RegisterControl(this);
  }
}

void CGenericContainer::Refresh() {
  ForEachChild(this, [](CGenericControl* c) { c->Refresh(); });
}

void CGenericContainer::RefreshIfBound() {
  ForEachChild(this, [](CGenericControl* c) { c->RefreshIfBound(); });
}

void CGenericContainer::Show(bool flag) {
  CGenericControl::Show(flag);
  ForEachChild(this, [flag](CGenericControl* c) { c->Show(flag); });
}

void CGenericContainer::ReapplyShown() {
  if (!fShown) return;
  CGenericControl::Show(true);
  ForEachChild(this, [](CGenericControl* c) { c->ReapplyShown(); });
}

void CGenericContainer::Enable(bool flag) {
  if (!AcceptEnable(flag)) return;
  ApplyEnabled(flag);
  EnableChildren(flag);
}

void CGenericContainer::EnableChildren(bool flag) {
  ForEachChild(this, [flag](CGenericControl* c) { c->Enable(flag); });
}

void CGenericContainer::SetDrawn(bool flag) {
  CGenericControl::SetDrawn(flag);
  ForEachChild(this, [flag](CGenericControl* c) { c->SetDrawn(flag); });
}

void CGenericContainer::Invalidate(bool updateNow, bool erase) {
  CGenericControl::Invalidate(updateNow, erase);
  ForEachChild(this, [updateNow](CGenericControl* c) { c->Invalidate(updateNow, false); });
}

void CGenericContainer::MarkStale() {
  ForEachChild(this, [](CGenericControl* c) { c->MarkStale(); });
}

void CGenericContainer::Layout(const CRect* area, int32_t mode, int32_t spacing, CRect* bounds,
                               const std::vector<CGenericControl*>* subset, bool reverse) {
  CRect box;
  if (area != nullptr) {
    box = *area;
  } else {
    GetClientRectAtOrigin(box);
  }
  if (bounds != nullptr) *bounds = kEmptyLayoutBounds;

  std::vector<CGenericControl*> order;
  ForEachChild(this, [&order](CGenericControl* c) { order.push_back(c); });
  bool backwards = mode == kLayoutBottomUp || mode == kLayoutRightToLeft;
  if (reverse) backwards = !backwards;
  if (backwards) std::reverse(order.begin(), order.end());

  int32_t accumulator = 0;
  for (CGenericControl* child : order) {
    if (subset != nullptr && std::find(subset->begin(), subset->end(), child) == subset->end()) {
      continue;
    }
    if (child->IsExcluded()) continue;
    if (PlacesHorizontalAxis(mode) && child->GetHorzAlign() == kAlignNotLaidOut) continue;
    if (PlacesVerticalAxis(mode) && child->GetVertAlign() == kAlignNotLaidOut) continue;

    CRect cell = box;
    const int32_t h = child->GetLayoutHeight();
    const int32_t w = child->GetLayoutWidth();
    const int32_t m = child->GetMargin();
    if (PlacesHorizontalAxis(mode)) {
      PlaceAxis(child->GetHorzAlign(), w, m, child->GetLeftOffset(), child->GetRightOffset(),
                cell.left, cell.right);
    }
    if (mode == kLayoutTopDown) {
      cell.top = box.top + accumulator;
      cell.bottom = cell.top + h;
      accumulator += h + spacing;
    } else if (mode == kLayoutBottomUp) {
      cell.bottom = box.bottom - accumulator;
      cell.top = cell.bottom - h;
      accumulator += h + spacing;
    }
    if (PlacesVerticalAxis(mode)) {
      PlaceAxis(child->GetVertAlign(), h, m, child->GetTopOffset(), child->GetBottomOffset(),
                cell.top, cell.bottom);
    }
    if (mode == kLayoutLeftToRight) {
      cell.left = box.left + accumulator;
      cell.right = cell.left + w;
      accumulator += w + spacing;
    } else if (mode == kLayoutRightToLeft) {
      cell.right = box.right - accumulator;
      cell.left = cell.right - w;
      accumulator += w + spacing;
    }

    if (bounds != nullptr) {
      bounds->left = std::min(bounds->left, cell.left);
      bounds->top = std::min(bounds->top, cell.top);
      bounds->right = std::max(bounds->right, cell.right);
      bounds->bottom = std::max(bounds->bottom, cell.bottom);
    } else {
      child->SetRect(cell);
    }
  }
}

int32_t MeasuredHeight(const CRect& bounds) {
  return bounds == kEmptyLayoutBounds ? 0 : bounds.Height();
}

int32_t MeasuredWidth(const CRect& bounds) {
  return bounds == kEmptyLayoutBounds ? 0 : bounds.Width();
}
