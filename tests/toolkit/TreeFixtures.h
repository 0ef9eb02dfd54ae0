// Fixtures of the tree tests: a tree that records its hooks, a drawer of a fixed size
// that counts its paints, and builders of small trees.
#pragma once

#include <string>
#include <vector>

#include "toolkit/CheckboxTreeControl.h"
#include "toolkit/TreeControl.h"

// Records "Selection(user)", "Expand", "AfterExpand", "Rebuilt", "Edited(field)".
template <typename TBase>
class TProbeTree : public TBase {
 public:
  using TBase::TBase;
  void OnSelectionChanged(bool byUser) override { log.push_back(byUser ? "Selection(user)" : "Selection"); }
  void OnExpandToggled() override { log.push_back("Expand"); }
  void OnAfterExpandToggled() override { log.push_back("AfterExpand"); }
  bool OnItemEdited(int32_t field) override {
    log.push_back("Edited(" + std::to_string(field) + ")");
    return acceptEdits;
  }
  std::vector<std::string> TakeLog() {
    std::vector<std::string> taken;
    taken.swap(log);
    return taken;
  }
  std::vector<std::string> log;
  bool acceptEdits = true;
};

using CProbeTree = TProbeTree<CTreeControl>;

// Measures every item at its size and counts BeginPaint, Draw and EndPaint.
class CFixedDrawer : public CTreeItemDrawer {
 public:
  CFixedDrawer(int32_t width, int32_t height) : fWidth(width), fHeight(height) {}
  void Measure(CTreeControl&, CTreeItem&, int32_t wrapWidth, int32_t& width, int32_t& height) override {
    lastWrap = wrapWidth;
    width = fWidth;
    height = fHeight;
  }
  void Draw(CTreeControl&, CTreeItem& item, ControlDraw&, const CRect& row, ColorRef, ColorRef, ColorRef) override {
    drawn.push_back(item.text + "@" + std::to_string(row.left) + "," + std::to_string(row.top));
  }
  void BeginPaint() override { ++begins; }
  void EndPaint() override { ++ends; }
  int32_t lastWrap = 0;
  int32_t begins = 0;
  int32_t ends = 0;
  std::vector<std::string> drawn;

 private:
  int32_t fWidth;
  int32_t fHeight;
};

// The texts of the rows with their depths: "A/0 A1/1 ...".
inline std::string RowsText(CTreeControl& tree) {
  std::string text;
  for (const CTreeControl::CRow& row : tree.GetRows()) {
    if (!text.empty()) text += " ";
    text += row.item->text + "/" + std::to_string(row.depth);
  }
  return text;
}
