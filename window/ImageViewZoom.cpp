// The zoom bar: its placement, its buttons' commands, the slider's mapping, pointer and
// wheel, and the drop-down's value and face.
#include "window/ImageViewZoom.h"

#include <cstdio>

#include "toolkit/ControlDraw.h"
#include "toolkit/NativeBackend.h"
#include "toolkit/UiMessage.h"
#include "window/ImageView.h"
#include "window/ImageViewMath.h"

using namespace gm::view;

// ---- The slider -------------------------------------------------------------------

CImageViewZoomSlider::CImageViewZoomSlider(CGenericControl* parent)
    : CGenericButton(parent, ""), fBar(std::make_unique<CSliderBar>(this, &fHolder)) {
  SetHeight(kPreferredHeight);
  // These limits are the ones the mapping divides by, so the ends of the bar reach exactly 10 and
  // 800; 0 is a zoom of 100.
  fValue.SetMin(kSliderMinimum);
  fValue.SetMax(kSliderMaximum);
  fValue.SetCurrentValue(0);
}

// The conversion loses fractions: a zoom of 104 becomes 0 while the view keeps 104. Calling
// ApplyToView right after this would therefore snap the view to 100.
void CImageViewZoomSlider::SyncFromView() {
  if (fView != nullptr) fValue.SetCurrentValue(SliderValueForZoom(fView->GetZoom()));
}

void CImageViewZoomSlider::ApplyToView() {
  if (fView != nullptr) fView->SetZoom(ZoomForSliderValue(fValue.GetCurrentValue()), nullptr);
}

void CImageViewZoomSlider::RefreshView() {
  if (fView != nullptr) fView->RefreshAll();
}

// The bar is placed relative to the slider's own corner, not the parent's: a slider 140 wide gets
// a bar from 10 to 130, whatever its left edge is.
void CImageViewZoomSlider::SetRect(const CRect& rect) {
  CGenericButton::SetRect(rect);
  fBar->SetRect(CRect{kBarInset, 0, rect.Width() - kBarInset, rect.Height()});
}

// A press beside the bar starts no drag, and later moves are then ignored. The bar handles the
// point first because ApplyToView reads the value afterwards.
void CImageViewZoomSlider::OnLeftButtonDown(CPoint point) {
  if (!fBar->ContainsPoint(point)) return;
  fBar->OnLeftButtonDown(point);
  fDragging = true;
  ApplyToView();
  RefreshView();
}

void CImageViewZoomSlider::OnMouseDrag(CPoint point) {
  if (!fDragging) return;
  fBar->OnMouseDrag(point);
  ApplyToView();
  RefreshView();
}

// A drag may end anywhere, so a release outside the bar still counts while dragging; without a
// drag it counts only on the bar.
void CImageViewZoomSlider::OnLeftButtonUp(CPoint point) {
  if (!fDragging && !fBar->ContainsPoint(point)) return;
  fDragging = false;
  fBar->OnLeftButtonUp(point);
  ApplyToView();
  RefreshView();
}

void CImageViewZoomSlider::OnDoubleClick(CPoint /*point*/) {
  fValue.SetCurrentValue(0);
  ApplyToView();
  RefreshView();
}

// With Shift the view changes its zoom and the slider follows; without it the slider moves and the
// view follows. Only the sign of delta matters. A step of 2 is 14 points of zoom right of the
// centre but 1.8 left of it.
void CImageViewZoomSlider::OnMouseWheel(CPoint /*point*/, int32_t delta) {
  if (GetNativeBackend().IsKeyDown(kKeyShift)) {
    if (fView != nullptr) {
      if (delta >= 1) {
        fView->ZoomIn(nullptr);
      } else if (delta < 0) {
        fView->ZoomOut(nullptr);
      }
    }
    SyncFromView();
  } else {
    const int32_t step = delta > 0 ? 2 : delta < 0 ? -2 : 0;
    int32_t value = fValue.GetCurrentValue() + step;
    if (value < kSliderMinimum) value = kSliderMinimum;
    if (value > kSliderMaximum) value = kSliderMaximum;
    fValue.SetCurrentValue(value);
    ApplyToView();
  }
  RefreshView();
}

