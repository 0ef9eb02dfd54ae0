// CTabBar: the tab layout and the drawing.
//   - LayoutTabs: whether the strip fits, the tab and cross rectangles, the pending
//     scroll, whether the strip can scroll either way
//   - Draw: the bar's ground and lines, the tabs from the last to the first, the
//     current tab again on top
//   - DrawTab: gradient, outline, text and cross of one tab, shifted by the scroll
#include <vector>

#include "toolkit/ControlDraw.h"
#include "toolkit/TabBar.h"
#include "toolkit/TabDropDown.h"

int32_t CTabBar::TabTextWidth(ControlDraw& painter, const CTabStrip& tab) const {
  int32_t width = 0;
  int32_t height = 0;
  painter.MeasureLabel(tab.GetText(), GetFontCode(), width, height);
  return fClosableTabs ? width : width + 2;
}

int32_t CTabBar::TabFullHeight(ControlDraw& painter) const {
  if (fTabHeight != 0) return fTabHeight;
  int32_t width = 0;
  int32_t height = 0;
  painter.MeasureLabel("Tg", GetFontCode(), width, height);
  return height + 6;
}

CRect CTabBar::DrawnTabRect(const CTabStrip& tab) const {
  CRect rect = *tab.GetRect();
  rect.Offset(-fScrollOffset, 0);
  return rect;
}

void CTabBar::LayoutTabs(ControlDraw& painter) {
  CRect client;
  GetClientRectAtOrigin(client);
  const int32_t count = GetTabCount();
  const int32_t t = TabFullHeight(painter);
  const bool closable = fClosableTabs && count >= 2;
  std::vector<int32_t> widths;
  for (CGenericControl* c = GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
    widths.push_back(TabTextWidth(painter, *static_cast<CTabStrip*>(c)) + t / 2);
  }
  // The strip fits when its last tab, with every cross shown, ends inside the bar: the
  // same widths and gaps as the placement below.
  bool fits = true;
  if (closable) {
    int32_t right = fFirstTabX;
    for (int32_t w : widths) right += w + kCloseButtonWidth + kTabGap;
    fits = right - kTabGap <= client.Width();
  }
  int32_t x = fFirstTabX + client.left;
  int32_t index = 0;
  for (CGenericControl* c = GetFirstChild(); c != nullptr; c = c->GetNextSibling(), ++index) {
    auto* tab = static_cast<CTabStrip*>(c);
    const bool withCross = closable && (fits || index == fCurrentTab);
    const int32_t width = widths[index] + (withCross ? kCloseButtonWidth : 0);
    const int32_t height = t - 2;
    tab->SetRect(CRect{x, client.bottom - height, x + width, client.bottom});
    tab->GetCloseButton().Show(withCross);
    x += width + kTabGap;
  }
  if (fScrollPending && GetTab(fCurrentTab) != nullptr) ScrollToTab(fCurrentTab, false);
  fScrollPending = false;
  // The crosses sit where their tabs are drawn, so that presses find them.
  for (CGenericControl* c = GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
    auto* tab = static_cast<CTabStrip*>(c);
    const CRect drawn = DrawnTabRect(*tab);
    tab->GetCloseButton().SetRect(CRect{drawn.right - kCloseButtonWidth, drawn.top, drawn.right, drawn.bottom});
  }
  UpdateScrollState();
}

void CTabBar::UpdateScrollState() {
  CRect client;
  GetClientRectAtOrigin(client);
  fCanScrollBack = fScrollOffset != 0;
  CTabStrip* last = GetTab(GetTabCount() - 1);
  fCanScrollForward = last != nullptr && DrawnTabRect(*last).right > client.right;
}

void CTabBar::Draw(ControlDraw& painter) {
  CRect client;
  GetClientRectAtOrigin(client);
  painter.BeginBuffer();
  painter.SetClipRect(client);
  const ColorRef ground = painter.RoleColor5();
  painter.FillRect(CRect{client.left, client.top, client.right, client.bottom - 1}, ground);
  if (fTopLine) {
    painter.DrawLine(CPoint{client.left, client.top}, CPoint{client.right, client.top}, painter.Darken(ground));
  }
  LayoutTabs(painter);
  // The spin buttons follow what the strip can do now, not at the last refill.
  if (fDropDown != nullptr) fDropDown->UpdateButtons();
  for (int32_t i = GetTabCount() - 1; i >= 0; --i) {
    CTabStrip* tab = GetTab(i);
    DrawTab(painter, *tab, tab->GetText(), *tab->GetRect(), i == fCurrentTab, i);
  }
  const int32_t last = client.bottom - 1;
  painter.DrawLine(CPoint{client.left, last}, CPoint{client.right, last}, painter.RoleColor10());
  if (IsEnabled()) {
    painter.DrawLine(CPoint{client.left, last - 1}, CPoint{client.right, last - 1}, painter.RoleColor9());
  }
  if (CTabStrip* current = GetTab(fCurrentTab)) {
    DrawTab(painter, *current, current->GetText(), *current->GetRect(), true, fCurrentTab);
  }
  painter.EndBuffer();
}

void CTabBar::DrawTab(ControlDraw& painter, CTabStrip& tab, const char* text, const CRect& rect,
                      bool current, int32_t /*index*/) {
  CRect r = rect;
  r.Offset(-fScrollOffset, 0);
  const bool enabled = IsEnabled();
  ColorRef colour = painter.RoleColor9();
  if (current && GetParent() != nullptr) GetParent()->GetBackgroundColor(colour, painter);
  painter.GradientFill(r, painter.Lighten(colour), colour, true);

  // The outline leaves the bottom open; a one-pixel step cuts each top corner.
  const int32_t l = r.left;
  const int32_t t = r.top;
  const int32_t rr = r.right - 1;
  const int32_t b = r.bottom;
  const CPoint outline[6] = {{l, b}, {l, t + 1}, {l + 1, t}, {rr - 1, t}, {rr, t + 1}, {rr, b}};
  painter.DrawPolyline(outline, 6, current ? painter.RoleColor10() : painter.RoleColor9());
  if (current && enabled) {
    const CPoint outer[6] = {{l - 1, b}, {l - 1, t}, {l, t - 1}, {rr, t - 1}, {rr + 1, t}, {rr + 1, b}};
    painter.DrawPolyline(outer, 6, painter.RoleColor9());
  }

  CTabCloseButton& cross = tab.GetCloseButton();
  const bool withCross = cross.IsShown();
  CRect textRect{r.left + (fClosableTabs ? 5 : 2), r.top + 1, r.right - (withCross ? kCloseButtonWidth : 0),
                 r.bottom};
  const ColorRef textColour = enabled ? painter.TextColor() : painter.RoleColor3();
  const bool raised = current && enabled;
  if (raised) textRect.Offset(-1, -1);
  painter.DrawText(text, GetFontCode(), textRect, textColour, kTextCentre, raised, painter.RoleColor2(), false);

  if (withCross) cross.DrawFace(painter, *cross.GetRect());
}
