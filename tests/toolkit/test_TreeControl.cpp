// The tree control: items and rows, layout, the hit test and the expander zone,
// selection on release, MoveSelection and the keys over non-selectable rows, the wheel,
// scrolling into view, tool-tips, drawing, and the sectioned layout's guards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ComponentFixtures.h"
#include "PainterFixtures.h"
#include "TreeFixtures.h"

namespace {

class TreeControl : public ::testing::Test, public CComponentTest {
 protected:
  // A windowless tree at the dialog's origin: its points are content points plus the
  // scroll position.
  void Place(CTreeControl& tree, int32_t width, int32_t height) { tree.SetRect(CRect{0, 0, width, height}); }
  // A release at a content point of the tree as it is scrolled now.
  static void ReleaseAt(CTreeControl& tree, int32_t x, int32_t y) {
    const CPoint scroll = tree.GetScrollPosition();
    tree.OnLeftButtonUp(CPoint{x - scroll.x, y - scroll.y});
  }
  // A, with A1 and A2 (A2 has A2a), and B; A is expanded.
  void BuildNested(CTreeControl& tree) {
    a = tree.AddItem("A", 1);
    a1 = a->AddItem("A1", 11);
    a2 = a->AddItem("A2", 12);
    a2a = a2->AddItem("A2a", 121);
    b = tree.AddItem("B", 2);
    a->SetExpanded(true);
  }
  CTreeItem* a = nullptr;
  CTreeItem* a1 = nullptr;
  CTreeItem* a2 = nullptr;
  CTreeItem* a2a = nullptr;
  CTreeItem* b = nullptr;
};

TEST_F(TreeControl, RowsFollowTheExpandedItems) {
  CProbeTree tree(nullptr, false, false);
  Place(tree, 200, 200);
  BuildNested(tree);
  EXPECT_EQ(RowsText(tree), "A/0 A1/1 A2/1 B/0");
  EXPECT_EQ(tree.IndexOfRow(b), 3);
  EXPECT_EQ(tree.IndexOfRow(a2a), -1);
  // Every change to children or expansion marks the rows stale and clears the hot item.
  tree.OnContentMouseMove(CPoint{}, CPoint{50, 5});
  EXPECT_EQ(tree.GetHotItem(), a);
  a2->SetExpanded(true);
  EXPECT_FALSE(tree.AreRowsValid());
  EXPECT_EQ(tree.GetHotItem(), nullptr);
  EXPECT_EQ(RowsText(tree), "A/0 A1/1 A2/1 A2a/2 B/0");
  b->AddItem("B1", 21);
  EXPECT_FALSE(tree.AreRowsValid());
  EXPECT_EQ(RowsText(tree), "A/0 A1/1 A2/1 A2a/2 B/0");  // B is collapsed
  // Items keep their addresses while siblings are added: the selection stays usable.
  tree.SelectItem(a1, false, false);
  for (int32_t i = 0; i < 300; ++i) a->AddItem("more", 1000 + i);
  EXPECT_EQ(tree.GetSelectedItem(), a1);
  EXPECT_EQ(a1->text, "A1");
  EXPECT_EQ(a1->GetParent(), a);
  EXPECT_EQ(tree.IndexOfRow(a1), 1);
  EXPECT_EQ(tree.GetChild(0), nullptr);  // the tree's own child chain stays empty
  EXPECT_EQ(a->GetChild(-1), nullptr);
  EXPECT_EQ(a->GetChild(a->GetChildCount()), nullptr);
}

TEST_F(TreeControl, RemovingChildrenForgetsASelectionAmongThem) {
  CProbeTree tree(nullptr, false, false);
  BuildNested(tree);
  tree.SelectItem(a2a, false, false);
  b->RemoveAllChildren();
  EXPECT_EQ(tree.GetSelectedItem(), a2a);
  a->RemoveAllChildren();
  EXPECT_EQ(tree.GetSelectedItem(), nullptr);
  EXPECT_EQ(RowsText(tree), "A/0 B/0");
  // Removing the children of the selected item keeps the item selected.
  tree.SelectItem(a, false, false);
  a->AddItem("again", 3);
  a->RemoveAllChildren();
  EXPECT_EQ(tree.GetSelectedItem(), a);
}

TEST_F(TreeControl, CopiesAreDeepAndPointAtThemselves) {
  CProbeTree tree(nullptr, false, false);
  BuildNested(tree);
  a->checked = 1;
  const CTreeItem copy(*a);
  ASSERT_EQ(copy.GetChildCount(), 2);
  EXPECT_EQ(copy.GetParent(), nullptr);
  EXPECT_EQ(copy.GetChild(1)->GetParent(), &copy);
  EXPECT_EQ(copy.GetChild(1)->GetChild(0)->GetParent(), copy.GetChild(1));
  EXPECT_NE(copy.GetChild(1), a2);
  EXPECT_EQ(copy.GetChild(1)->GetChild(0)->text, "A2a");
  EXPECT_EQ(copy.checked, 1);
  EXPECT_TRUE(copy.IsExpanded());
  // Assigning an item's own child to it keeps the child's contents.
  CTreeItem holder;
  holder.AddItem("x", 1)->AddItem("y", 2);
  holder = *holder.GetChild(0);
  EXPECT_EQ(holder.text, "x");
  ASSERT_EQ(holder.GetChildCount(), 1);
  EXPECT_EQ(holder.GetChild(0)->text, "y");
  EXPECT_EQ(holder.GetChild(0)->GetParent(), &holder);
}

TEST_F(TreeControl, FindAndCollect) {
  CProbeTree tree(nullptr, false, false);
  BuildNested(tree);
  struct CValueFinder : CTreeItemFinder {
    uint32_t wanted = 0;
    bool Matches(const CTreeItem& item) override { return item.userValue == wanted; }
  } finder;
  finder.wanted = 121;
  EXPECT_EQ(tree.GetRootItem().FindItem(finder), a2a);
  finder.wanted = 999;
  EXPECT_EQ(tree.GetRootItem().FindItem(finder), nullptr);
  a2->checked = -1;
  a2a->checked = 1;
  b->checked = 1;
  std::vector<CTreeItem*> all;
  tree.GetRootItem().CollectCheckedItems(all, false);
  EXPECT_EQ(all, (std::vector<CTreeItem*>{a2, a2a, b}));
  std::vector<CTreeItem*> leaves;
  tree.GetRootItem().CollectCheckedItems(leaves, true);
  EXPECT_EQ(leaves, (std::vector<CTreeItem*>{a2a, b}));
}

TEST_F(TreeControl, LayoutOfRows) {
  // Without fit to width: 20-pixel rows, a description adds its height + 4, and the
  // content is as wide as the widest row from its text start (indent + 28 + depth × 20).
  CProbeTree tree(nullptr, false, false);
  Place(tree, 400, 400);
  BuildNested(tree);
  a1->description = "two\nlines";  // 14 pixels a line without a device
  CFixedDrawer drawer(100, 33);
  b->drawer = &drawer;
  const std::vector<CTreeControl::CRow>& rows = tree.GetRows();
  ASSERT_EQ(rows.size(), 4u);
  const int32_t tops[] = {0, 20, 20 + 20 + 28 + 4, 72 + 20};
  const int32_t bottoms[] = {20, 72, 92, 125};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].top, tops[i]) << i;
    EXPECT_EQ(rows[i].bottom, bottoms[i]) << i;
  }
  EXPECT_EQ(drawer.lastWrap, -1);
  EXPECT_EQ(tree.GetContentWidth(), 28 + 100);  // B's drawer is the widest
  EXPECT_EQ(tree.GetContentHeight(), 125);

  // Fitted: the content is the control's width, and when the rows overflow the height
  // they are laid out again for the width less the vertical bar.
  CProbeTree fitted(nullptr, true, false);
  Place(fitted, 200, 100);
  CFixedDrawer cells(10, 20);
  for (int32_t i = 0; i < 4; ++i) fitted.AddItem("row", i)->drawer = &cells;
  fitted.RebuildRows();
  EXPECT_EQ(fitted.GetContentWidth(), 200);
  EXPECT_EQ(cells.lastWrap, 200 - 28);
  fitted.AddItem("fifth", 5)->drawer = &cells;
  fitted.AddItem("sixth", 6)->drawer = &cells;
  fitted.RebuildRows();
  EXPECT_EQ(fitted.GetContentWidth(), 183);
  EXPECT_EQ(cells.lastWrap, 183 - 28);
  int32_t vw = 0;
  int32_t vh = 0;
  fitted.GetViewSize(vw, vh);
  EXPECT_EQ(vw, 183);  // no horizontal bar for fitted rows
  EXPECT_EQ(vh, 100);
  // A new size lays the valid rows out again.
  Place(fitted, 300, 200);
  EXPECT_EQ(fitted.GetContentWidth(), 300);
}