bool CImageViewZoomSlider::OnSetCursor(CPoint /*point*/) {
  SetArrowCursor();
  return false;
}

void CImageViewZoomSlider::Draw(ControlDraw& painter) {
  painter.BeginBuffer();
  FillBackground(painter);
  // Must come before the bar is drawn, or the knob would show the zoom of an earlier paint.
  SyncFromView();
  fBar->Draw(painter);
  painter.EndBuffer();
}

// ---- The drop-down ----------------------------------------------------------------

namespace {

struct CZoomItem {
  const char* text;
  uint32_t value;
};
// Values are zooms in per cent, except the best fit's 1, which lies below the smallest zoom of 10
// and so cannot be mistaken for a level.
constexpr CZoomItem kZoomItems[] = {
    {"最佳匹配", CImageViewZoomDropDownBox::kBestFitValue},
    {"10%", 10},
    {"25%", 25},
    {"50%", 50},
    {"100%", 100},
    {"200%", 200},
    {"400%", 400},
    {"800%", 800},
};

}  // namespace

CImageViewZoomDropDownBox::CImageViewZoomDropDownBox(CImageViewZoomCombo* owner)
    : CValueDropDownBox(owner, nullptr), fCombo(owner) {}

// Asked of the combo on every call, so a newly linked view takes effect at once; null until one is
// linked.
CImageView* CImageViewZoomDropDownBox::View() const {
  return fCombo != nullptr ? fCombo->GetImageView() : nullptr;
}

// The comparison is exact, which suits whole levels: 100 finds its item, 120 finds none. Fixed
// levels win over the best fit, so a best fit of exactly 100 still reports 100.
int32_t CImageViewZoomDropDownBox::GetValue() const {
  CImageView* view = View();
  if (view == nullptr) return 0;
  const float zoom = view->GetZoom();
  for (int32_t i = 0; i < GetItemCount(); ++i) {
    if (static_cast<float>(GetItemValue(i)) == zoom) return static_cast<int32_t>(GetItemValue(i));
  }
  return zoom == view->GetBestFitZoom() ? kBestFitValue : 0;
}

void CImageViewZoomDropDownBox::SetValue(int32_t value) {
  CImageView* view = View();
  if (view == nullptr) return;
  view->SetZoom(value == kBestFitValue ? view->GetBestFitZoom() : static_cast<float>(value), nullptr);
}

// The text is copied into fLabel because the local buffer ends with the call; the returned pointer
// holds only until the next call. A zoom of 66.7 reads "66%", and no view reads "0%".
const char* CImageViewZoomDropDownBox::GetCurrentLabel() const {
  CImageView* view = View();
  char text[32];
  std::snprintf(text, sizeof text, "%d%%", view != nullptr ? static_cast<int32_t>(view->GetZoom()) : 0);
  fLabel = text;
  return fLabel.c_str();
}

// The box receives this pointer before the combo's own fields are initialised, so its constructor
// must not call View().
CImageViewZoomCombo::CImageViewZoomCombo(CGenericControl* parent)
    : CFilterDropDown(parent, "", nullptr, std::make_unique<CImageViewZoomDropDownBox>(this)) {
  // The zoom is no parameter: choosing an item tells the window nothing.
  SetNotify(false);
  SetLabelWidth(0);
  for (const CZoomItem& item : kZoomItems) AddItemWithValue(item.text, item.value);
}

// ---- The bar ----------------------------------------------------------------------

CImageViewZoom::CImageViewZoom(CGenericControl* parent) : CGenericContainer(parent, "") {
  SetWidth(kPreferredWidth);
  SetHeight(kPreferredHeight);
  // The children belong to the container; the typed pointers kept here serve layout, drawing and
  // recognising the source of a command.
  fSlider = static_cast<CImageViewZoomSlider*>(AddChild(std::make_unique<CImageViewZoomSlider>(this)));
  auto zoomIn = std::make_unique<CPushButton>(this, "+");
  zoomIn->SetCommandId(kZoomInCommand);
  fZoomIn = static_cast<CPushButton*>(AddChild(std::move(zoomIn)));
  auto zoomOut = std::make_unique<CPushButton>(this, "-");
  zoomOut->SetCommandId(kZoomOutCommand);
  fZoomOut = static_cast<CPushButton*>(AddChild(std::move(zoomOut)));
  fCombo = static_cast<CImageViewZoomCombo*>(AddChild(std::make_unique<CImageViewZoomCombo>(this)));
}

