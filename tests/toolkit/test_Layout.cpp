// The stacking layout: every mode and alignment, offsets and margins, the walking order,
// alignment 99, exclusion, subsets and measuring passes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "toolkit/GenericContainer.h"

namespace {

// Lays out small sets of children in a container and compares the resulting rectangles with worked
// numbers. Build turns specs into children that all start at kUnplaced, Layout runs on the
// container, and the rectangles are then read back. A child still at kUnplaced was passed over, so
// that value has to be set before the pass. The table covers placement itself, and the separate
// tests cover the default area, subsets, measuring and an excluded container.
struct CChildSpec {
  // Alignment codes as the cases use them: 0 fills the area less the margin, 1 is the near edge, 2
  // the far edge, 3 centred, 4 fills less margin and offsets, and 99 skips the child. A stack
  // ignores the code for the axis it runs along.
  int32_t horz = 0;
  int32_t vert = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t margin = 0;
  // The cases use designated initializers, which must follow declaration order, so moving a field
  // here stops the table compiling.
  int32_t left = 0, top = 0, right = 0, bottom = 0;  // offsets
  bool excluded = false;
};

struct CLayoutCase {
  const char* name;
  int32_t mode;
  int32_t spacing;
  bool reverse;
  std::vector<CChildSpec> children;
  std::vector<CRect> expected;  // per child, in chain order
};

const CRect kArea{0, 0, 100, 200};
// No case expects this as a placed rectangle, so finding it after a pass means the child was not
// touched.
const CRect kUnplaced{-1, -1, -1, -1};

// The container takes ownership of the children; the returned pointers, in chain order, are good
// only while the box lives.
std::vector<CGenericControl*> Build(CGenericContainer& box, const std::vector<CChildSpec>& specs) {
  std::vector<CGenericControl*> children;
  for (const CChildSpec& s : specs) {
    CGenericControl* c = box.AddChild(std::make_unique<CGenericControl>(&box, nullptr));
    c->SetHorzAlign(s.horz);
    c->SetVertAlign(s.vert);
    c->SetWidth(s.width);
    c->SetHeight(s.height);
    c->SetMargin(s.margin);
    c->SetLeftOffset(s.left);
    c->SetTopOffset(s.top);
    c->SetRightOffset(s.right);
    c->SetBottomOffset(s.bottom);
    c->SetExcluded(s.excluded);
    c->SetRect(kUnplaced);
    children.push_back(c);
  }
  return children;
}

// Worked numbers: bottom-up starts at 200, so the last child spans 170-200, and a gap of 5 puts
// the other at 145-165. Right-to-left does not clip: after 10-100 and the gap, a width of 90 runs
// from -85 to 5. Centring gives (100 - 31) / 2 = 34. The far edge is 100 - 2 - 3 = 95 and ignores
// the left offset. A skipped or excluded child uses up no length or spacing.
const CLayoutCase kCases[] = {
    {"top-down stacks with spacing", kLayoutTopDown, 5, false,
     {{.horz = 1, .width = 10, .height = 20}, {.horz = 1, .width = 10, .height = 30}},
     {{0, 0, 10, 20}, {0, 25, 10, 55}}},
    {"bottom-up puts the last child at the bottom", kLayoutBottomUp, 5, false,
     {{.height = 20}, {.height = 30}},
     {{0, 145, 100, 165}, {0, 170, 100, 200}}},
    {"left-to-right", kLayoutLeftToRight, 2, false,
     {{.vert = 1, .width = 10, .height = 8}, {.vert = 2, .width = 20, .height = 8}},
     {{0, 0, 10, 8}, {12, 192, 32, 200}}},
    {"right-to-left walks from the last child", kLayoutRightToLeft, 5, false,
     {{.vert = 3, .width = 90, .height = 22}, {.vert = 3, .width = 90, .height = 22}},
     {{-85, 89, 5, 111}, {10, 89, 100, 111}}},
    {"reverse turns the walk round", kLayoutTopDown, 0, true,
     {{.height = 10}, {.height = 20}},
     {{0, 20, 100, 30}, {0, 0, 100, 20}}},
    {"fill less the margin whatever the width", kLayoutTopDown, 0, false,
     {{.horz = 0, .width = 500, .height = 10, .margin = 5}},
     {{5, 0, 95, 10}}},
    {"near edge adds margin and offset", kLayoutTopDown, 0, false,
     {{.horz = 1, .width = 30, .height = 10, .margin = 2, .left = 3, .right = 50}},
     {{5, 0, 35, 10}}},
    {"far edge subtracts margin and offset", kLayoutTopDown, 0, false,
     {{.horz = 2, .width = 30, .height = 10, .margin = 2, .left = 50, .right = 3}},
     {{65, 0, 95, 10}}},
    {"centred ignores the margin and rounds toward zero", kLayoutTopDown, 0, false,
     {{.horz = 3, .width = 31, .height = 10, .margin = 7}, {.horz = 3, .width = 120, .height = 10}},
     {{34, 0, 65, 10}, {-10, 10, 110, 20}}},
    {"fill with offsets at both ends", kLayoutTopDown, 0, false,
     {{.horz = 4, .height = 10, .margin = 1, .left = 4, .right = 9}},
     {{5, 0, 90, 10}}},
    {"an unknown code leaves the axis as the area has it", kLayoutTopDown, 0, false,
     {{.horz = 7, .width = 5, .height = 10, .margin = 3}},
     {{0, 0, 100, 10}}},
    {"independent placement on both axes", kLayoutIndependent, 9, false,
     {{.horz = 2, .vert = 2, .width = 20, .height = 10, .margin = 1},
      {.horz = 4, .vert = 4, .margin = 0, .left = 10, .top = 20, .right = 30, .bottom = 40}},
     {{79, 189, 99, 199}, {10, 20, 70, 160}}},
    {"alignment 99 skips the axis the mode places", kLayoutTopDown, 0, false,
     {{.horz = 99, .height = 10}, {.vert = 99, .height = 10}},
     {kUnplaced, {0, 0, 100, 10}}},
    {"alignment 99 on the vertical axis in a horizontal stack", kLayoutLeftToRight, 0, false,
     {{.vert = 99, .width = 10}, {.horz = 99, .width = 10}},
     {kUnplaced, {0, 0, 10, 200}}},
    {"independent placement skips 99 on either axis", kLayoutIndependent, 0, false,
     {{.horz = 99}, {.vert = 99}, {}},
     {kUnplaced, kUnplaced, {0, 0, 100, 200}}},
    {"an excluded child takes no place", kLayoutTopDown, 0, false,
     {{.height = 10, .excluded = true}, {.height = 20}},
     {kUnplaced, {0, 0, 100, 20}}},
};

}  // namespace