TEST_F(TreeControl, DescriptionsWrapAtTheFittedWidth) {
  CProbeTree tree(nullptr, true, false);
  Place(tree, 100, 400);
  CTreeItem* item = tree.AddItem("name", 1);
  item->description = std::string(30, 'x');  // 180 pixels at 6 a byte
  tree.RebuildRows();
  // Wrapped at 100 - 28 = 72: three lines of 14.
  EXPECT_EQ(tree.GetRows()[0].bottom, 20 + 42 + 4);
}

TEST_F(TreeControl, ReleaseSelectsTogglesOrClears) {
  CProbeTree tree(nullptr, false, false);
  Place(tree, 200, 200);
  BuildNested(tree);
  a2->selectable = true;
  b->selectable = false;
  // A2 is collapsed: its expander zone (depth 1: x 20 ... 39) expands it unselected.
  ReleaseAt(tree, 25, 45);
  EXPECT_TRUE(a2->IsExpanded());
  EXPECT_EQ(tree.GetSelectedItem(), nullptr);
  EXPECT_EQ(tree.TakeLog(), (std::vector<std::string>{"Expand", "AfterExpand"}));
  ReleaseAt(tree, 19, 45);  // left of the zone: a selection
  EXPECT_EQ(tree.GetSelectedItem(), a2);
  ReleaseAt(tree, 40, 45);
  EXPECT_EQ(tree.GetSelectedItem(), a2);
  EXPECT_EQ(tree.TakeLog(), (std::vector<std::string>{"Selection(user)", "Selection(user)"}));
  // A childless item has no expander.
  ReleaseAt(tree, 25, 25);
  EXPECT_EQ(tree.GetSelectedItem(), a1);
  // Ctrl+click on the selected item clears it and reports a user change.
  Keys({kKeyControl});
  ReleaseAt(tree, 60, 25);
  EXPECT_EQ(tree.GetSelectedItem(), nullptr);
  ReleaseAt(tree, 60, 25);  // Ctrl+click on another item selects it
  EXPECT_EQ(tree.GetSelectedItem(), a1);
  Keys({});
  tree.TakeLog();
  // A non-selectable item ignores the click; empty space clears the selection.
  ReleaseAt(tree, 60, 85);
  EXPECT_EQ(tree.GetSelectedItem(), a1);
  EXPECT_TRUE(tree.TakeLog().empty());
  ReleaseAt(tree, 60, 150);
  EXPECT_EQ(tree.GetSelectedItem(), nullptr);
  EXPECT_EQ(tree.TakeLog(), (std::vector<std::string>{"Selection"}));
  // A double click flips an item with children; the after-hook runs in every case.
  tree.OnDoubleClick(CPoint{60, 5});
  EXPECT_FALSE(a->IsExpanded());
  tree.OnDoubleClick(CPoint{60, 25});
  EXPECT_EQ(tree.TakeLog(), (std::vector<std::string>{"Expand", "AfterExpand", "AfterExpand"}));
}

