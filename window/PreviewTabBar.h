// CPreviewTabBar: the tabs above the image view, one per preview of the session. The
// current tab's preview is the live state of the window (the session's current values
// and history): switching tabs stores the live state into the old tab's preview and
// loads the new one's, which the window then shows and renders without recording it.
// A tab without a caption reads "预览" and its number; a tab made by bracketing names
// the parameter and its value. Each tab's tool-tip lists how its preview differs from
// the live values. The bar holds at most 100 tabs and never closes its last one; the
// tab list at its right end is a CPreviewTabDropDown.
// [host thread, inside the modal loop]
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/TabBar.h"

class CPreview;
class CPreviewTabDropDown;
class CSession;

// One tab: its preview's id and, for a tab made by bracketing, its caption and the
// parameter it names. The tab's own id field is not used.
class CPreviewTab : public CTabStrip {
 public:
  explicit CPreviewTab(CTabBar* bar) : CTabStrip(bar, "", 0) {}

  const std::string& GetCaption() const { return fCaption; }
  void SetCaption(const std::string& caption) { fCaption = caption; }
  int32_t GetFirstKey() const { return fFirstKey; }
  void SetFirstKey(int32_t id) { fFirstKey = id; }
  int32_t GetSecondKey() const { return fSecondKey; }
  void SetSecondKey(int32_t id) { fSecondKey = id; }
  int32_t GetPreviewId() const { return fPreviewId; }
  void SetPreviewId(int32_t id) { fPreviewId = id; }

 private:
  std::string fCaption;
  int32_t fFirstKey = 0;   // the bracketed parameter, or 0
  int32_t fSecondKey = 0;  // cleared by bracketing and when one tab is left
  int32_t fPreviewId = 0;
};

class CPreviewTabBar : public CTabBar {
 public:
  static constexpr int32_t kMaxTabs = 100;
  static constexpr int32_t kTabToolTipLines = 20;
  static constexpr int32_t kListToolTipLines = 6;

  // Context-menu commands whose state the bar answers.
  static constexpr int32_t kCommandCloseTab = 40004;
  static constexpr int32_t kCommandCloseOtherTabs = 40030;
  static constexpr int32_t kCommandFirstPreview = 40101;
  static constexpr int32_t kCommandLastPreview = 40102;
  static constexpr int32_t kCommandPreviousPreview = 40103;
  static constexpr int32_t kCommandNextPreview = 40104;

  explicit CPreviewTabBar(CGenericControl* parent);
  ~CPreviewTabBar() override;

  int32_t GetMaxChildren() const override { return kMaxTabs; }
  // The close cross: the tab goes, and the tab current after it is loaded.
  void OnCloseTab(int32_t index) override;
  // Stores the live state into the current tab's preview, then loads tab i's and has
  // the window show and render it without recording; false for -1 (the window
  // deselects this way before it closes) and for an index that names no tab.
  bool SelectTab(int32_t index) override;
  // The caption, else "预览" and the number (the number alone when `bare`).
  std::string GetTabText(int32_t index, bool bare) override;
  bool IsContextItemEnabled(int32_t command) override;

  // Closes tab i and drops its preview; false for the last tab or no tab. With
  // `reselect` the tab current afterwards is loaded from its preview; the live state of
  // the current tab is stored first when another tab closes, so it survives.
  bool RemoveTab(int32_t index, bool reselect);
  bool CloseCurrentTab(bool reselect);
  CPreviewTab* GetTab(int32_t index) const { return static_cast<CPreviewTab*>(CTabBar::GetTab(index)); }
  CPreviewTab* GetCurrentPreviewTab() const { return GetTab(GetCurrentTab()); }
  // Closes every tab but the first; the live state stays live and becomes the first
  // tab's at the next switch.
  bool CloseOtherTabs();
  // A new current tab with a copy of the live state; false when the bar is full.
  bool AddPreview();
  // n - 1 new tabs in front of the current one, the current index then naming the last
  // inserted; how many were added.
  int32_t InsertPreviews(int32_t n);
  // Captions, preview names, tab labels and tool-tips as the previews now stand.
  void UpdateCaptions();
  // How the preview differs from the live values, at most `maxLines` lines.
  std::string BuildToolTip(const CPreview& preview, int32_t maxLines);

  CPreviewTabDropDown* GetPreviewTabDropDown() const;

 private:
  CSession* GetSession();
  CPreview* FindPreviewOf(const CPreviewTab* tab);
  void StoreLiveState();
  // The caption of a bracketed tab from the live value (current tab) or its preview's.
  bool UpdateBracketedCaption(int32_t index, CPreviewTab& tab, CPreview& preview);
  // Every tab draws the text GetTabText gives it.
  void SyncTabTexts();
};