TEST(Layout, PlacesChildrenByModeAndAlignment) {
  for (const CLayoutCase& c : kCases) {
    SCOPED_TRACE(c.name);
    CGenericContainer box(nullptr, nullptr);
    std::vector<CGenericControl*> children = Build(box, c.children);
    // The first null asks for placing rather than measuring, the second for all children rather
    // than a subset.
    box.Layout(&kArea, c.mode, c.spacing, nullptr, nullptr, c.reverse);
    for (size_t i = 0; i < children.size(); ++i) {
      EXPECT_EQ(*children[i]->GetRect(), c.expected[i]) << "child " << i;
    }
  }
}

// Only the size of the container's rectangle counts: 90 - 40 gives a width of 50, and the position
// (40, 50) is dropped.
TEST(Layout, TheAreaDefaultsToTheClientRectangleAtTheOrigin) {
  CGenericContainer box(nullptr, nullptr);
  box.SetRect(CRect{40, 50, 90, 80});
  std::vector<CGenericControl*> children = Build(box, {{.height = 7}});
  box.Layout(nullptr, kLayoutTopDown, 0, nullptr, nullptr, false);
  EXPECT_EQ(*children[0]->GetRect(), (CRect{0, 0, 50, 7}));
}

// An empty subset differs from a null one: it selects nobody. The subset is a filter and not an
// order, so although c[2] is listed first, c[0] takes 0-10 and c[2] follows the gap of 1 at 11-41.
TEST(Layout, ASubsetLimitsThePassAndAnEmptyOneMovesNothing) {
  CGenericContainer box(nullptr, nullptr);
  std::vector<CGenericControl*> c = Build(box, {{.height = 10}, {.height = 20}, {.height = 30}});
  const std::vector<CGenericControl*> none;
  box.Layout(&kArea, kLayoutTopDown, 0, nullptr, &none, false);
  for (CGenericControl* child : c) EXPECT_EQ(*child->GetRect(), kUnplaced);
  const std::vector<CGenericControl*> some{c[2], c[0]};
  box.Layout(&kArea, kLayoutTopDown, 1, nullptr, &some, false);
  EXPECT_EQ(*c[0]->GetRect(), (CRect{0, 0, 100, 10}));
  EXPECT_EQ(*c[1]->GetRect(), kUnplaced);
  EXPECT_EQ(*c[2]->GetRect(), (CRect{0, 11, 100, 41}));
}

