// The zoom bar under the image view: a "-" button, a slider, a "+" button and a zoom
// drop-down, all acting on the view. The slider maps 10 ... 100 per cent onto its left
// half and 100 ... 800 onto its right half; the drop-down offers the best fit and the
// fixed levels and shows the current zoom. The controls keep no zoom of their own:
// they read the view's whenever they draw, so zooming by any other means moves them.
// [UI thread]
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/Value.h"
#include "toolkit/FilterDropDown.h"
#include "toolkit/GenericButton.h"
#include "toolkit/GenericContainer.h"
#include "toolkit/LabelComponents.h"
#include "toolkit/PushButtons.h"
#include "toolkit/ValueDropDownBox.h"
#include "toolkit/ValueHolder.h"

class CImageView;
class CImageViewZoomCombo;

// The slider: its value (-100 ... 100) is only a view of the zoom.
class CImageViewZoomSlider : public CGenericButton {
 public:
  static constexpr int32_t kPreferredHeight = 21;
  static constexpr int32_t kBarInset = 10;

  explicit CImageViewZoomSlider(CGenericControl* parent);

  virtual CImageView* GetImageView() const { return fView; }
  virtual void SetImageView(CImageView* view) { fView = view; }
  // The value from the view's zoom.
  virtual void SyncFromView();
  // The view's zoom from the value.
  virtual void ApplyToView();
  int32_t GetSliderValue() const { return fValue.GetCurrentValue(); }
  void SetSliderValue(int32_t value) { fValue.SetCurrentValue(value); }
  CSliderBar& GetBar() { return *fBar; }
  bool IsDragging() const { return fDragging; }

  void SetRect(const CRect& rect) override;
  void OnLeftButtonDown(CPoint point) override;
  void OnMouseDrag(CPoint point) override;
  void OnLeftButtonUp(CPoint point) override;
  void OnDoubleClick(CPoint point) override;
  void OnMouseWheel(CPoint point, int32_t delta) override;
  bool OnSetCursor(CPoint point) override;
  void OnClick(CPoint /*point*/) override {}
  void Draw(ControlDraw& painter) override;

 private:
  void RefreshView();

  CImageView* fView = nullptr;  // not owned
  bool fDragging = false;
  CValue fValue;
  CValueHolder fHolder{&fValue, kDisplayPlain};
  std::unique_ptr<CSliderBar> fBar;
};

// The drop-down's face: its value and its label come from the view's zoom, and
// choosing an item zooms the view.
class CImageViewZoomDropDownBox : public CValueDropDownBox {
 public:
  // The value of the best-fit item.
  static constexpr int32_t kBestFitValue = 1;

  explicit CImageViewZoomDropDownBox(CImageViewZoomCombo* owner);

  // The first item whose value is the zoom, else 1 at the best fit, else 0.
  int32_t GetValue() const override;
  // Zooms the view to the item's level, or to the best fit for 1.
  void SetValue(int32_t value) override;
  // The zoom as "NN%", truncated.
  const char* GetCurrentLabel() const override;

 private:
  CImageView* View() const;

  CImageViewZoomCombo* fCombo;  // not owned: the combo that owns this box
  mutable std::string fLabel;
};

class CImageViewZoomCombo : public CFilterDropDown {
 public:
  explicit CImageViewZoomCombo(CGenericControl* parent);

  virtual CImageView* GetImageView() const { return fView; }
  virtual void SetImageView(CImageView* view) { fView = view; }

 private:
  CImageView* fView = nullptr;  // not owned
};

class CImageViewZoom : public CGenericContainer {
 public:
  static constexpr int32_t kPreferredWidth = 250;
  static constexpr int32_t kPreferredHeight = 21;
  static constexpr int32_t kOwnWidth = 260;
  static constexpr int32_t kZoomInCommand = 40038;
  static constexpr int32_t kZoomOutCommand = 40039;

  explicit CImageViewZoom(CGenericControl* parent);

  // The slider and the drop-down act on the view; the slider takes its zoom at once.
  void LinkToView(CImageView* view);
  CImageView* GetImageView() const { return fView; }
  CImageViewZoomSlider* GetSlider() const { return fSlider; }
  CPushButton* GetZoomInButton() const { return fZoomIn; }
  CPushButton* GetZoomOutButton() const { return fZoomOut; }
  CImageViewZoomCombo* GetCombo() const { return fCombo; }

  // Places the bar 260 wide centred on the rectangle, and the children in it.
  void SetRect(const CRect& rect) override;
  void SetOrigin(int32_t x, int32_t y) override;
  bool OnCommand(CGenericControl* source, CPoint argument, int32_t commandId) override;
  void Draw(ControlDraw& painter) override;
  void DrawContents(ControlDraw& painter) override;

 private:
  CImageView* fView = nullptr;               // not owned
  CImageViewZoomSlider* fSlider = nullptr;   // owned as a child
  CPushButton* fZoomIn = nullptr;            // owned as a child
  CPushButton* fZoomOut = nullptr;           // owned as a child
  CImageViewZoomCombo* fCombo = nullptr;     // owned as a child
};
