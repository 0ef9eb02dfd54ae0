// CTabStrip and CTabBar: tabs and pages, selection, scrolling, placement and the mouse.
//   - CTabStrip (its page follows it)
//   - AddTab, GetPageContainer, SetPageHeight, SelectTab, GetTabText, ScrollToTab
//   - SetRect (the tab area and the drop-down), Realize, Show, Enable, Refresh, Invalidate
//   - the mouse: tabs select on press, crosses close on a release over the pressed cross
//   - the factory CGenericControl::AddTabBar
#include "toolkit/TabBar.h"

#include <string>
#include <utility>

#include "toolkit/FilterParamGroup.h"
#include "toolkit/GenericDialog.h"
#include "toolkit/TabDropDown.h"

// ---- CTabStrip -----------------------------------------------------------------------------------

CTabStrip::CTabStrip(CTabBar* bar, const char* text, uint32_t id)
    : CGenericControl(bar, text), fId(id), fCloseButton(bar, this) {
  fCloseButton.SetWantsNativeWindow(false);
  // A hidden cross is skipped by FindCloseButtonAt, so a new tab cannot be closed until its cross
  // is shown.
  fCloseButton.Show(false);
  fCloseButton.Show(false);
}

void CTabStrip::Show(bool flag) {
  CGenericControl::Show(flag);
  if (fPage != nullptr) fPage->Show(flag);
}

void CTabStrip::Enable(bool flag) {
  CGenericControl::Enable(flag);
  if (fPage != nullptr) fPage->Enable(flag);
}

// The strip has no window of its own, so only the page has anything to refresh.
void CTabStrip::Refresh() {
  if (fPage != nullptr) fPage->Refresh();
}

// ---- CTabBar: tabs and pages ------------------------------------------------------------------------

CTabBar::CTabBar(CGenericControl* parent) : CGenericContainer(parent, "") {
  SetMargin(0);
  SetHeight(kHeight);
}

CTabBar::~CTabBar() = default;

void CTabBar::SetTabDropDown(std::unique_ptr<CTabDropDown> dropDown) {
  // Any earlier drop-down is destroyed here, so pointers from GetTabDropDown do not survive this
  // call.
  fDropDown = std::move(dropDown);
  if (fDropDown == nullptr) return;
  // Both alignments keep the drop-down out of the general layout, because SetRect places it by
  // hand.
  fDropDown->SetHorzAlign(kAlignNotLaidOut);
  fDropDown->SetVertAlign(kAlignNotLaidOut);
}

// The cast relies on each child of the bar being a CTabStrip, as AddTab makes them; no other kind
// of control may be added.
CTabStrip* CTabBar::GetTab(int32_t index) const { return static_cast<CTabStrip*>(GetChild(index)); }

// Counts siblings in child order, so the result can be used with GetTab and SelectTab; null or a
// stranger gives -1.
int32_t CTabBar::IndexOfTab(const CGenericControl* tab) const {
  int32_t index = 0;
  for (const CGenericControl* c = GetFirstChild(); c != nullptr; c = c->GetNextSibling(), ++index) {
    if (c == tab) return index;
  }
  return -1;
}

CFilterParamGroup* CTabBar::GetPageContainer() {
  if (fPageContainer != nullptr || GetParent() == nullptr) return fPageContainer;
  auto made = std::make_unique<CFilterParamGroup>(GetParent(), "");
  auto* container = static_cast<CFilterParamGroup*>(GetParent()->AddChild(std::move(made)));
  // The field stays null when the parent refuses the child, so the next call tries again.
  if (container == nullptr) return nullptr;
  container->SetMargin(0);
  container->SetFramed(false);
  container->SetLayoutMode(kLayoutIndependent);
  container->SetHeight(fPageHeight);
  fPageContainer = container;
  return fPageContainer;
}

void CTabBar::SetPageHeight(int32_t height) {
  // The height is kept even without a container, and GetPageContainer applies it when it makes
  // one.
  fPageHeight = height;
  if (fPageContainer != nullptr) fPageContainer->SetHeight(height);
}

CTabStrip* CTabBar::AddTab(const char* text, uint32_t id, const char* toolTip, bool withPage) {
  auto made = std::make_unique<CTabStrip>(this, text, id);
  made->SetToolTip(toolTip);
  // The tab is taken (or refused and gone) before its page is made, so that a full bar
  // leaves no orphaned page behind.
  auto* tab = static_cast<CTabStrip*>(AddChild(std::move(made)));
  // From here on the tab is returned even if its container or page cannot be made; it then simply
  // has no page.
  if (tab == nullptr || !withPage) return tab;
  CFilterParamGroup* container = GetPageContainer();
  CFilterParamGroup* page = container != nullptr ? container->AddParamGroup("") : nullptr;
  if (page != nullptr) {
    page->SetHorzAlign(kAlignFillOffsets);
    page->SetVertAlign(kAlignNear);
    page->SetFramed(false);
    page->SetMargin(0);
    tab->SetPage(page);
  }
  return tab;
}

