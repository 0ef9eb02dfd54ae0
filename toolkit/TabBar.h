// CTabBar: a strip of tabs, 26 pixels high, each tab optionally owning a page (a
// parameter group in the bar's page container) that is shown while the tab is current.
// Tabs may carry a small close cross; a strip wider than the bar scrolls sideways in
// steps of 50 pixels, driven by a tab-list drop-down at the bar's right end. The tabs
// have no windows: the bar lays them out at the start of every paint, draws them and
// hit-tests them itself. [UI thread]
//
// Operations are grouped by concern:
//   TabBar.cpp       tabs and pages, selection, scrolling, placement, the mouse
//   TabBar_Draw.cpp  the tab layout and the drawing
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "toolkit/GenericContainer.h"
#include "toolkit/PushButtons.h"

class CFilterParamGroup;
class CTabBar;
class CTabDropDown;

// One tab: its text is the label, its tool tip the tab's. Showing, enabling and
// refreshing it act on its page.
class CTabStrip : public CGenericControl {
 public:
  CTabStrip(CTabBar* bar, const char* text, uint32_t id);

  uint32_t GetId() const { return fId; }
  void SetId(uint32_t id) { fId = id; }
  CFilterParamGroup* GetPage() const { return fPage; }
  void SetPage(CFilterParamGroup* page) { fPage = page; }
  CTabCloseButton& GetCloseButton() { return fCloseButton; }

  // No window and no place in the dialog's collection: the bar hit-tests its tabs.
  void Realize(bool /*refresh*/) override {}
  void Show(bool flag) override;
  void Enable(bool flag) override;
  void Refresh() override;

 private:
  uint32_t fId;
  CFilterParamGroup* fPage = nullptr;  // not owned: a child of the page container
  CTabCloseButton fCloseButton;        // its parent is the bar; drawn by the bar
};

class CTabBar : public CGenericContainer {
 public:
  static constexpr int32_t kHeight = 26;
  static constexpr int32_t kScrollStep = 50;
  static constexpr int32_t kCloseButtonWidth = 15;
  static constexpr int32_t kTabGap = 3;
  // The right end the tab-list drop-down takes.
  static constexpr int32_t kDropDownInset = 63;

  explicit CTabBar(CGenericControl* parent);
  ~CTabBar() override;

  const CWindowClassDesc* GetWindowClassDesc() const override { return OwnerDrawButtonClass(); }
  bool AcceptsMouse() const override { return true; }

  // ---- Properties
  virtual bool GetClosableTabs() const { return fClosableTabs; }
  virtual void SetClosableTabs(bool flag) { fClosableTabs = flag; }
  virtual bool GetTopLine() const { return fTopLine; }
  virtual void SetTopLine(bool flag) { fTopLine = flag; }
  virtual CFilterParamGroup* GetPageContainerField() const { return fPageContainer; }
  virtual void SetPageContainerField(CFilterParamGroup* group) { fPageContainer = group; }
  bool GetShowDropDown() const { return fShowDropDown; }
  void SetShowDropDown(bool flag) { fShowDropDown = flag; }
  bool GetKeepCurrentVisible() const { return fKeepCurrentVisible; }
  void SetKeepCurrentVisible(bool flag) { fKeepCurrentVisible = flag; }
  int32_t GetFirstTabX() const { return fFirstTabX; }
  void SetFirstTabX(int32_t x) { fFirstTabX = x; }
  int32_t GetTabHeight() const { return fTabHeight; }
  void SetTabHeight(int32_t height) { fTabHeight = height; }
  int32_t GetScrollOffset() const { return fScrollOffset; }
  bool CanScrollBack() const { return fCanScrollBack; }
  bool CanScrollForward() const { return fCanScrollForward; }
  // The tab-list drop-down (set by derived bars); the bar owns it.
  void SetTabDropDown(std::unique_ptr<CTabDropDown> dropDown);
  CTabDropDown* GetTabDropDown() const { return fDropDown.get(); }