TEST_F(TreeControl, MovesAndKeysSkipRowsThatCannotBeSelected) {
  CProbeTree tree(nullptr, false, false);
  Place(tree, 200, 60);  // three rows visible
  const char* names[] = {"H1", "a", "b", "H2", "c", "H3"};
  std::vector<CTreeItem*> items;
  for (const char* name : names) items.push_back(tree.AddItem(name, 0));
  for (int32_t i : {0, 3, 5}) items[i]->selectable = false;
  struct Step {
    int32_t key;
    const char* selected;  // null for none
    bool reported;
  };
  const Step steps[] = {
      {kKeyDown, "a", true},   {kKeyDown, "b", true},   {kKeyDown, "c", true},
      {kKeyDown, "c", false},  // the last selectable row stays selected
      {kKeyUp, "b", true},     {kKeyHome, "a", true},   {kKeyUp, "a", false},
      {kKeyEnd, "c", true},    {kKeyEnd, "c", false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.key) + " to " + s.selected);
    EXPECT_TRUE(tree.OnKeyDown(s.key));
    ASSERT_NE(tree.GetSelectedItem(), nullptr);
    EXPECT_EQ(tree.GetSelectedItem()->text, s.selected);
    const std::vector<std::string> log = tree.TakeLog();
    EXPECT_EQ(log.size(), s.reported ? 1u : 0u);
    if (s.reported && !log.empty()) {
      EXPECT_EQ(log[0], "Selection");
    }
  }
  // Down at the last selectable row still scrolls it into view.
  tree.SetScrollPosition(0, 0);
  EXPECT_TRUE(tree.OnKeyDown(kKeyDown));
  EXPECT_EQ(tree.GetScrollPosition().y, 100 - 60);
  EXPECT_FALSE(tree.OnKeyDown(0x41));  // only 35 to 40

  // A tree whose rows are all non-selectable ignores Home, End and the arrows.
  CProbeTree headers(nullptr, false, false);
  Place(headers, 200, 60);
  for (int32_t i = 0; i < 3; ++i) headers.AddItem("header", i)->selectable = false;
  for (int32_t key : {kKeyHome, kKeyEnd, kKeyUp, kKeyDown, kKeyLeft, kKeyRight}) {
    EXPECT_TRUE(headers.OnKeyDown(key));
    EXPECT_EQ(headers.GetSelectedItem(), nullptr);
  }
  EXPECT_TRUE(headers.TakeLog().empty());
  // With no rows a move clears the selection.
  CProbeTree empty(nullptr, false, false);
  empty.MoveSelection(CTreeControl::kMoveNext, true, false);
  EXPECT_EQ(empty.TakeLog(), (std::vector<std::string>{"Selection"}));
}

