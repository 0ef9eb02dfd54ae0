// CFilterParamGroup: the container that frames and stacks the controls of a dialog
// section. It has an optional caption bar with the group's name and a row of small
// image buttons at its right end, and, when collapsible, an expand arrow that folds
// the group to its caption. Which groups are collapsed is kept as bits of the
// preference 'prCg': bits are handed out in the order groups are realised, at most
// 31 of them. [UI thread]
//
// Collapsing: a release on the arrow arms a 200 ms toggle; a second release within
// that time disarms it (a double click leaves the group as it was); the toggle's tick
// folds or unfolds the group, lays the dialog out again and records the bit.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/Timer.h"
#include "toolkit/GenericContainer.h"
#include "toolkit/PushButtons.h"

class CFilterParamGroup;

// The caption band's container: caption buttons and controls, laid out from the right.
class CFilterParamGroupCaption : public CGenericContainer {
 public:
  explicit CFilterParamGroupCaption(CFilterParamGroup* group);
  void GetBackgroundColor(ColorRef& colour, ControlDraw& painter) override;

 private:
  CFilterParamGroup* fGroup;  // not owned: the parent
};

// A pending collapse toggle.
class CFilterParamGroupTimer : public CTimer {
 public:
  static constexpr uint32_t kDelayMs = 200;
  explicit CFilterParamGroupTimer(CFilterParamGroup* group) : fGroup(group) {}
  void OnTimer() override;

 private:
  CFilterParamGroup* fGroup;  // not owned: owns this timer
};

class CFilterParamGroup : public CGenericContainer {
 public:
  // Looks: a framed panel with a caption band, a flat caption, an etched caption, or
  // the panel with a frame when there is no caption.
  enum EGroupStyle : int32_t { kStylePanel = 0, kStyleFlat = 1, kStyleEtched = 2, kStyleFramed = 3 };
  static constexpr int32_t kMaxCollapseBits = 31;
  static constexpr int32_t kCollapsedGroupsPreference = 'prCg';

  CFilterParamGroup(CGenericControl* parent, const char* caption);
  ~CFilterParamGroup() override;

  const CWindowClassDesc* GetWindowClassDesc() const override { return OwnerDrawStaticClass(); }
  bool AcceptsMouse() const override { return fCollapsible; }

  int32_t GetGroupStyle() const { return fGroupStyle; }
  void SetGroupStyle(int32_t style) { fGroupStyle = style; }
  int32_t GetExtraSize() const { return fExtraSize; }
  void SetExtraSize(int32_t size) { fExtraSize = size; }
  int32_t GetSpacing() const { return fSpacing; }
  void SetSpacing(int32_t spacing) { fSpacing = spacing; }
  int32_t GetPadding() const { return fPadding; }
  void SetPadding(int32_t padding) { fPadding = padding; }
  int32_t GetLayoutMode() const { return fLayoutMode; }
  void SetLayoutMode(int32_t mode) { fLayoutMode = mode; }
  bool IsRealized() const { return fRealized; }
  void SetRealized(bool flag) { fRealized = flag; }
  CFilterParamGroupCaption* GetCaptionBar() const { return fCaptionBar; }
  bool IsCollapsible() const { return fCollapsible; }
  void SetCollapsible(bool flag) { fCollapsible = flag; }
  bool IsExpanded() const { return fExpanded; }
  bool IsTogglePending() const { return fToggleTimer != nullptr; }
  int32_t GetCollapseBit() const { return fCollapseBit; }
  const CRect& GetArrowRect() const { return fArrowRect; }
  void SetFramed(bool flag) { fFramed = flag; }
  bool IsFramed() const { return fFramed; }
  void SetKeepFramePadding(bool flag) { fKeepFramePadding = flag; }

  // A caption button (null without a caption bar, or when the bar is full).
  virtual CImagePushButton* AddCaptionButton(int32_t commandId, int32_t bitmapId,
                                             int32_t disabledBitmapId, const char* toolTip);
  // Any control into the caption bar; null when it was not taken.
  virtual CGenericControl* AddCaptionControl(std::unique_ptr<CGenericControl> control);
  virtual ColorRef GetDefaultBackground(ControlDraw& painter);
  virtual ColorRef GetCaptionBarColour(ControlDraw& painter);
  virtual int32_t GetCaptionHeight() const;

  // Folds (false) or unfolds the group, lays the dialog out and records the bit.
  void SetExpanded(bool expanded);
  // Takes the next collapse bit when collapsible; a set bit starts the group collapsed.
  void AssignCollapseBit();
  int32_t ReadCollapsedBits();
  void WriteCollapsedBit(int32_t bits);
  // The collapse bits handed out so far (the next group's index).
  static int32_t GetNextCollapseBitIndex();

  // ---- Overrides
  void GetBackgroundColor(ColorRef& colour, ControlDraw& painter) override;
  int32_t GetLayoutHeight() const override;
  int32_t GetLayoutWidth() const override;
  void SetRect(const CRect& rect) override;
  void Realize(bool refresh) override;
  void Show(bool flag) override;
  void ReapplyShown() override;
  void Enable(bool flag) override;
  void OnLeftButtonUp(CPoint point) override;
  void Draw(ControlDraw& painter) override;
  void DrawContents(ControlDraw& painter) override;

 private:
  friend class CFilterParamGroupTimer;
  bool IsTopGroup() const;
  bool AddsFramePadding() const { return fFramed || fKeepFramePadding; }
  // The area the children are stacked in.
  CRect ContentRect(const CRect& rect) const;
  // The children except the caption bar.
  std::vector<CGenericControl*> StackedChildren() const;
  CRect MeasureContent() const;
  void PlaceCaptionBar();
  void OnToggleTick();
  void SetForcedRelayoutUpwards(bool flag);
  // Drawing, one function per look.
  void DrawPanel(ControlDraw& painter, const CRect& client, ColorRef background);
  void DrawFlat(ControlDraw& painter, const CRect& client, ColorRef background);
  void DrawEtched(ControlDraw& painter, const CRect& client, ColorRef background);
  // The arrow (for a collapsible group) and the caption text in the band.
  void DrawCaption(ControlDraw& painter, const CRect& band, bool shadowed);

  int32_t fGroupStyle = kStylePanel;
  int32_t fExtraSize = 0;
  int32_t fSpacing = 2;
  int32_t fPadding = 5;
  int32_t fLayoutMode = kLayoutTopDown;
  bool fRealized = false;
  CFilterParamGroupCaption* fCaptionBar = nullptr;  // a child
  bool fCollapsible = false;
  bool fFramed = true;
  bool fKeepFramePadding = false;
  bool fExpanded = true;
  int32_t fCollapseBit = -1;
  CRect fArrowRect;
  bool fForcedRelayout = false;
  std::unique_ptr<CFilterParamGroupTimer> fToggleTimer;
};
