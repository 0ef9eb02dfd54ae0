// Parameter groups: caption heights, backgrounds, preferred sizes and placement; the
// collapse toggle and its 'prCg' bits; the control factories and the dialog's page.
#include <gtest/gtest.h>

#include <memory>

#include "ComponentFixtures.h"
#include "PainterFixtures.h"
#include "toolkit/DialogButtons.h"
#include "toolkit/FilterDropDown.h"
#include "toolkit/FilterParamGroup.h"
#include "toolkit/FilterSlider.h"
#include "toolkit/SimpleControls.h"

namespace {

// The dialog and the fake timers come from CComponentTest. The preferences in application take
// part only in tests that pass it to SetApplication, so the others run without connecting it.
class ParamGroups : public ::testing::Test, public CComponentTest {
 protected:
  // A spacer of a given height.
  CGenericControl* Spacer(CGenericControl* parent, int32_t height) {
    // The fixed width of 40 feeds the layout widths expected below, such as 40 + 2. Changing it
    // here breaks those sums. The result is used without a null check, so the parent must have
    // room for one more child.
    CBlankControl* blank = parent->AddBlankControl();
    blank->SetHeight(height);
    blank->SetWidth(40);
    return blank;
  }
  int32_t Bits() { return application.GetPreferences().GetValueOf('prCg', -1); }

  CThemeApplication application;
};

// The caption height depends on the style, the frame and the caption buttons together. In style 2
// a button raises the bar from 26 to 32, while style 3 or a missing frame gives 0 even though a
// caption text is set.
TEST_F(ParamGroups, CaptionHeightsByStyle) {
  const struct {
    int32_t style;
    bool framed, buttons;
    int32_t height;
  } cases[] = {{0, true, false, 26}, {1, true, false, 22}, {2, true, false, 26}, {2, true, true, 32},
               {3, true, false, 0},  {0, false, false, 0}};
  for (const auto& c : cases) {
    // A new group for each case, so that a button added in one case cannot raise the height
    // measured in the next.
    CFilterParamGroup group(&dialog, "Caption");
    group.SetGroupStyle(c.style);
    group.SetFramed(c.framed);
    if (c.buttons) group.AddCaptionButton(300, 1, 2, "tip");
    EXPECT_EQ(group.GetCaptionHeight(), c.height) << c.style;
  }
  // An empty text means that no caption bar exists at all, so a caption button has nothing to sit
  // on and the call returns null. Callers must check for that.
  CFilterParamGroup bare(&dialog, "");
  EXPECT_EQ(bare.GetCaptionHeight(), 0);
  EXPECT_EQ(bare.GetCaptionBar(), nullptr);
  EXPECT_EQ(bare.AddCaptionButton(1, 1, 1, ""), nullptr);
  EXPECT_EQ(bare.GetMargin(), 10);
  EXPECT_EQ(bare.GetFontCode(), 3);
  // A caption button: 17 x 17, its command id and bitmaps.
  CFilterParamGroup captioned(&dialog, "C");
  CImagePushButton* button = captioned.AddCaptionButton(301, 7, 8, "help");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetWidth(), 17);
  EXPECT_EQ(button->GetHeight(), 17);
  EXPECT_EQ(button->GetCommandId(), 301);
  EXPECT_EQ(button->GetDisabledBitmapId(), 8);
  EXPECT_STREQ(button->GetToolTip(), "help");
}

// The page has style 2 for the first checks and changes to style 0 near the end, so the order of
// the checks matters. At the top level style 0 gives role 0, while a group inside the page gave
// role 6.
TEST_F(ParamGroups, Backgrounds) {
  ControlDraw painter(nullptr);
  CFilterParamGroup* page = dialog.CreateParamGroup();
  ASSERT_NE(page, nullptr);
  CFilterParamGroup* inner = dialog.AddParamGroup("Inner");
  ASSERT_EQ(inner->GetParent(), page);
  CFilterParamGroup* flat = inner->AddParamGroup("Flat");
  flat->SetGroupStyle(1);
  CFilterParamGroup* frameless = inner->AddParamGroup("");
  frameless->SetFramed(false);
  CFilterParamGroup* nestedFramed = inner->AddParamGroup("");
  nestedFramed->SetGroupStyle(3);
  ColorRef colour = 0;
  page->GetBackgroundColor(colour, painter);
  EXPECT_EQ(colour, painter.RoleColor7());  // the page is etched
  inner->GetBackgroundColor(colour, painter);
  EXPECT_EQ(colour, painter.RoleColor6());
  flat->GetBackgroundColor(colour, painter);
  EXPECT_EQ(colour, painter.RoleColor8());
  frameless->GetBackgroundColor(colour, painter);
  EXPECT_EQ(colour, painter.RoleColor6());  // its parent's
  page->SetGroupStyle(0);
  page->GetBackgroundColor(colour, painter);
  EXPECT_EQ(colour, painter.RoleColor0());
  EXPECT_EQ(page->GetCaptionBarColour(painter), painter.RoleColor9());
  // A caption bar of the panel look takes the caption colour, others the group's.
  inner->GetCaptionBar()->GetBackgroundColor(colour, painter);
  EXPECT_EQ(colour, painter.RoleColor9());
  flat->GetCaptionBar()->GetBackgroundColor(colour, painter);
  EXPECT_EQ(colour, painter.RoleColor8());
}