TEST_F(TreeControl, LeftAndRightFoldTheSelectedItem) {
  CProbeTree tree(nullptr, false, false);
  Place(tree, 200, 200);
  BuildNested(tree);
  // Without a selection nothing happens.
  EXPECT_TRUE(tree.OnKeyDown(kKeyLeft));
  EXPECT_TRUE(tree.OnKeyDown(kKeyRight));
  EXPECT_TRUE(tree.TakeLog().empty());
  tree.SelectItem(a, false, false);
  EXPECT_TRUE(tree.OnKeyDown(kKeyLeft));
  EXPECT_FALSE(a->IsExpanded());
  EXPECT_EQ(RowsText(tree), "A/0 B/0");
  tree.SelectItem(b, false, false);
  EXPECT_TRUE(tree.OnKeyDown(kKeyRight));  // also a childless item
  EXPECT_TRUE(b->IsExpanded());
  EXPECT_EQ(tree.TakeLog(), (std::vector<std::string>{"Expand", "Expand"}));
}

TEST_F(TreeControl, WheelScrollsOrMovesTheSelection) {
  CProbeTree tree(nullptr, false, false);
  Place(tree, 200, 100);
  for (int32_t i = 0; i < 20; ++i) tree.AddItem("row", i);
  tree.RebuildRows();
  tree.OnMouseWheel(CPoint{}, -240);  // two notches down
  EXPECT_EQ(tree.GetScrollPosition().y, 32);
  tree.OnMouseWheel(CPoint{}, 120);
  EXPECT_EQ(tree.GetScrollPosition().y, 16);
  tree.OnMouseWheel(CPoint{}, 480);
  EXPECT_EQ(tree.GetScrollPosition().y, 0);
  // Fractions of a notch scroll their share, at least a pixel.
  tree.OnMouseWheel(CPoint{}, -30);
  EXPECT_EQ(tree.GetScrollPosition().y, 4);
  tree.OnMouseWheel(CPoint{}, -5);
  EXPECT_EQ(tree.GetScrollPosition().y, 5);
  tree.OnMouseWheel(CPoint{}, 120);
  EXPECT_EQ(tree.GetScrollPosition().y, 0);
  EXPECT_EQ(tree.GetSelectedItem(), nullptr);
  // With Shift the wheel moves the selection (up is previous); the scroll wheel always does.
  Keys({kKeyShift});
  tree.OnMouseWheel(CPoint{}, -120);
  tree.OnMouseWheel(CPoint{}, -120);
  EXPECT_EQ(tree.IndexOfRow(tree.GetSelectedItem()), 1);
  tree.OnMouseWheel(CPoint{}, 120);
  EXPECT_EQ(tree.IndexOfRow(tree.GetSelectedItem()), 0);
  Keys({});
  tree.OnMouseWheelScroll(CPoint{}, -120);
  EXPECT_EQ(tree.IndexOfRow(tree.GetSelectedItem()), 1);
  EXPECT_EQ(tree.TakeLog().size(), 4u);
}