// Hides all pages before showing the chosen one, so two are never visible together. The bar itself
// is not repainted here; the caller invalidates it, as OnLeftButtonDown does.
bool CTabBar::SelectTab(int32_t index) {
  if (index < 0 || index >= GetTabCount()) return false;
  for (CGenericControl* c = GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
    if (CFilterParamGroup* page = static_cast<CTabStrip*>(c)->GetPage()) page->Show(false);
  }
  SetCurrentTab(index);
  if (CFilterParamGroup* page = GetTab(index)->GetPage()) {
    page->Show(true);
    page->Invalidate(false, true);
  }
  // Scrolling is only requested here, since the tabs get their sizes from the layout at the start
  // of a paint.
  fScrollPending = true;
  return true;
}

std::string CTabBar::GetTabText(int32_t index, bool wantId) {
  CTabStrip* tab = GetTab(index);
  if (tab == nullptr) return std::string();
  return wantId ? std::to_string(tab->GetId()) : std::string(tab->GetText());
}

// ---- Scrolling ---------------------------------------------------------------------------------------

void CTabBar::ScrollToTab(int32_t index, bool redraw) {
  CTabStrip* tab = GetTab(index);
  if (!fKeepCurrentVisible || tab == nullptr) return;
  CRect client;
  GetClientRectAtOrigin(client);
  // The rectangle is the tab's place in the unscrolled strip; subtracting the offset gives where
  // it is drawn.
  const CRect& rect = *tab->GetRect();
  // With a client from 0 to 200 and a tab from 230 to 290, the offset goes 0, 50, 100 and stops,
  // as 290 - 100 fits. A tab wider than the bar is pulled back by the second loop, so that its
  // left edge wins over its right.
  const int32_t before = fScrollOffset;
  while (rect.right - fScrollOffset > client.right) fScrollOffset += kScrollStep;
  while (rect.left - fScrollOffset < client.left && fScrollOffset > 0) fScrollOffset -= kScrollStep;
  if (fScrollOffset < 0) fScrollOffset = 0;
  if (redraw && fScrollOffset != before) Invalidate(false, false);
}

// Sets no upper limit itself, so a caller should ask CanScrollForward first.
void CTabBar::ScrollForward() {
  fScrollOffset += kScrollStep;
  Invalidate(false, false);
}

void CTabBar::ScrollBack() {
  fScrollOffset -= kScrollStep;
  if (fScrollOffset < 0) fScrollOffset = 0;
  Invalidate(false, false);
}

// ---- Placement and passing on ------------------------------------------------------------------------

void CTabBar::SetRect(const CRect& rect) {
  // Keeps the rectangle of the whole bar, because the base class is given only the part left for
  // the tabs. For a bar from 0 to 300 with the drop-down shown, the tabs get 1 to 237 and the
  // drop-down 238 to 299.
  fFullRect = rect;
  fFullRect.bottom = rect.top + GetHeight();
  CRect tabArea = rect;
  if (fDropDown != nullptr && fShowDropDown) {
    tabArea.left += 1;
    tabArea.right -= kDropDownInset;
    fDropDown->SetRect(CRect{fFullRect.right - 62, fFullRect.top + 1, fFullRect.right - 1,
                             fFullRect.top + GetHeight() - 1});
  }
  CGenericContainer::SetRect(tabArea);
}

void CTabBar::Realize(bool refresh) {
  CGenericContainer::Realize(refresh);
  // The drop-down is a member and not a child, so the container does not reach it; Show, Enable,
  // Refresh and Invalidate pass their calls on in the same way.
  if (fDropDown != nullptr) fDropDown->Realize(refresh);
}

void CTabBar::Show(bool flag) {
  CGenericControl::Show(flag);
  int32_t index = 0;
  for (CGenericControl* c = GetFirstChild(); c != nullptr; c = c->GetNextSibling(), ++index) {
    // Showing a tab shows its page, so only the current one may get true. The other tabs count as
    // hidden although they can still be clicked, which is why TabIndexAt does not test IsShown.
    c->Show(flag && index == fCurrentTab);
  }
  if (fDropDown != nullptr) fDropDown->Show(flag && fShowDropDown);
}

void CTabBar::Enable(bool flag) {
  CGenericContainer::Enable(flag);
  if (fDropDown != nullptr) fDropDown->Enable(flag);
}

void CTabBar::Refresh() {
  CGenericContainer::Refresh();
  if (fDropDown != nullptr) fDropDown->Refresh();
}

void CTabBar::Invalidate(bool updateNow, bool erase) {
  CGenericControl::Invalidate(updateNow, erase);
  if (fDropDown != nullptr) {
    // Runs on each repaint request so that the list follows the tabs; FillList must therefore not
    // invalidate the bar, or the two would call each other without end.
    fDropDown->FillList();
    fDropDown->Invalidate(updateNow, erase);
  }
}

