// CGenericContainer: a control that holds others, lays them out by stacking and passes
// realisation, showing, enabling, redraw and invalidation on to them. [UI thread]
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/GenericControl.h"

// The stacking modes of Layout.
enum ELayoutMode : int32_t {
  kLayoutTopDown = 0,
  kLayoutLeftToRight = 1,
  kLayoutIndependent = 2,
  kLayoutBottomUp = 3,
  kLayoutRightToLeft = 4,
};

// What a measuring pass answers when it placed nothing.
inline constexpr CRect kEmptyLayoutBounds{32767, 32767, -32767, -32767};

class CGenericContainer : public CGenericControl {
 public:
  using CGenericControl::CGenericControl;

  void ClearExcluded() override;
  void Realize(bool refresh) override;
  void Refresh() override;
  void RefreshIfBound() override;
  void Show(bool flag) override;
  void ReapplyShown() override;
  void Enable(bool flag) override;
  void SetDrawn(bool flag) override;
  void Invalidate(bool updateNow, bool erase) override;
  void MarkStale() override;

  virtual CGenericControl* GetActiveChild() const { return fActiveChild; }
  virtual void SetActiveChild(CGenericControl* child) { fActiveChild = child; }
  // Places the children in the area (null: GetClientRectAtOrigin). With bounds given the
  // pass only measures: nothing moves and bounds receives the union of the cells (or
  // kEmptyLayoutBounds). A subset limits the pass to its controls; reverse walks the
  // children the other way.
  virtual void Layout(const CRect* area, int32_t mode, int32_t spacing, CRect* bounds,
                      const std::vector<CGenericControl*>* subset, bool reverse);
  virtual void EnableChildren(bool flag);

 protected:
  CGenericControl* fActiveChild = nullptr;  // not owned
};

// The height or width of a measuring pass: an empty measurement counts 0.
int32_t MeasuredHeight(const CRect& bounds);
int32_t MeasuredWidth(const CRect& bounds);