// The cells would be (0, 0, 30, 10) and (80, 15, 100, 30). Their union spans the full width
// although neither child does, and the height 30 is 10 + 5 + 15.
TEST(Layout, MeasuringMovesNothingAndAnswersTheUnionOfTheCells) {
  CGenericContainer box(nullptr, nullptr);
  std::vector<CGenericControl*> c =
      Build(box, {{.horz = 1, .width = 30, .height = 10}, {.horz = 2, .width = 20, .height = 15}});
  CRect bounds;
  box.Layout(&kArea, kLayoutTopDown, 5, &bounds, nullptr, false);
  EXPECT_EQ(bounds, (CRect{0, 0, 100, 30}));
  EXPECT_EQ(MeasuredHeight(bounds), 30);
  EXPECT_EQ(MeasuredWidth(bounds), 100);
  for (CGenericControl* child : c) EXPECT_EQ(*child->GetRect(), kUnplaced);
}

// With no cell to widen it, the rectangle keeps its inverted starting value. Plain subtraction
// would give -65534, so sizes have to be read through MeasuredHeight and MeasuredWidth, which
// answer 0.
TEST(Layout, AnEmptyMeasurementCountsZero) {
  CGenericContainer box(nullptr, nullptr);
  CRect bounds;
  box.Layout(&kArea, kLayoutTopDown, 5, &bounds, nullptr, false);
  EXPECT_EQ(bounds, (CRect{32767, 32767, -32767, -32767}));
  EXPECT_EQ(MeasuredHeight(bounds), 0);
  EXPECT_EQ(MeasuredWidth(bounds), 0);
  Build(box, {{.height = 10, .excluded = true}});
  box.Layout(&kArea, kLayoutTopDown, 5, &bounds, nullptr, false);
  EXPECT_EQ(MeasuredHeight(bounds), 0);
}

// The inner child is not excluded itself; the flag on its container is enough to stop the pass,
// even when Layout is called on that container directly.
TEST(Layout, AnExcludedContainerHidesItsDescendants) {
  CGenericContainer root(nullptr, nullptr);
  auto* group = static_cast<CGenericContainer*>(
      root.AddChild(std::make_unique<CGenericContainer>(&root, nullptr)));
  std::vector<CGenericControl*> inner = Build(*group, {{.height = 10}});
  group->SetExcluded(true);
  group->Layout(&kArea, kLayoutTopDown, 0, nullptr, nullptr, false);
  EXPECT_EQ(*inner[0]->GetRect(), kUnplaced);
}