  // ---- Tabs and pages
  // Called by a tab's close cross; the preview tab bar deletes the preview.
  virtual void OnCloseTab(int32_t /*index*/) {}
  virtual void DrawTab(ControlDraw& painter, CTabStrip& tab, const char* text, const CRect& rect,
                       bool current, int32_t index);
  // Made on first use: a frameless group beside the bar, its children placed one by one.
  virtual CFilterParamGroup* GetPageContainer();
  virtual void SetPageHeight(int32_t height);
  // A new tab at the end, with a page when asked; null when the bar is full.
  virtual CTabStrip* AddTab(const char* text, uint32_t id, const char* toolTip, bool withPage);
  // Shows the tab's page alone; false outside 0 ... count - 1.
  virtual bool SelectTab(int32_t index);
  // The tab's text, or its id written out.
  virtual std::string GetTabText(int32_t index, bool wantId);
  virtual int32_t GetCurrentTab() const { return fCurrentTab; }
  virtual void SetCurrentTab(int32_t index) { fCurrentTab = index; }
  // Scrolls in whole steps until the tab lies inside the bar (only when the bar keeps
  // its current tab visible).
  virtual void ScrollToTab(int32_t index, bool redraw);
  CTabStrip* GetTab(int32_t index) const;
  int32_t GetTabCount() const { return GetChildCount(); }
  int32_t IndexOfTab(const CGenericControl* tab) const;
  // The shown close cross under a point of the bar's client area, or null.
  CTabCloseButton* FindCloseButtonAt(CPoint point);
  void ScrollForward();
  void ScrollBack();

  // ---- Layout (at the start of every paint; public for the tests)
  // Sizes and places the tabs and their crosses, brings the current tab into view
  // when asked to, and works out whether the strip can scroll either way.
  void LayoutTabs(ControlDraw& painter);
  // The rectangle of a tab where it is drawn (shifted by the scroll offset).
  CRect DrawnTabRect(const CTabStrip& tab) const;

  // ---- Overrides
  void SetRect(const CRect& rect) override;
  void Realize(bool refresh) override;
  void Show(bool flag) override;
  void Enable(bool flag) override;
  void Refresh() override;
  void Invalidate(bool updateNow, bool erase) override;
  void Draw(ControlDraw& painter) override;
  void OnLeftButtonDown(CPoint point) override;
  void OnLeftButtonUp(CPoint point) override;
  void OnMouseMove(CPoint point) override;
  void OnMouseEnter() override;
  void OnRightButtonDown(CPoint point) override;
  const char* GetToolTipAt(CPoint point) const override;
  void GetToolTipRectAt(CPoint point, CRect& rect) const override;

 private:
  // The tab whose drawn rectangle holds the point (edges included): its index, or -1.
  int32_t TabIndexAt(CPoint point) const;
  // Clears every cross's hover and pressed looks; true when any was set.
  bool ClearCloseButtonLooks();
  // The measured text width of a tab and the height of every tab.
  int32_t TabTextWidth(ControlDraw& painter, const CTabStrip& tab) const;
  int32_t TabFullHeight(ControlDraw& painter) const;
  void UpdateScrollState();
  static CPoint RelativeTo(const CRect& rect, CPoint point) {
    return CPoint{point.x - rect.left, point.y - rect.top};
  }

  bool fClosableTabs = false;
  bool fTopLine = true;
  CFilterParamGroup* fPageContainer = nullptr;  // a child of the bar's parent
  std::unique_ptr<CTabDropDown> fDropDown;
  bool fShowDropDown = false;
  int32_t fScrollOffset = 0;
  bool fCanScrollBack = false;
  bool fCanScrollForward = false;
  bool fKeepCurrentVisible = false;
  int32_t fCurrentTab = 0;
  int32_t fFirstTabX = 6;
  int32_t fTabHeight = 23;
  int32_t fPageHeight = 0;
  bool fScrollPending = false;
  CRect fFullRect;
};