// ---- The mouse -------------------------------------------------------------------------------------

int32_t CTabBar::TabIndexAt(CPoint point) const {
  int32_t index = 0;
  for (const CGenericControl* c = GetFirstChild(); c != nullptr; c = c->GetNextSibling(), ++index) {
    // Edges count as inside, so where two rectangles share one, the earlier tab wins.
    if (DrawnTabRect(*static_cast<const CTabStrip*>(c)).ContainsInclusive(point)) return index;
  }
  return -1;
}

CTabCloseButton* CTabBar::FindCloseButtonAt(CPoint point) {
  for (CGenericControl* c = GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
    CTabCloseButton& button = static_cast<CTabStrip*>(c)->GetCloseButton();
    // Unlike the tabs, the crosses are tested without the scroll offset, so their rectangles must
    // already be the drawn ones.
    if (button.IsShown() && button.GetRect()->ContainsInclusive(point)) return &button;
  }
  return nullptr;
}

bool CTabBar::ClearCloseButtonLooks() {
  bool any = false;
  for (CGenericControl* c = GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
    CTabCloseButton& button = static_cast<CTabStrip*>(c)->GetCloseButton();
    // The looks are read before they are cleared; the result lets callers repaint only when
    // something changed.
    any = any || button.IsPressed() || button.IsHovered();
    button.SetPressedLook(false);
    button.SetHoverLook(false);
  }
  return any;
}

void CTabBar::OnLeftButtonDown(CPoint point) {
  SetFocus();
  if (fClosableTabs) {
    // Crosses are tried before tabs, and the return below keeps a press on a cross from selecting
    // its tab.
    if (CTabCloseButton* button = FindCloseButtonAt(point)) {
      button->SetPressedLook(true);
      button->OnLeftButtonDown(RelativeTo(*button->GetRect(), point));
      Invalidate(false, false);
      return;
    }
  }
  // A press beside the tabs selects nothing: the current tab stays current.
  const int32_t index = TabIndexAt(point);
  if (index >= 0 && SelectTab(index)) {
    Invalidate(false, false);
    // The visible page has changed, so the whole dialog is laid out again; without a root only the
    // bar is repainted.
    if (CGenericDialog* root = GetRoot()) root->Relayout(true);
  }
}

void CTabBar::OnLeftButtonUp(CPoint point) {
  CTabCloseButton* button = fClosableTabs ? FindCloseButtonAt(point) : nullptr;
  // A press on one cross and a release on another closes nothing: the second is not pressed, so
  // control falls through and the first loses its look.
  if (button != nullptr && button->IsPressed()) {
    button->SetPressedLook(false);
    button->OnLeftButtonUp(RelativeTo(*button->GetRect(), point));
    if (button->IsCloseRequested()) {
      // Cleared before the close, because the button must not be touched afterwards.
      button->SetCloseRequested(false);
      // The tab (and its cross with it) may be gone once the close has run.
      OnCloseTab(IndexOfTab(button->GetTab()));
    }
    Invalidate(false, false);
    return;
  }
  if (ClearCloseButtonLooks()) Invalidate(false, false);
  CGenericContainer::OnLeftButtonUp(point);
}

// A move that lands off the crosses clears the pressed look too, so returning to the cross and
// releasing there no longer closes the tab.
void CTabBar::OnMouseMove(CPoint point) {
  if (!fClosableTabs) return;
  if (CTabCloseButton* button = FindCloseButtonAt(point)) {
    button->SetHoverLook(true);
    button->OnMouseMove(RelativeTo(*button->GetRect(), point));
    Invalidate(false, false);
  } else if (ClearCloseButtonLooks()) {
    Invalidate(false, false);
  }
}

void CTabBar::OnMouseEnter() { ClearCloseButtonLooks(); }

void CTabBar::OnRightButtonDown(CPoint point) {
  // Selects the tab first, so the base class handles the right press with that tab already
  // current.
  OnLeftButtonDown(point);
  CGenericContainer::OnRightButtonDown(point);
}

// Uses the same hit test as GetToolTipRectAt, so text and rectangle belong to the same tab, or
// both to the bar when no tab is hit.
const char* CTabBar::GetToolTipAt(CPoint point) const {
  const int32_t index = TabIndexAt(point);
  return index >= 0 ? GetTab(index)->GetToolTip() : GetToolTip();
}

void CTabBar::GetToolTipRectAt(CPoint point, CRect& rect) const {
  const int32_t index = TabIndexAt(point);
  rect = index >= 0 ? DrawnTabRect(*GetTab(index)) : *GetRect();
}

// ---- The factory -------------------------------------------------------------------------------------

CTabBar* CGenericControl::AddTabBar() {
  // A refused child comes back as null, and the cast passes that on to the caller.
  return static_cast<CTabBar*>(AddChild(std::make_unique<CTabBar>(this)));
}