TEST_F(TreeControl, ScrollIntoView) {
  CProbeTree tree(nullptr, false, false);
  Place(tree, 200, 100);
  std::vector<CTreeItem*> items;
  for (int32_t i = 0; i < 20; ++i) items.push_back(tree.AddItem("row", i));
  CFixedDrawer tall(50, 200);
  items[15]->drawer = &tall;  // 200 high, taller than the view
  tree.ScrollIntoView(items[10]);  // ends below: its bottom at the bottom
  EXPECT_EQ(tree.GetScrollPosition().y, 220 - 100);
  tree.ScrollIntoView(items[8]);  // already visible
  EXPECT_EQ(tree.GetScrollPosition().y, 120);
  tree.ScrollIntoView(items[2]);  // starts above: its top at the top
  EXPECT_EQ(tree.GetScrollPosition().y, 40);
  tree.ScrollIntoView(items[15]);  // never past its top
  EXPECT_EQ(tree.GetScrollPosition().y, 300);
  tree.SelectItem(items[0], false, false);
  tree.ScrollIntoView(nullptr);
  EXPECT_EQ(tree.GetScrollPosition().y, 0);
}

TEST_F(TreeControl, HotItemAndToolTipFollowThePointer) {
  CProbeTree tree(nullptr, false, false);
  Place(tree, 200, 200);
  BuildNested(tree);
  tree.OnMouseMove(CPoint{50, 25});
  EXPECT_EQ(tree.GetHotItem(), a1);
  EXPECT_STREQ(tree.GetToolTip(), "A1");
  EXPECT_STREQ(tree.GetToolTipAt(CPoint{50, 65}), "B");
  CRect rect;
  tree.GetToolTipRectAt(CPoint{50, 65}, rect);
  EXPECT_EQ(rect, (CRect{0, 60, tree.GetContentWidth(), 80}));
  tree.OnMouseMove(CPoint{50, 150});
  EXPECT_EQ(tree.GetHotItem(), nullptr);
  EXPECT_STREQ(tree.GetToolTip(), "");
  tree.OnMouseMove(CPoint{50, 25});
  tree.OnMouseEnter();
  EXPECT_EQ(tree.GetHotItem(), nullptr);
}