TEST_F(ParamGroups, PreferredSizesAndPlacement) {
  CFilterParamGroup* group = dialog.AddParamGroup("Noise");
  CGenericControl* first = Spacer(group, 20);
  CGenericControl* second = Spacer(group, 30);
  group->SetRect(CRect{10, 10, 210, 200});
  // Caption, two rows 2 apart, the frame padding.
  EXPECT_EQ(group->GetLayoutHeight(), 26 + 52 + 5);
  EXPECT_EQ(group->GetLayoutWidth(), 40 + 2);  // widest child plus the spacing
  // Children are placed in the same coordinates as the group, not relative to it: 10 + 26 = 36 for
  // the top and 10 + 5 = 15 for the left. The second follows at 36 + 20 + 2 = 58.
  EXPECT_EQ(first->GetRect()->top, 36);
  EXPECT_EQ(first->GetRect()->left, 15);
  EXPECT_EQ(second->GetRect()->top, 58);
  EXPECT_EQ(*group->GetCaptionBar()->GetRect(), (CRect{10, 11, 208, 35}));
  // An empty group measures no content; an explicit height wins.
  CFilterParamGroup* empty = dialog.AddParamGroup("Empty");
  empty->SetRect(CRect{0, 0, 100, 100});
  EXPECT_EQ(empty->GetLayoutHeight(), 26 + 5);
  empty->SetHeight(70);
  EXPECT_EQ(empty->GetLayoutHeight(), 70);
  // Left to right: the tallest child with its margins.
  CFilterParamGroup* row = dialog.AddParamGroup("");
  row->SetLayoutMode(1);
  Spacer(row, 12)->SetMargin(3);
  Spacer(row, 10);
  row->SetRect(CRect{0, 0, 300, 40});
  // The margin counts above and below: 3 + 12 + 3 = 18, more than the neighbour of height 10
  // needs. With no caption text there is no caption height to add.
  EXPECT_EQ(row->GetLayoutHeight(), 18);
  EXPECT_EQ(row->GetLayoutWidth(), 40 + 2 + 40 + 5);
  // The same rectangle again moves nothing.
  first->SetRect(CRect{0, 0, 1, 1});
  // The child was moved by hand just before, and its top stays 0 because an unchanged rectangle
  // skips the layout. Code that alters a child cannot rely on this call to put it back in place.
  group->SetRect(CRect{10, 10, 210, 200});
  EXPECT_EQ(first->GetRect()->top, 0);
}

