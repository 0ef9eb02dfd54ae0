// In-place editing in the tree (placement, refusal, the editor's keys and the caption
// byte) and the check-box tree (boxes per row, clicks, propagation through every level,
// a rebuild from inside the check hook).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ComponentFixtures.h"
#include "PainterFixtures.h"
#include "TreeFixtures.h"

namespace {

class TreeEditing : public ::testing::Test, public CComponentTest {
 protected:
  // A tree at (10, 30), 200 × 100, in the opened dialog; A (expanded) with A1 and A2,
  // then B.
  CProbeTree* OpenTree() {
    CProbeTree* tree = dialog.Add<CProbeTree>(&dialog, false, false);
    tree->SetRect(CRect{10, 30, 210, 130});
    a = tree->AddItem("A", 1);
    a1 = a->AddItem("A1", 11);
    a1->description = "old description";
    a2 = a->AddItem("A2", 12);
    b = tree->AddItem("B", 2);
    a->SetExpanded(true);
    EXPECT_TRUE(Open());
    backend.active = dialog.GetWindow();
    return tree;
  }
  // What the user typed into the editor's window.
  void Type(CTreeControl& tree, const char* text) { backend.Find(tree.GetEditBox().GetWindow())->text = text; }
  CTreeItem* a = nullptr;
  CTreeItem* a1 = nullptr;
  CTreeItem* a2 = nullptr;
  CTreeItem* b = nullptr;
};

TEST_F(TreeEditing, EditorPlacement) {
  CProbeTree* tree = OpenTree();
  CTreeControlEditBox& box = tree->GetEditBox();
  ASSERT_NE(box.GetWindow(), nullptr);
  EXPECT_FALSE(box.IsShown());
  struct Case {
    CTreeItem* item;
    int32_t field;
    CPoint scroll;
    CRect expected;
  };
  // Text: x = 10 + depth × 20 + 24, y = 30 + row top; the description 20 lower and 60
  // high; right edge at the visible width; never left of or outside the control.
  const Case cases[] = {
      {a1, 0, {0, 0}, {54, 50, 210, 70}},
      {a1, 1, {0, 0}, {54, 70, 210, 130}},
      {a, 0, {0, 0}, {34, 30, 210, 50}},
      {b, 1, {0, 0}, {34, 70, 210, 130}},  // 30 + 60 + 20 clamped to 130 - 60
  };
  for (const Case& c : cases) {
    CTreeItem* item = c.item;
    tree->SelectItem(item, false, false);
    ASSERT_TRUE(tree->BeginEdit(c.field)) << item->text;
    EXPECT_EQ(*box.GetRect(), c.expected) << item->text << " field " << c.field;
    EXPECT_TRUE(box.IsShown());
    EXPECT_EQ(backend.focus, box.GetWindow());
    EXPECT_EQ(box.ReadWindowText(), c.field == 0 ? item->text : item->description);
    tree->CommitEdit(true);
    EXPECT_FALSE(box.IsShown());
    EXPECT_EQ(backend.focus, tree->GetWindow());
  }
  // Scrolled content: the editor follows the row, never left of the control.
  for (int32_t i = 0; i < 20; ++i) tree->AddItem("more", 100 + i)->description = "";
  tree->RebuildRows();
  tree->SetScrollPosition(0, 40);
  tree->SelectItem(b, false, false);  // row 3, top 78 (A1 has a description)
  ASSERT_TRUE(tree->BeginEdit(0));
  EXPECT_EQ(*box.GetRect(), (CRect{34, 30 + 78 - 40, 193, 30 + 78 - 40 + 20}));
  tree->CommitEdit(true);
  tree->SetScrollPosition(0, 200);  // the row is above the control: clamped to its top
  ASSERT_TRUE(tree->BeginEdit(0));
  EXPECT_EQ(*box.GetRect(), (CRect{34, 30, 193, 50}));
  tree->CommitEdit(true);
}

TEST_F(TreeEditing, BeginAndCommitRules) {
  CProbeTree* tree = OpenTree();
  EXPECT_FALSE(tree->BeginEdit(0));  // no selection
  tree->SelectItem(a1, false, false);
  EXPECT_FALSE(tree->BeginEdit(2));  // only text and description
  EXPECT_FALSE(tree->BeginEdit(-1));
  EXPECT_FALSE(dialog.GetKeepCaptionActive());
  ASSERT_TRUE(tree->BeginEdit(1));
  EXPECT_TRUE(dialog.GetKeepCaptionActive());
  EXPECT_FALSE(tree->BeginEdit(0));  // already editing
  EXPECT_EQ(tree->GetEditField(), 1);
  // A refusal restores the old string and keeps the editor open.
  Type(*tree, "refused");
  tree->acceptEdits = false;
  tree->CommitEdit(false);
  EXPECT_EQ(a1->description, "old description");
  EXPECT_EQ(tree->GetEditField(), 1);
  EXPECT_TRUE(tree->GetEditBox().IsShown());
  EXPECT_EQ(tree->TakeLog(), (std::vector<std::string>{"Edited(1)"}));
  // Accepted: stored, the rows are laid out again, the editor closes.
  Type(*tree, "line one\r\nline two");
  tree->acceptEdits = true;
  tree->OnMouseMove(CPoint{50, 65});
  tree->CommitEdit(false);
  EXPECT_EQ(a1->description, "line one\r\nline two");
  EXPECT_EQ(tree->GetEditField(), -1);
  EXPECT_FALSE(tree->GetEditBox().IsShown());
  EXPECT_EQ(tree->GetHotItem(), nullptr);
  EXPECT_FALSE(tree->AreRowsValid());
  EXPECT_FALSE(dialog.GetKeepCaptionActive());
  EXPECT_EQ(tree->TakeLog(), (std::vector<std::string>{"Edited(1)"}));
  // Committing with nothing open does nothing.
  tree->CommitEdit(false);
  EXPECT_TRUE(tree->TakeLog().empty());
  // A frozen caption is left alone.
  dialog.SetFreezeCaption(true);
  ASSERT_TRUE(tree->BeginEdit(0));
  EXPECT_FALSE(dialog.GetKeepCaptionActive());
  dialog.SetKeepCaptionActive(true);
  tree->CommitEdit(true);
  EXPECT_TRUE(dialog.GetKeepCaptionActive());
  EXPECT_EQ(a1->text, "A1");
}

TEST_F(TreeEditing, EditorKeys) {
  CProbeTree* tree = OpenTree();
  CTreeControlEditBox& box = tree->GetEditBox();
  tree->SelectItem(a2, false, false);
  struct Case {
    int32_t field;
    int32_t key;
    bool ctrl;
    bool taken;       // the editor consumes the key
    const char* text;  // the item's string afterwards
  };
  const Case cases[] = {
      {0, kKeyEscape, false, true, "A2"},         // cancels
      {0, kKeyReturn, true, true, "typed"},       // Ctrl+Enter commits
      {0, kKeyReturn, false, true, "typed"},      // Enter ends a one-line name
      {1, kKeyReturn, false, false, ""},          // a description takes a new line
      {1, kKeyReturn, true, true, "typed"},
      {1, kKeyEscape, false, true, ""},
      {0, 0x41, false, false, "A2"},              // typing goes to the edit box
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.field) + "/" + std::to_string(c.key) + (c.ctrl ? "+ctrl" : ""));
    a2->text = "A2";
    a2->description.clear();
    ASSERT_TRUE(tree->BeginEdit(c.field));
    Type(*tree, "typed");
    Keys(c.ctrl ? std::initializer_list<int32_t>{kKeyControl} : std::initializer_list<int32_t>{});
    EXPECT_EQ(box.OnKeyDown(c.key), c.taken);
    EXPECT_EQ(c.field == 0 ? a2->text : a2->description, c.text);
    EXPECT_EQ(box.IsShown(), !c.taken);
    tree->CommitEdit(true);
  }
  // Losing the focus commits.
  Keys({});
  ASSERT_TRUE(tree->BeginEdit(0));
  Type(*tree, "from focus loss");
  box.OnFocusChanged(true);
  EXPECT_TRUE(box.IsShown());
  box.OnFocusChanged(false);
  EXPECT_EQ(a2->text, "from focus loss");
  EXPECT_FALSE(box.IsShown());
}

