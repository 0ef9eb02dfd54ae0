// CGenericFilterDlg: the preview tab commands (add, close the current tab, close the
// others), each followed by the bar's redraw and the controls' update.
#include "window/GenericFilterDlg.h"
#include "window/PreviewTabBar.h"

void CGenericFilterDlg::AddPreviewTab() {
  if (fPreviewTabBar == nullptr || fPreviewTabBar->GetTabCount() >= fPreviewTabBar->GetMaxChildren()) return;
  fPreviewTabBar->AddPreview();
  AfterPreviewTabsChanged();
}

void CGenericFilterDlg::CloseCurrentPreviewTab() {
  if (fPreviewTabBar == nullptr) return;
  fPreviewTabBar->CloseCurrentTab(true);
  AfterPreviewTabsChanged();
}

void CGenericFilterDlg::CloseOtherPreviewTabs() {
  if (fPreviewTabBar == nullptr) return;
  fPreviewTabBar->CloseOtherTabs();
  AfterPreviewTabsChanged();
}

void CGenericFilterDlg::AfterPreviewTabsChanged() {
  fPreviewTabBar->Invalidate(false, false);
  Relayout(true);
}
