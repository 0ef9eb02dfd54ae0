// The child chain: limits, insertion, detaching, ownership; flags that ancestors pass
// down; commands travelling up.
#include <gtest/gtest.h>

#include <memory>

#include "toolkit/GenericContainer.h"
#include "toolkit/ToolkitProbes.h"

namespace {

// Makes a control that knows its parent but is not yet in the parent's chain; AddChild or
// AddChildBefore links it. The bool behind destroyed turns true when the control dies, so it must
// outlive the control.
std::unique_ptr<CProbeControl> Probe(CGenericControl* parent, const char* name,
                                     bool* destroyed = nullptr) {
  auto p = std::make_unique<CProbeControl>(parent, name, nullptr);
  p->destroyed = destroyed;
  return p;
}

// Follows the sibling links from the first child and joins the texts, so one string checks both
// the order and the links.
std::string Names(const CGenericControl& parent) {
  std::string names;
  for (CGenericControl* c = parent.GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
    names += c->GetText();
  }
  return names;
}

// Ends a command's way up by returning true, and keeps what arrived so that a test can see whether
// it was changed on the way.
class CCommandSink : public CGenericContainer {
 public:
  using CGenericContainer::CGenericContainer;
  bool OnCommand(CGenericControl* source, CPoint argument, int32_t id) override {
    lastSource = source;
    lastArgument = argument;
    lastId = id;
    return true;
  }
  CGenericControl* lastSource = nullptr;
  CPoint lastArgument;
  int32_t lastId = 0;
};

}  // namespace

// The limit is 40 children. Both ways of adding have to check it, and they differ in who owns the
// refused child.
TEST(ControlTree, AFullChainRefusesTheNextChildByAppendAndInsert) {
  CGenericContainer box(nullptr, nullptr);
  for (int i = 0; i < 40; ++i) ASSERT_NE(box.AddChild(Probe(&box, "c")), nullptr) << i;
  EXPECT_EQ(box.GetChildCount(), 40);

  bool appendedDied = false;
  // The unique_ptr was moved into the call, so a refused child is destroyed there and the caller
  // gets null.
  EXPECT_EQ(box.AddChild(Probe(&box, "x", &appendedDied)), nullptr);
  EXPECT_TRUE(appendedDied);
  bool insertedDied = false;
  EXPECT_EQ(box.AddChildBefore(box.GetFirstChild(), Probe(&box, "x", &insertedDied)), nullptr);
  EXPECT_TRUE(insertedDied);

  // AppendChild and InsertChildBefore take a plain pointer. On refusal they return false and the
  // child stays with its unique_ptr here.
  auto kept = Probe(&box, "y");
  EXPECT_FALSE(box.AppendChild(kept.get()));
  EXPECT_FALSE(box.InsertChildBefore(nullptr, kept.get()));
  EXPECT_EQ(box.GetChildCount(), 40);
}

TEST(ControlTree, InsertionPlaces) {
  CGenericContainer box(nullptr, nullptr);
  CGenericControl* b = box.AddChild(Probe(&box, "b"));
  box.AddChild(Probe(&box, "d"));
  box.AddChildBefore(b, Probe(&box, "a"));  // in front of the first child
  EXPECT_EQ(Names(box), "abd");
  // In "abd" index 2 is "d", so "c" lands between "b" and "d".
  box.AddChildBefore(box.GetChild(2), Probe(&box, "c"));
  EXPECT_EQ(Names(box), "abcd");
  CProbeControl stranger(nullptr, "s", nullptr);
  box.AddChildBefore(&stranger, Probe(&box, "e"));  // not a child: appended
  EXPECT_EQ(Names(box), "abcde");
  box.AddChildBefore(nullptr, Probe(&box, "0"));    // null sibling: the front
  EXPECT_EQ(Names(box), "0abcde");

  CGenericContainer empty(nullptr, nullptr);
  // With no children at all, the unknown sibling still leads to an append, and the new control
  // becomes the first child.
  empty.AddChildBefore(&stranger, Probe(&empty, "only"));
  EXPECT_EQ(Names(empty), "only");
}

TEST(ControlTree, DetachDeleteAndIndexBounds) {
  CGenericContainer box(nullptr, nullptr);
  bool bDied = false;
  box.AddChild(Probe(&box, "a"));
  box.AddChild(Probe(&box, "b", &bDied));
  box.AddChild(Probe(&box, "c"));

  // Three children have the indexes 0 to 2. Both -1 and the count itself are refused with null or
  // false, and the chain stays as it was.
  EXPECT_EQ(box.GetChild(-1), nullptr);
  EXPECT_EQ(box.GetChild(3), nullptr);
  EXPECT_EQ(box.DetachChild(3), nullptr);
  EXPECT_FALSE(box.DeleteChild(-1));

  // Ownership passes to the caller. The sibling link is cleared, so the detached control no longer
  // leads to "b" and "c".
  std::unique_ptr<CGenericControl> a = box.DetachChild(0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetNextSibling(), nullptr);
  EXPECT_EQ(Names(box), "bc");
  // The indexes have moved up after the detaching: 0 is now "b".
  EXPECT_TRUE(box.DeleteChild(0));
  EXPECT_TRUE(bDied);
  EXPECT_EQ(Names(box), "c");
}