// The combo needs no sync, since its box reads the view when asked. With a null view the slider
// keeps its last position.
void CImageViewZoom::LinkToView(CImageView* view) {
  fView = view;
  if (fSlider != nullptr) {
    fSlider->SetImageView(view);
    fSlider->SyncFromView();
  }
  if (fCombo != nullptr) fCombo->SetImageView(view);
}

// The bar centres its own 260, but the children are laid out from the rectangle passed in. For 100
// to 350 the bar spans 95 to 355, the "-" button starts at 100 and the drop-down ends at 350.
void CImageViewZoom::SetRect(const CRect& rect) {
  const int32_t left = rect.left + (rect.right - rect.left - kOwnWidth) / 2;
  CGenericContainer::SetRect(CRect{left, rect.top, left + kOwnWidth, rect.bottom});
  const int32_t l = rect.left;
  const int32_t r = rect.right;
  if (fZoomOut != nullptr) fZoomOut->SetRect(CRect{l, rect.top, l + 20, rect.bottom});
  // The slider takes whatever width the other controls and the gap leave, 110 less than the
  // rectangle.
  if (fSlider != nullptr) fSlider->SetRect(CRect{l + 20, rect.top, r - 90, rect.bottom});
  if (fZoomIn != nullptr) fZoomIn->SetRect(CRect{r - 90, rect.top, r - 70, rect.bottom});
  if (fCombo != nullptr) fCombo->SetRect(CRect{r - 60, rect.top, r, rect.bottom});
}

// Children keep their distance from the bar's left and top edges: with the bar at 95 and a child
// at 120, an origin of 10 gives the child 35. An origin of 0, 0 is passed on as it is, without
// that distance.
void CImageViewZoom::SetOrigin(int32_t x, int32_t y) {
  CGenericContainer::SetOrigin(x, y);
  for (CGenericControl* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    if (x == 0 && y == 0) {
      child->SetOrigin(0, 0);
    } else {
      child->SetOrigin(x + child->GetRect()->left - fRect.left, y + child->GetRect()->top - fRect.top);
    }
  }
}

// The buttons are recognised by their pointers, not by the command id. Their commands are consumed
// even without a view; others go to the container. RefreshAll follows the zoom so that the slider
// and the label show the new value.
bool CImageViewZoom::OnCommand(CGenericControl* source, CPoint argument, int32_t commandId) {
  if (source != nullptr && (source == fZoomIn || source == fZoomOut)) {
    if (fView != nullptr) {
      if (source == fZoomIn) {
        fView->ZoomIn(nullptr);
      } else {
        fView->ZoomOut(nullptr);
      }
      fView->RefreshAll();
    }
    return true;
  }
  return CGenericContainer::OnCommand(source, argument, commandId);
}

// The bar draws nothing of its own here, only its children, in this fixed order.
void CImageViewZoom::Draw(ControlDraw& painter) {
  for (CGenericControl* child : {static_cast<CGenericControl*>(fSlider), static_cast<CGenericControl*>(fZoomIn),
                                 static_cast<CGenericControl*>(fZoomOut), static_cast<CGenericControl*>(fCombo)}) {
    if (child != nullptr) child->Draw(painter);
  }
}

// Keeps the same list as Draw; a child added to one list only would be missing from the other
// pass.
void CImageViewZoom::DrawContents(ControlDraw& painter) {
  for (CGenericControl* child : {static_cast<CGenericControl*>(fSlider), static_cast<CGenericControl*>(fZoomIn),
                                 static_cast<CGenericControl*>(fZoomOut), static_cast<CGenericControl*>(fCombo)}) {
    if (child != nullptr) child->DrawContents(painter);
  }
}