TEST_F(TreeControl, DrawsRowsWithFillsSeparatorsArrowsAndDrawers) {
  CProbeTree tree(nullptr, false, false);
  Place(tree, 200, 200);
  BuildNested(tree);
  b->header = true;
  a->header = true;  // the first row gets no separator
  CFixedDrawer drawer(40, 20);
  a1->drawer = &drawer;
  a2->drawer = &drawer;
  tree.SelectItem(a2, false, false);
  tree.OnMouseMove(CPoint{50, 65});  // B is hot
  CRecordingPainter painter;
  painter.SetTheme(kThemeSilver);  // background 240
  tree.Draw(painter);
  const std::vector<std::string>& calls = painter.calls;
  auto has = [&](const std::string& entry) { return std::find(calls.begin(), calls.end(), entry) != calls.end(); };
  const ColorRef b4 = painter.RoleColor4();
  const ColorRef selected = DarkenColor(DarkenColor(DarkenColor(DarkenColor(b4))));
  const ColorRef hot = BlendColors(DarkenColor(b4), b4, 0.3);
  EXPECT_TRUE(has("fill 0,0,200,200 " + Hex(b4)));
  EXPECT_TRUE(has("fill 0,40,200,60 " + Hex(selected)));
  EXPECT_TRUE(has("fill 0,60,200,80 " + Hex(hot)));
  // The separator lines above B only.
  EXPECT_TRUE(has("line 0,60-199,60 " + Hex(DarkenColor(b4))));
  EXPECT_TRUE(has("line 0,61-199,61 " + Hex(LightenColor(b4))));
  EXPECT_FALSE(has("line 0,0-199,0 " + Hex(DarkenColor(b4))));
  // The header's text with a shadow; A's expand arrow (down) in its square 0 ... 20.
  EXPECT_TRUE(has("text 'A' font3 align0 24,0," + std::to_string(tree.GetContentWidth() - 4) + ",20 000000 shadow"));
  EXPECT_TRUE(has("polygon 6,8 14,8 10,12 6,8 000000"));
  // A2 (selected, collapsed) draws its arrow at depth 1 in the bright text colour.
  EXPECT_TRUE(has("polygon 28,46 28,54 32,50 28,46 " + Hex(painter.BrightTextColor())));
  EXPECT_EQ(drawer.drawn, (std::vector<std::string>{"A1@0,20", "A2@0,40"}));
  EXPECT_EQ(drawer.begins, 1);
  EXPECT_EQ(drawer.ends, 1);
}

// ---- Sectioned layout