TEST_F(ParamGroups, CollapseBitsPersistInThePreference) {
  dialog.SetApplication(&application);
  application.Set('prCg', 0x2);  // the second group was left collapsed
  std::vector<CFilterParamGroup*> groups;
  // The groups are made while CreateModeless runs, so the application and its stored bits have to
  // be set before that call.
  dialog.build = [&](CProbeDialog& d) {
    for (int32_t i = 0; i < 3; ++i) {
      // The qualified call bypasses the dialog's own AddParamGroup and puts the group directly
      // into the dialog.
      CFilterParamGroup* g = d.CGenericControl::AddParamGroup("G");
      g->SetCollapsible(true);
      Spacer(g, 20);
      groups.push_back(g);
    }
    CFilterParamGroup* fixed = d.CGenericControl::AddParamGroup("Fixed");
    groups.push_back(fixed);
  };
  ASSERT_TRUE(dialog.CreateModeless(nullptr, nullptr, false));
  ASSERT_EQ(groups.size(), 4u);
  // Bits are numbered from 0 over the collapsible groups, and a set bit means collapsed. The
  // stored 0x2 therefore closes the group with bit 1 alone, and the fixed group has -1 because it
  // takes no bit.
  EXPECT_EQ(groups[0]->GetCollapseBit(), 0);
  EXPECT_EQ(groups[1]->GetCollapseBit(), 1);
  EXPECT_EQ(groups[3]->GetCollapseBit(), -1);
  EXPECT_TRUE(groups[0]->IsExpanded());
  EXPECT_FALSE(groups[1]->IsExpanded());
  EXPECT_EQ(groups[1]->GetLayoutHeight(), 26);  // collapsed: the caption alone
  // Child 0 is the caption bar, so the spacer is child 1. Only the content is hidden, since the
  // bar must stay visible for the group to be opened again.
  EXPECT_FALSE(groups[1]->GetChild(1)->IsShown());
  EXPECT_TRUE(groups[1]->GetCaptionBar()->IsShown());

  // A release on the arrow arms the toggle; its tick collapses and records bit 2.
  groups[2]->SetRect(CRect{0, 0, 200, 100});
  ControlDraw painter(groups[2]);
  // Drawing has to come before the clicks, because a release is compared with the square recorded
  // here.
  groups[2]->Draw(painter);  // records the arrow's square
  EXPECT_EQ(groups[2]->GetArrowRect(), (CRect{1, 1, 26, 26}));
  groups[2]->OnLeftButtonUp(CPoint{5, 5});
  ASSERT_TRUE(groups[2]->IsTogglePending());
  EXPECT_EQ(timers.GetLive().begin()->second, 200u);
  CFakeTimerBackend::Fire(timers.GetLive().begin()->first);
  EXPECT_FALSE(groups[2]->IsExpanded());
  EXPECT_FALSE(groups[2]->IsTogglePending());
  // Bit 2 is added to the stored value and the other group's bit is kept: 0x2 | 0x4 = 0x6.
  EXPECT_EQ(Bits(), 0x6);
  // Two releases within the delay leave it as it was.
  groups[2]->OnLeftButtonUp(CPoint{5, 5});
  // The second release cancels the pending timer instead of starting another, so a double click
  // does not flip the group.
  groups[2]->OnLeftButtonUp(CPoint{5, 5});
  EXPECT_FALSE(groups[2]->IsTogglePending());
  EXPECT_TRUE(timers.GetLive().empty());
  // Outside the arrow (its right edge excluded) nothing happens.
  groups[2]->OnLeftButtonUp(CPoint{26, 5});
  EXPECT_FALSE(groups[2]->IsTogglePending());
  // Expanding clears only its own bit.
  groups[1]->SetExpanded(true);
  EXPECT_EQ(Bits(), 0x4);
  EXPECT_TRUE(groups[1]->GetChild(1)->IsShown());
  // A group without caption cannot be toggled by clicks.
  groups[3]->OnLeftButtonUp(CPoint{5, 5});
  EXPECT_FALSE(groups[3]->IsTogglePending());
}

// The numbering is one static counter shared by all groups, wherever they are nested. Bits 0 to 30
// are handed out, and the 32nd group stays without one.
TEST_F(ParamGroups, AtMost31BitsAndNumberingStartsAgain) {
  dialog.SetApplication(&application);
  application.Set('prCg', 0);
  auto first = std::make_unique<CReportDialog>();
  first->SetApplication(&application);
  std::vector<CFilterParamGroup*> groups;
  first->build = [&](CProbeDialog& d) {
    // Children of nested containers, past the 40-child limit of one container.
    for (int32_t i = 0; i < 32; ++i) {
      // Groups 0 to 19 go into the dialog and 20 to 31 into its first child, so the numbering is
      // seen to run on across containers.
      CGenericControl* holder = i < 20 ? static_cast<CGenericControl*>(&d) : d.GetChild(0);
      CFilterParamGroup* g = holder->AddParamGroup("G");
      ASSERT_NE(g, nullptr);
      g->SetCollapsible(true);
      groups.push_back(g);
    }
  };
  ASSERT_TRUE(first->CreateModeless(nullptr, nullptr, false));
  // A failed ASSERT inside the lambda leaves only the lambda, so the count is checked again here
  // before the groups are used.
  ASSERT_EQ(groups.size(), 32u);
  int32_t withBits = 0;
  for (CFilterParamGroup* g : groups) withBits += g->GetCollapseBit() >= 0 ? 1 : 0;
  EXPECT_EQ(withBits, 31);
  EXPECT_EQ(CFilterParamGroup::GetNextCollapseBitIndex(), 31);
  // Destroying the dialog sets the counter back, so the next dialog's groups start at bit 0 again.
  // The unique_ptr lets this happen in the middle of the test.
  first.reset();
  EXPECT_EQ(CFilterParamGroup::GetNextCollapseBitIndex(), 0);
}