TEST_F(TreeEditing, AnEditorOpensOnlyOnAVisibleRow) {
  CProbeTree* tree = OpenTree();
  CTreeItem* hidden = b->AddItem("hidden", 3);  // B is collapsed
  tree->SelectItem(hidden, false, false);
  EXPECT_FALSE(tree->BeginEdit(0));
  EXPECT_EQ(tree->GetEditField(), -1);
}

// ---- The check-box tree

class CRecordingCheckTree : public TProbeTree<CCheckboxTreeControl> {
 public:
  using TProbeTree<CCheckboxTreeControl>::TProbeTree;
  void OnCheckChanged() override {
    ++changes;
    if (onChange) onChange();
  }
  int32_t changes = 0;
  std::function<void()> onChange;
};

class CheckboxTree : public ::testing::Test, public CComponentTest {
 protected:
  // G (p1, p2) and H (S (l1, l2), l3), all expanded; the tree at the dialog's origin.
  void Build(CRecordingCheckTree& tree) {
    tree.SetRect(CRect{0, 0, 300, 300});
    g = tree.AddItem("G", 1);
    p1 = g->AddItem("p1", 11);
    p2 = g->AddItem("p2", 12);
    h = tree.AddItem("H", 2);
    s = h->AddItem("S", 21);
    l1 = s->AddItem("l1", 211);
    l2 = s->AddItem("l2", 212);
    l3 = h->AddItem("l3", 22);
    for (CTreeItem* item : {g, h, s}) item->SetExpanded(true);
  }
  // A click (press and release) on the check box of a row.
  static void Click(CRecordingCheckTree& tree, const CTreeItem* item) {
    const CRect box = tree.CheckboxRect(tree.IndexOfRow(item));
    const CPoint centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    tree.OnLeftButtonDown(centre);
    tree.OnLeftButtonUp(centre);
  }
  std::string States() const {
    std::string text;
    for (const CTreeItem* item : {g, p1, p2, h, s, l1, l2, l3}) text += std::to_string(item->checked) + " ";
    return text;
  }
  CTreeItem *g = nullptr, *p1 = nullptr, *p2 = nullptr, *h = nullptr, *s = nullptr, *l1 = nullptr,
            *l2 = nullptr, *l3 = nullptr;
};