TEST_F(TreeControl, SectionsLayOutCellsUnderTheirHeaders) {
  CProbeTree tree(nullptr, false, true);
  Place(tree, 200, 200);
  CFixedDrawer drawer(50, 30);
  CTreeItem* first = tree.AddItem("first", 1);
  CTreeItem* second = tree.AddItem("second", 2);
  for (int32_t i = 0; i < 3; ++i) first->AddItem("cell", 10 + i)->drawer = &drawer;
  second->AddItem("other", 20)->drawer = &drawer;
  first->SetExpanded(true);
  tree.RebuildRows();
  EXPECT_EQ(RowsText(tree), "cell/1 cell/1 cell/1 other/1");
  EXPECT_EQ(tree.GetSectionTops(), (std::vector<int32_t>{0, 50}));
  EXPECT_EQ(tree.GetCellWidths(), (std::vector<int32_t>{50, 0}));
  EXPECT_EQ(tree.GetSectionHeights(), (std::vector<int32_t>{30, 0}));
  EXPECT_EQ(tree.GetContentWidth(), 150);
  EXPECT_EQ(tree.GetContentHeight(), 70);
  struct Hit {
    CPoint at;
    CTreeItem* item;
    int32_t cell, section;
  };
  const Hit hits[] = {
      {{60, 25}, first->GetChild(1), 1, 0}, {{10, 5}, first, -1, 0},     {{10, 55}, second, -1, 1},
      {{160, 25}, nullptr, -1, 0},          {{10, 75}, nullptr, -1, -1}, {{-1, 25}, nullptr, -1, 0},
  };
  for (const Hit& h : hits) {
    int32_t cell = 7;
    int32_t section = 7;
    EXPECT_EQ(tree.HitTest(h.at, &cell, &section), h.item) << h.at.x << "," << h.at.y;
    EXPECT_EQ(cell, h.cell);
    EXPECT_EQ(section, h.section);
  }
  // A release in the header's arrow square toggles the section.
  tree.OnLeftButtonUp(CPoint{10, 55});
  EXPECT_TRUE(second->IsExpanded());
  EXPECT_EQ(tree.GetSelectedItem(), nullptr);
  tree.OnLeftButtonUp(CPoint{60, 25});
  EXPECT_EQ(tree.GetSelectedItem(), first->GetChild(1));
  tree.TakeLog();
  // Left and Right move through the cells.
  EXPECT_TRUE(tree.OnKeyDown(kKeyRight));
  EXPECT_EQ(tree.GetSelectedItem(), first->GetChild(2));
  EXPECT_TRUE(tree.OnKeyDown(kKeyLeft));
  EXPECT_TRUE(tree.OnKeyDown(kKeyLeft));
  EXPECT_EQ(tree.GetSelectedItem(), first->GetChild(0));
  // Drawing: the drawer paints the visible cells between one BeginPaint and EndPaint.
  CRecordingPainter painter;
  tree.Draw(painter);
  EXPECT_EQ(drawer.begins, 1);
  EXPECT_EQ(drawer.ends, 1);
  EXPECT_EQ(drawer.drawn, (std::vector<std::string>{"cell@0,20", "cell@50,20", "cell@100,20", "other@0,70"}));
}

TEST_F(TreeControl, SectionedHitTestsNeverDivideByZero) {
  // An empty sectioned tree, and one whose drawers measure nothing.
  CProbeTree empty(nullptr, false, true);
  Place(empty, 100, 100);
  EXPECT_EQ(empty.HitTest(CPoint{0, 0}), nullptr);
  empty.OnLeftButtonUp(CPoint{0, 0});
  empty.OnMouseMove(CPoint{0, 0});
  CProbeTree flat(nullptr, false, true);
  Place(flat, 100, 100);
  CFixedDrawer nothing(0, 0);
  for (int32_t i = 0; i < 3; ++i) flat.AddItem("cell", i)->drawer = &nothing;
  EXPECT_EQ(flat.HitTest(CPoint{0, 0}), nullptr);
  CTreeItem* section = flat.AddItem("section", 9);
  section->AddItem("x", 1)->drawer = &nothing;
  CProbeTree sections(nullptr, false, true);
  Place(sections, 100, 100);
  CTreeItem* s = sections.AddItem("s", 1);
  s->AddItem("zero", 1)->drawer = &nothing;
  s->SetExpanded(true);
  EXPECT_EQ(sections.HitTest(CPoint{5, 20}), nullptr);
  EXPECT_EQ(sections.HitTest(CPoint{5, 5}), s);
  // Without sections: one strip of the root's children.
  CProbeTree strip(nullptr, false, true);
  Place(strip, 100, 100);
  CFixedDrawer cell(40, 30);
  for (int32_t i = 0; i < 5; ++i) strip.AddItem("cell", i)->drawer = &cell;
  EXPECT_EQ(strip.HitTest(CPoint{85, 10}), strip.GetRootItem().GetChild(2));
  EXPECT_EQ(strip.HitTest(CPoint{85, 30}), nullptr);
  EXPECT_EQ(strip.GetContentWidth(), 200);
  // The wheel scrolls a wide strip sideways, and a selection comes into view.
  strip.OnMouseWheel(CPoint{}, -120);
  EXPECT_EQ(strip.GetScrollPosition().x, 16);
  strip.SelectItem(strip.GetRootItem().GetChild(4), false, false);
  strip.ScrollIntoView(nullptr);
  EXPECT_EQ(strip.GetScrollPosition().x, 200 - 100);
}

}  // namespace