TEST(ControlTree, DestroyingAControlDestroysItsSubtreeAndLaterSiblings) {
  // Declared before the root, so the flags are still there when the controls report their end.
  bool child = false, grandchild = false, sibling = false;
  auto root = std::make_unique<CGenericContainer>(nullptr, nullptr);
  // AddChild returns the base type; the cast is valid because the object made in the same
  // statement is a CGenericContainer.
  auto* group = static_cast<CGenericContainer*>(
      root->AddChild(std::make_unique<CGenericContainer>(root.get(), "g")));
  group->AddChild(Probe(group, "gc", &grandchild));
  root->AddChild(Probe(root.get(), "c", &child));
  root->AddChild(Probe(root.get(), "s", &sibling));
  // Only the root is released by hand; "g" with its child, and then "c" and "s", go with it.
  root.reset();
  EXPECT_TRUE(child);
  EXPECT_TRUE(grandchild);
  EXPECT_TRUE(sibling);
}

TEST(ControlTree, FlagsOfAncestorsCount) {
  CGenericContainer root(nullptr, nullptr);
  auto* group = static_cast<CGenericContainer*>(
      root.AddChild(std::make_unique<CGenericContainer>(&root, "g")));
  CGenericControl* leaf = group->AddChild(Probe(group, "leaf"));
  EXPECT_FALSE(leaf->IsExcluded());
  // Only the group's own flag is set; the leaf answers true because the question looks at its
  // ancestors too.
  group->SetExcluded(true);
  EXPECT_TRUE(leaf->IsExcluded());
  // Sets the leaf's own flag as well. Clearing just the root's direct children would leave the
  // leaf excluded.
  leaf->SetExcluded(true);
  root.ClearExcluded();  // clears every descendant
  EXPECT_FALSE(leaf->IsExcluded());
  EXPECT_FALSE(group->IsExcluded());

  EXPECT_TRUE(leaf->IsEffectivelyDrawn());
  root.SetDrawn(false);
  EXPECT_FALSE(leaf->IsEffectivelyDrawn());
}

TEST(ControlTree, PointsOnTheEdgesAreInside) {
  CGenericControl c(nullptr, "hello");
  // The right and bottom edges count as inside, so x runs from 10 to 30, which is 21 positions for
  // a width of 20.
  c.SetRect(CRect{10, 20, 30, 40});
  EXPECT_TRUE(c.ContainsPoint({10, 20}));
  EXPECT_TRUE(c.ContainsPoint({30, 40}));
  EXPECT_FALSE(c.ContainsPoint({31, 40}));
  EXPECT_FALSE(c.ContainsPoint({10, 19}));
  // The estimate comes from the five characters of "hello", not from the rectangle, which is only
  // 20 wide.
  EXPECT_EQ(c.EstimateTextWidth(), 30);
  // The left top corner stays: 10 + 5 = 15 and 20 + 6 = 26. MoveTo then keeps the size, and Offset
  // shifts all four sides.
  c.SetSize(5, 6);
  EXPECT_EQ(*c.GetRect(), (CRect{10, 20, 15, 26}));
  c.MoveTo(0, 0);
  EXPECT_EQ(*c.GetRect(), (CRect{0, 0, 5, 6}));
  c.Offset(2, 3);
  EXPECT_EQ(*c.GetRect(), (CRect{2, 3, 7, 9}));
  CRect windowRect;
  c.GetWindowRect(windowRect);  // no window: the stored rectangle
  EXPECT_EQ(windowRect, (CRect{2, 3, 7, 9}));
  // The same size moved to the origin: 7 - 2 = 5 wide and 9 - 3 = 6 high.
  c.GetClientRectAtOrigin(windowRect);
  EXPECT_EQ(windowRect, (CRect{0, 0, 5, 6}));
}

TEST(ControlTree, ShowingAContainerShowsEveryChildAndReapplyKeepsHiddenOnes) {
  CGenericContainer root(nullptr, nullptr);
  CGenericControl* a = root.AddChild(Probe(&root, "a"));
  CGenericControl* b = root.AddChild(Probe(&root, "b"));
  b->Show(false);
  // Applies each child's own flag again, so "b" stays hidden. Show(true) below overwrites those
  // flags instead, and a caller who wants to keep hidden children must not use it.
  root.ReapplyShown();
  EXPECT_TRUE(a->IsShown());
  EXPECT_FALSE(b->IsShown());
  root.Show(true);
  EXPECT_TRUE(b->IsShown());
}

TEST(ControlTree, CommandsTravelUpToTheFirstHandler) {
  CCommandSink sink(nullptr, nullptr);
  auto* group = static_cast<CGenericContainer*>(
      sink.AddChild(std::make_unique<CGenericContainer>(&sink, "g")));
  CGenericControl* leaf = group->AddChild(Probe(group, "leaf"));
  // Neither the leaf nor the group handles the command, so it climbs two levels. The source stays
  // the leaf where it began, not the group that passed it on.
  EXPECT_TRUE(leaf->OnCommand(leaf, CPoint{3, 4}, 77));
  EXPECT_EQ(sink.lastSource, leaf);
  EXPECT_EQ(sink.lastArgument, (CPoint{3, 4}));
  EXPECT_EQ(sink.lastId, 77);
  CGenericControl orphan(nullptr, nullptr);
  // With no parent to pass it to, an unhandled command ends with false.
  EXPECT_FALSE(orphan.OnCommand(&orphan, CPoint{}, 1));
}