TEST_F(CheckboxTree, BoxesSitBesideTheRows) {
  CRecordingCheckTree tree(nullptr);
  Build(tree);
  EXPECT_TRUE(tree.IsFitToWidth());
  EXPECT_EQ(tree.GetCheckboxCount(), 0);
  tree.RebuildRows();
  ASSERT_EQ(tree.GetCheckboxCount(), 8);
  EXPECT_EQ(tree.GetCheckbox(5)->GetItem(), l1);
  EXPECT_EQ(tree.GetCheckbox(5)->GetWindow(), nullptr);  // windowless
  // x = (depth + 1) × 20, y = row top + 2, a 16-pixel square.
  EXPECT_EQ(tree.CheckboxRect(0), (CRect{20, 2, 36, 18}));
  EXPECT_EQ(tree.CheckboxRect(5), (CRect{60, 102, 76, 118}));
  tree.SetContentSize(300, 1000);
  tree.SetScrollPosition(0, 30);
  EXPECT_EQ(tree.CheckboxRect(5), (CRect{60, 72, 76, 88}));
  // Row text starts after the box: indent 20 + depth × 20 + 24.
  EXPECT_EQ(tree.GetRows()[0].indent, 20);
}

TEST_F(CheckboxTree, ClicksPropagateToEveryLevel) {
  CRecordingCheckTree tree(nullptr);
  Build(tree);
  tree.RebuildRows();
  struct Step {
    CTreeItem* item;
    const char* states;  // G p1 p2 H S l1 l2 l3
  };
  const Step steps[] = {
      {g, "1 1 1 0 0 0 0 0 "},
      {p1, "-1 0 1 0 0 0 0 0 "},   // one preset off: the group is mixed
      {g, "0 0 0 0 0 0 0 0 "},     // mixed goes off
      {h, "0 0 0 1 1 1 1 1 "},     // all descendants, grandchildren too
      {l1, "0 0 0 -1 -1 0 1 1 "},  // every ancestor below the root
      {l1, "0 0 0 1 1 1 1 1 "},
      {s, "0 0 0 -1 0 0 0 1 "},
  };
  int32_t changes = 0;
  for (const Step& step : steps) {
    Click(tree, step.item);
    EXPECT_EQ(States(), step.states) << step.item->text;
    EXPECT_EQ(tree.changes, ++changes);
  }
  // The click went to the box, not to the row under it.
  EXPECT_EQ(tree.GetSelectedItem(), nullptr);
  // Beside the box the row is clicked as usual.
  tree.OnLeftButtonUp(CPoint{150, 10});
  EXPECT_EQ(tree.GetSelectedItem(), g);
  EXPECT_EQ(tree.changes, changes);
}

TEST_F(CheckboxTree, TheHookMayRebuildTheTree) {
  CRecordingCheckTree tree(nullptr);
  Build(tree);
  tree.RebuildRows();
  // The preset manager fills its tree again after a check: the clicked box and its item
  // go away while the click is still being handled.
  tree.onChange = [&] {
    tree.GetRootItem().RemoveAllChildren();
    CTreeItem* fresh = tree.AddItem("fresh", 9);
    fresh->checked = 1;
    tree.RebuildRows();
  };
  Click(tree, l3);
  EXPECT_EQ(tree.changes, 1);
  ASSERT_EQ(tree.GetCheckboxCount(), 1);
  EXPECT_EQ(tree.GetCheckbox(0)->GetItem()->text, "fresh");
  tree.onChange = nullptr;
  Click(tree, tree.GetRootItem().GetChild(0));
  EXPECT_EQ(tree.GetRootItem().GetChild(0)->checked, 0);
}

TEST_F(CheckboxTree, DrawsABoxPerVisibleRow) {
  CRecordingCheckTree tree(nullptr);
  Build(tree);
  tree.SetRect(CRect{0, 0, 300, 70});  // rows 0 ... 3 show
  l1->checked = -1;
  CRecordingPainter painter;
  tree.Draw(painter);
  int32_t frames = 0;
  for (const std::string& call : painter.calls) {
    if (call.rfind("frame ", 0) == 0 && call.find(",16 ") == std::string::npos) ++frames;
  }
  // Each box is framed; rows below the client area are not drawn.
  int32_t boxes = 0;
  for (int32_t i = 0; i < tree.GetCheckboxCount(); ++i) {
    const CRect r = tree.CheckboxRect(i);
    if (r.bottom > 0 && r.top < 70) ++boxes;
  }
  EXPECT_EQ(boxes, 4);
  EXPECT_GE(frames, boxes);
}

}  // namespace