TEST_F(ParamGroups, Factories) {
  CValueList values;
  values.Add(MakeValue('sgnd', -100, 100));
  values.Add(MakeValue('plan', 0, 100));
  values[1].SetLabel("Plain label");
  CFilterParamGroup* group = dialog.AddParamGroup("Factories");
  const int32_t before = group->GetChildCount();
  // A code that is not in the list yields null and adds no child, which the unchanged count
  // confirms.
  EXPECT_EQ(group->AddValueSlider(nullptr, 'none', false, values), nullptr);
  EXPECT_EQ(group->AddValueDropDown(nullptr, 'none', values), nullptr);
  EXPECT_EQ(group->GetChildCount(), before);
  const struct {
    int32_t code;
    bool percent;
    int32_t kind;
  } kinds[] = {{'sgnd', false, 2}, {'sgnd', true, 3}, {'plan', false, 0}, {'plan', true, 1}};
  for (const auto& k : kinds) {
    CFilterSlider* slider = group->AddValueSlider("", k.code, k.percent, values);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetDisplayKind(), k.kind);
    EXPECT_EQ(slider->GetParent(), group);
    EXPECT_STREQ(slider->GetText(), "");  // an empty caption stays empty
  }
  CFilterDropDown* drop = group->AddValueDropDown(nullptr, 'plan', values);
  ASSERT_NE(drop, nullptr);
  // A null caption takes the value's label, unlike the empty string given to the sliders above.
  EXPECT_STREQ(drop->GetText(), "Plain label");
  EXPECT_EQ(drop->GetBoundValue(), &values[1]);
  CFilterLabel* label = group->AddLabel("text");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetHeight(), 18);
  // The container's limit: the 41st child is refused and destroyed.
  while (group->GetChildCount() < CGenericControl::kMaxChildren) group->AddBlankControl();
  EXPECT_EQ(group->AddLabel("one too many"), nullptr);
  EXPECT_EQ(group->AddValueSlider(nullptr, 'plan', false, values), nullptr);
  EXPECT_EQ(group->GetChildCount(), CGenericControl::kMaxChildren);
}

// CreateParamGroup has to come first: from then on the dialog puts its buttons and new groups into
// the page instead of directly into itself.
TEST_F(ParamGroups, DialogPageHoldsTheButtonBar) {
  EXPECT_EQ(dialog.GetButtonBarContainer(), nullptr);
  CFilterParamGroup* page = dialog.CreateParamGroup();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(dialog.GetParamGroup(), page);
  EXPECT_EQ(page->GetParent(), &dialog);
  EXPECT_EQ(page->GetGroupStyle(), 2);
  EXPECT_EQ(page->GetHorzAlign(), 4);
  EXPECT_EQ(page->GetMargin(), 0);
  EXPECT_EQ(dialog.GetButtonBarContainer(), page);
  COKButton* ok = dialog.AddOKButton();
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->GetParent(), page);
  CFilterParamGroup* section = dialog.AddParamGroup("Section");
  EXPECT_EQ(section->GetParent(), page);
  EXPECT_EQ(section->GetHorzAlign(), 1);
  EXPECT_EQ(section->GetVertAlign(), 1);
}

}  // namespace

namespace {

// Lays out through the button bar setup alone. The override is public so that the test can run the
// layout without opening a window.
class CPageDialog : public CReportDialog {
 public:
  void LayoutControls() override { SetupButtonBar(kLayoutIndependent, 2, nullptr, false); }
};

TEST_F(ParamGroups, CollapsingShrinksTheEnclosingGroups) {
  CPageDialog page;
  CFilterParamGroup* top = page.CreateParamGroup();
  top->SetLayoutMode(kLayoutLeftToRight);
  CFilterParamGroup* outer = page.AddParamGroup("Outer");
  outer->SetWidth(200);
  CBlankControl* spacer = outer->AddBlankControl();
  spacer->SetHeight(20);
  CFilterParamGroup* inner = outer->AddParamGroup("Inner");
  inner->SetCollapsible(true);
  inner->AddBlankControl()->SetHeight(40);
  page.SetRect(CRect{0, 0, 400, 300});
  page.LayoutControls();
  // Read after LayoutControls, which gives the outer group its preferred height. Everything below
  // is measured against this value.
  const int32_t expanded = outer->GetRect()->Height();
  EXPECT_EQ(expanded, outer->GetLayoutHeight());
  inner->SetExpanded(false);
  EXPECT_EQ(inner->GetRect()->Height(), 26);
  // The inner group falls from 26 + 40 + 5 = 71 to its caption of 26, and the outer one loses the
  // same 45. SetExpanded has to lay out the enclosing groups as well, or the outer height would
  // stay as it was.
  EXPECT_EQ(outer->GetRect()->Height(), expanded - 45);
  inner->SetExpanded(true);
  EXPECT_EQ(outer->GetRect()->Height(), expanded);
}

}  // namespace
