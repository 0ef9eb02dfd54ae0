// Drop-downs over the headless backend: the field's parts and their places, the popup
// made hidden with its list, opening and closing with the dialog's records, a click on
// the field while open, keys and the wheel, the popup placed against the fake work
// area; the editable drop-down's filter, keys, sort and buffer; the spin drop-down's
// enabling, halves and held buttons; the tab bar's list and spin buttons.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "toolkit/ComponentFixtures.h"
#include "toolkit/EditDropDown.h"
#include "toolkit/PainterFixtures.h"
#include "toolkit/SimpleControls.h"
#include "toolkit/SpinDropDown.h"
#include "toolkit/TabBar.h"
#include "toolkit/TabDropDown.h"

namespace {

class CReportingCombo : public CComboDropDown {
 public:
  using CComboDropDown::CComboDropDown;
  void FillList() override {
    ++fills;
    if (GetList() == nullptr || GetList()->GetRootItem().GetChildCount() > 0) return;
    for (const char* text : {"Portrait", "Landscape", "Night"}) GetList()->AddItem(text, 0);
  }
  void OnItemSelected(CTreeItem* item, bool byUser) override {
    CComboDropDown::OnItemSelected(item, byUser);
    reports.push_back((item != nullptr ? item->text : std::string("-")) + (byUser ? " (user)" : ""));
  }
  int32_t fills = 0;
  std::vector<std::string> reports;
};

class DropDowns : public ::testing::Test, public CComponentTest {
 protected:
  CReportingCombo* AddCombo(const char* caption) {
    return dialog.Add<CReportingCombo>(&dialog, caption, nullptr);
  }
  bool PopupVisible(CGenericDropDown& d) {
    CFakeWindow* w = backend.Find(d.GetPopup().GetWindow());
    return w != nullptr && w->visible;
  }
  CRect PopupRect(CGenericDropDown& d) {
    CRect r;
    backend.GetNativeWindowRect(d.GetPopup().GetWindow(), r);
    return r;
  }
};

TEST_F(DropDowns, TheFieldPlacesItsCaptionArrowAndFace) {
  CReportingCombo* combo = AddCombo("Size");
  CReportingCombo* bare = AddCombo("");
  for (CGenericControl* part : {static_cast<CGenericControl*>(combo->GetArrow()),
                                static_cast<CGenericControl*>(combo->GetCaption()),
                                static_cast<CGenericControl*>(combo->GetFace())}) {
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetParent(), &dialog);  // siblings of the field
    EXPECT_EQ(part->GetHorzAlign(), kAlignNotLaidOut);
    EXPECT_EQ(part->GetVertAlign(), kAlignNotLaidOut);
  }
  combo->SetRect(CRect{10, 10, 210, 32});
  EXPECT_EQ(RectText(*combo->GetCaption()->GetRect()), "10,10,90,32");
  EXPECT_EQ(RectText(*combo->GetRect()), "90,10,210,32");
  EXPECT_EQ(RectText(*combo->GetArrow()->GetRect()), "191,10,210,32");
  EXPECT_EQ(RectText(*combo->GetFace()->GetRect()), "90,10,191,32");

  bare->SetRect(CRect{10, 40, 210, 62});
  EXPECT_FALSE(bare->GetCaption()->IsShown());
  EXPECT_EQ(RectText(*bare->GetRect()), "10,40,210,62");

  auto* edit = dialog.Add<CEditDropDown>(&dialog, nullptr, nullptr);
  EXPECT_EQ(edit->GetCaption(), nullptr);
  edit->SetRect(CRect{10, 70, 210, 92});
  // The list rectangle (10 ... 191) one pixel left and down, shorter at the right.
  EXPECT_EQ(RectText(*edit->GetTextBox()->GetRect()), "9,71,189,92");
}

TEST_F(DropDowns, RealisingMakesTheHiddenPopupWithItsListAndFillsIt) {
  CReportingCombo* combo = AddCombo(nullptr);
  ASSERT_TRUE(Open());
  ASSERT_TRUE(combo->IsPopupMade());
  EXPECT_FALSE(PopupVisible(*combo));
  ASSERT_NE(combo->GetList(), nullptr);
  EXPECT_EQ(combo->GetList()->GetRootItem().GetChildCount(), 3);
  EXPECT_EQ(combo->fills, 1);
  EXPECT_TRUE(combo->IsClosed());
  EXPECT_FALSE(combo->GetPopup().ErasesBackground());
}

TEST_F(DropDowns, OpeningAndClosingKeepTheDialogsRecords) {
  CReportingCombo* combo = AddCombo(nullptr);
  ASSERT_TRUE(Open());
  combo->SetRect(CRect{20, 20, 220, 42});
  combo->ShowPopup(true);
  EXPECT_TRUE(PopupVisible(*combo));
  EXPECT_FALSE(combo->IsClosed());
  EXPECT_EQ(dialog.GetOpenPopup(), &combo->GetPopup());
  EXPECT_TRUE(dialog.GetKeepCaptionActive());
  EXPECT_EQ(backend.focus, combo->GetList()->GetWindow());

  // Enter in the popup closes it.
  EXPECT_TRUE(combo->GetPopup().OnKeyDown(kKeyReturn));
  EXPECT_FALSE(PopupVisible(*combo));
  EXPECT_TRUE(combo->IsClosed());
  EXPECT_EQ(dialog.GetOpenPopup(), nullptr);
  EXPECT_FALSE(dialog.GetKeepCaptionActive());

  // While the dialog's caption is frozen, the caption bytes stay as they are.
  dialog.SetFreezeCaption(true);
  combo->ShowPopup(true);
  EXPECT_FALSE(dialog.GetKeepCaptionActive());
  dialog.SetKeepCaptionActive(true);
  combo->ShowPopup(false);
  EXPECT_TRUE(dialog.GetKeepCaptionActive());
}

TEST_F(DropDowns, AClickOnTheFieldWhileOpenClosesItWithoutReopening) {
  CReportingCombo* combo = AddCombo(nullptr);
  ASSERT_TRUE(Open());
  combo->SetRect(CRect{20, 20, 220, 42});
  combo->OnClick(CPoint{});
  ASSERT_FALSE(combo->IsClosed());
  // The press on the field takes the activation from the popup first.
  combo->GetArrow()->SetHovered(true);
  combo->GetPopup().OnActivate(false);
  EXPECT_TRUE(combo->IsClosed());
  EXPECT_TRUE(combo->GetNoReopen());
  combo->GetArrow()->OnClick(CPoint{});  // the click of that press
  EXPECT_TRUE(combo->IsClosed());
  EXPECT_FALSE(combo->GetNoReopen());
  combo->GetArrow()->OnClick(CPoint{});  // the next click opens it again
  EXPECT_FALSE(combo->IsClosed());

  // Deactivated while the pointer is elsewhere: closed, and the next click opens.
  combo->GetArrow()->SetHovered(false);
  combo->GetPopup().OnActivate(false);
  EXPECT_TRUE(combo->IsClosed());
  EXPECT_FALSE(combo->GetNoReopen());
  // A frozen popup does not close when it loses the activation.
  combo->ShowPopup(true);
  combo->GetPopup().SetFreezeCaption(true);
  combo->GetPopup().OnActivate(false);
  EXPECT_FALSE(combo->IsClosed());
}

TEST_F(DropDowns, KeysAndTheWheelStepThroughTheListAndTheFaceShowsTheItem) {
  CReportingCombo* combo = AddCombo(nullptr);
  ASSERT_TRUE(Open());
  struct Step {
    int32_t key;    // 0: the wheel
    int32_t delta;
    const char* face;
  };
  const Step steps[] = {
      {kKeyDown, 0, "  Portrait"}, {kKeyDown, 0, "  Landscape"}, {0, -120, "  Night"},
      {0, -120, "  Night"},        {0, 120, "  Landscape"},      {kKeyHome, 0, "  Portrait"},
      {kKeyEnd, 0, "  Night"},     {kKeyUp, 0, "  Landscape"},
  };
  for (const Step& s : steps) {
    if (s.key != 0) {
      EXPECT_TRUE(combo->OnKeyDown(s.key));
    } else {
      combo->OnMouseWheel(CPoint{}, s.delta);
    }
    EXPECT_STREQ(combo->GetFace()->GetText(), s.face) << s.key << "/" << s.delta;
  }
  EXPECT_FALSE(combo->OnKeyDown(kKeyReturn));  // closed: Enter is not the field's
  EXPECT_FALSE(combo->OnKeyDown('A'));
  // The steps report without the user's flag and leave the popup closed.
  EXPECT_EQ(combo->reports.front(), "Portrait");
  EXPECT_TRUE(combo->IsClosed());

  // A user's choice in the list closes the popup.
  combo->ShowPopup(true);
  combo->GetList()->SelectItem(combo->GetList()->GetRootItem().GetChild(0), true, true);
  EXPECT_TRUE(combo->IsClosed());
  EXPECT_EQ(combo->reports.back(), "Portrait (user)");
}

TEST_F(DropDowns, ThePopupOpensBelowOrAboveTheFieldInsideTheWorkArea) {
  CReportingCombo* combo = AddCombo(nullptr);
  ASSERT_TRUE(Open());
  // Three rows of 20 pixels and the list's margin of 1 on each side: 62 pixels.
  struct Case {
    CRect dialogWindow;
    const char* expected;
  };
  const Case cases[] = {
      {{100, 100, 700, 500}, "120,142,320,204"},  // field at (120, 120, 320, 142): below
      {{100, 950, 700, 1024}, "120,908,320,970"},  // field ends 58 above the bottom: above
  };
  for (const Case& c : cases) {
    backend.PlaceNativeWindow(dialog.GetWindow(), c.dialogWindow);
    combo->SetRect(CRect{20, 20, 220, 42});
    combo->ShowPopup(true);
    EXPECT_EQ(RectText(PopupRect(*combo)), c.expected);
    combo->ShowPopup(false);
  }
}

TEST_F(DropDowns, DestroyingTheFieldClosesItsPopupAndDestroysItsWindow) {
  CReportingCombo* combo = AddCombo(nullptr);
  ASSERT_TRUE(Open());
  combo->ShowPopup(true);
  NativeWindow popup = combo->GetPopup().GetWindow();
  ASSERT_NE(popup, nullptr);
  dialog.DeleteChild(dialog.GetChildCount() - 1);  // the field came after its parts
  EXPECT_EQ(dialog.GetOpenPopup(), nullptr);
  EXPECT_FALSE(dialog.GetKeepCaptionActive());
  EXPECT_EQ(backend.Find(popup), nullptr);
}

// ---- The editable drop-down --------------------------------------------------------------------

class EditDropDowns : public DropDowns {
 protected:
  void SetUp() override {
    edit = dialog.Add<CEditDropDown>(&dialog, nullptr, nullptr);
    ASSERT_TRUE(Open());
    edit->SetRect(CRect{20, 20, 220, 42});
    for (const char* text : {"Abc", "abd", "xab"}) edit->AddItem(text);
    Focus(*edit->GetTextBox());
  }
  // The user types: the box's text changes, then the key comes up.
  void Type(const char* text) {
    backend.SetNativeText(edit->GetTextBox()->GetWindow(), text);
    EXPECT_TRUE(edit->GetTextBox()->OnKeyUp('A'));
  }
  std::vector<std::string> Items() {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < edit->GetItemCount(); ++i) texts.emplace_back(edit->GetItemText(i));
    return texts;
  }
  CEditDropDown* edit = nullptr;
};

TEST_F(EditDropDowns, TypingFiltersTheListByItsBeginningAndClearingShowsAllAgain) {
  Type("ab");
  EXPECT_EQ(Items(), (std::vector<std::string>{"Abc", "abd"}));
  EXPECT_TRUE(edit->IsFiltered());
  EXPECT_FALSE(edit->IsClosed());
  EXPECT_EQ(backend.focus, edit->GetTextBox()->GetWindow());  // typing goes on in the box
  EXPECT_FALSE(dialog.GetFreezeCaption());

  Type("abc");
  EXPECT_EQ(Items(), (std::vector<std::string>{"Abc"}));
  Type("");
  EXPECT_EQ(Items(), (std::vector<std::string>{"Abc", "abd", "xab"}));

  // Nothing matches: every item is back and the list closes.
  Type("q");
  EXPECT_EQ(Items(), (std::vector<std::string>{"Abc", "abd", "xab"}));
  EXPECT_FALSE(edit->IsFiltered());
  EXPECT_TRUE(edit->IsClosed());

  // Closing a filtered list shows all items at the next opening.
  Type("x");
  EXPECT_EQ(Items(), (std::vector<std::string>{"xab"}));
  EXPECT_TRUE(edit->GetTextBox()->OnKeyDown(kKeyEscape));
  EXPECT_TRUE(edit->IsClosed());
  EXPECT_EQ(Items(), (std::vector<std::string>{"Abc", "abd", "xab"}));
}

TEST_F(EditDropDowns, DownOpensUpAndDownWalkWithoutTheTextAndEnterTakesTheItem) {
  edit->SetText("typed");
  EXPECT_TRUE(edit->GetTextBox()->OnKeyDown(kKeyDown));
  EXPECT_FALSE(edit->IsClosed());
  EXPECT_TRUE(edit->GetTextBox()->OnKeyUp(kKeyDown));  // typed nothing: no filter
  EXPECT_EQ(edit->GetItemCount(), 3);
  EXPECT_TRUE(edit->GetTextBox()->OnKeyDown(kKeyDown));
  EXPECT_TRUE(edit->GetTextBox()->OnKeyDown(kKeyDown));
  EXPECT_TRUE(edit->GetTextBox()->OnKeyUp(kKeyDown));
  EXPECT_STREQ(edit->GetText(), "typed");
  ASSERT_NE(edit->GetSelectedItem(), nullptr);
  EXPECT_EQ(edit->GetSelectedItem()->text, "abd");

  EXPECT_TRUE(edit->GetTextBox()->OnKeyDown(kKeyReturn));
  EXPECT_STREQ(edit->GetText(), "abd");
  EXPECT_TRUE(edit->IsClosed());
  EXPECT_EQ(edit->GetSelectedItem(), nullptr);  // a user's choice clears the selection
  EXPECT_TRUE(edit->GetTextBox()->OnKeyUp(kKeyReturn));
  EXPECT_TRUE(edit->IsClosed());  // the key that chose does not open the list again

  // Closed, Enter and Escape are not the box's; Up and Down always are.
  EXPECT_FALSE(edit->GetTextBox()->OnKeyDown(kKeyReturn));
  EXPECT_FALSE(edit->GetTextBox()->OnKeyDown(kKeyEscape));
  EXPECT_TRUE(edit->GetTextBox()->OnKeyDown(kKeyUp));
  EXPECT_TRUE(edit->IsClosed());
  EXPECT_FALSE(edit->GetTextBox()->OnKeyDown('A'));
}

TEST_F(EditDropDowns, TheBoxLosingTheFocusClosesTheList) {
  edit->ShowPopup(true);
  ASSERT_FALSE(edit->IsClosed());
  edit->GetTextBox()->OnFocusChanged(false);
  EXPECT_TRUE(edit->IsClosed());
  edit->ShowPopup(true);
  edit->GetTextBox()->OnDialogMouseDown();  // a press on the dialog while it has the focus
  EXPECT_TRUE(edit->IsClosed());
}

TEST_F(EditDropDowns, SortsItsItemsAndCopiesTheTextIntoABoundBuffer) {
  edit->AddItem("Abd");
  edit->SortItems();
  EXPECT_EQ(Items(), (std::vector<std::string>{"Abc", "Abd", "abd", "xab"}));
  edit->ClearItems();
  EXPECT_EQ(edit->GetItemCount(), 0);

  char buffer[6];
  std::memset(buffer, '#', sizeof buffer);
  edit->CopyTextToBuffer();  // nothing bound: nothing written
  EXPECT_EQ(buffer[0], '#');
  edit->BindTextBuffer(buffer, 6);
  edit->SetText("Portrait");
  edit->CopyTextToBuffer();
  EXPECT_STREQ(buffer, "Port");  // at most size - 2 bytes and the terminator
  EXPECT_EQ(buffer[5], '#');
}

// ---- The spin drop-down ------------------------------------------------------------------------

class CSwitchSpin : public CSpinDropDown {
 public:
  using CSpinDropDown::CSpinDropDown;
  void StepFirst() override {
    ++firstSteps;
    if (firstSteps >= stopAfter) canFirst = false;
  }
  void StepSecond() override { ++secondSteps; }
  bool CanStepFirst() override { return canFirst; }
  bool CanStepSecond() override { return canSecond; }
  bool canFirst = false;
  bool canSecond = false;
  int32_t firstSteps = 0;
  int32_t secondSteps = 0;
  int32_t stopAfter = 1000;
};

TEST_F(DropDowns, SpinButtonsAndTheArrowFollowTheStepsAndTheDropDown) {
  auto* spin = dialog.Add<CSwitchSpin>(&dialog, "", nullptr);
  struct Case {
    bool enabled, canFirst, canSecond;
    bool first, second, arrow;
  };
  const Case cases[] = {
      {true, false, false, false, false, false},  // no step: all three disabled
      {true, true, false, true, false, true},
      {true, false, true, false, true, true},
      {false, true, true, false, false, false},  // disabled: all three, whatever the steps
  };
  for (const Case& c : cases) {
    spin->canFirst = c.canFirst;
    spin->canSecond = c.canSecond;
    spin->Enable(c.enabled);
    EXPECT_EQ(spin->GetFirstButton()->IsEnabled(), c.first);
    EXPECT_EQ(spin->GetSecondButton()->IsEnabled(), c.second);
    EXPECT_EQ(spin->GetArrow()->IsEnabled(), c.arrow);
  }

  // The first button on the right half, the second on the left; framed buttons reach
  // one pixel further right.
  spin->SetRect(CRect{0, 0, 119, 20});  // list rectangle 0 ... 100
  EXPECT_EQ(RectText(*spin->GetFirstButton()->GetRect()), "50,0,100,20");
  EXPECT_EQ(RectText(*spin->GetSecondButton()->GetRect()), "0,0,50,20");
  spin->SetButtonFrameStyle(CGenericButton::kFrameOnHover);
  EXPECT_EQ(spin->GetArrow()->GetFrameStyle(), CGenericButton::kFrameOnHover);
  spin->SetRect(CRect{0, 0, 119, 20});
  EXPECT_EQ(RectText(*spin->GetFirstButton()->GetRect()), "50,0,101,20");
  EXPECT_EQ(RectText(*spin->GetSecondButton()->GetRect()), "0,0,51,20");
  spin->GetFirstButton()->SetRect(CRect{1, 1, 2, 2});  // only the drop-down places it
  EXPECT_EQ(RectText(*spin->GetFirstButton()->GetRect()), "50,0,101,20");
}

TEST_F(DropDowns, AHeldSpinButtonStepsUntilItsStepIsNoLongerPossible) {
  auto* spin = dialog.Add<CSwitchSpin>(&dialog, "", nullptr);
  spin->canFirst = true;
  spin->canSecond = true;
  spin->stopAfter = 3;
  CSpinDropDownButton* first = spin->GetFirstButton();
  first->SetRepeatOnHold(true);
  first->OnLeftButtonDown(CPoint{});  // acts on the press
  EXPECT_EQ(spin->firstSteps, 1);
  ASSERT_TRUE(first->GetRepeatTimer().IsRepeating());
  // The first tick (500 ms) starts the 100 ms period under a new id.
  for (int i = 0; i < 5; ++i) CFakeTimerBackend::Fire(first->GetRepeatTimer().GetId());
  EXPECT_EQ(spin->firstSteps, 3);  // the step test answered false after the third
  first->OnLeftButtonUp(CPoint{});
  EXPECT_FALSE(first->GetRepeatTimer().IsRepeating());

  // Without repeat on hold a button acts on the click, not on the press.
  CSpinDropDownButton* second = spin->GetSecondButton();
  second->OnLeftButtonDown(CPoint{});
  EXPECT_EQ(spin->secondSteps, 0);
  second->OnLeftButtonUp(CPoint{});
  EXPECT_EQ(spin->secondSteps, 1);
}

// ---- The tab bar's drop-down -------------------------------------------------------------------

class CListedTabBar : public CTabBar {
 public:
  explicit CListedTabBar(CGenericControl* parent) : CTabBar(parent) {
    SetShowDropDown(true);
    SetKeepCurrentVisible(true);
    SetTabDropDown(std::make_unique<CTabDropDown>(parent, "", this, nullptr));
  }
};

TEST_F(DropDowns, TheTabListNamesTheTabsAndSelectsTheChosenOne) {
  auto* bar = dialog.Add<CListedTabBar>(&dialog);
  for (const char* text : {"one", "two", "three", "four", "five", "six"}) bar->AddTab(text, 0, "", false);
  ASSERT_TRUE(Open());
  bar->SetRect(CRect{0, 0, 200, CTabBar::kHeight});
  EXPECT_EQ(RectText(*bar->GetRect()), "1,0,137,26");
  CTabDropDown* list = bar->GetTabDropDown();
  EXPECT_EQ(RectText(*list->GetRect()), "138,1,199,25");

  CRecordingPainter painter(bar);
  bar->Draw(painter);  // lays the strip out: it overflows to the right
  ASSERT_TRUE(bar->CanScrollForward());
  EXPECT_TRUE(list->GetFirstButton()->IsEnabled());
  EXPECT_FALSE(list->GetSecondButton()->IsEnabled());
  EXPECT_TRUE(list->GetArrow()->IsEnabled());
  EXPECT_EQ(list->GetFirstButton()->GetBitmapId(), 601);
  EXPECT_EQ(list->GetSecondButton()->GetDisabledBitmapId(), 612);

  bar->SelectTab(2);
  bar->Invalidate(false, false);  // refills the list
  CGenericDropDownTreeControl* items = list->GetList();
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->GetRootItem().GetChildCount(), 6);
  EXPECT_EQ(items->GetRootItem().GetChild(4)->text, "five");
  EXPECT_EQ(items->GetRootItem().GetChild(4)->userValue, 4u);
  EXPECT_EQ(items->GetSelectedItem(), items->GetRootItem().GetChild(2));

  list->ShowPopup(true);
  items->SelectItem(items->GetRootItem().GetChild(5), true, true);
  EXPECT_EQ(bar->GetCurrentTab(), 5);
  EXPECT_TRUE(list->IsClosed());
  EXPECT_GT(bar->GetScrollOffset(), 0);  // scrolled to the chosen tab

  // The spin buttons scroll: forward, then back.
  bar->Draw(painter);
  const int32_t offset = bar->GetScrollOffset();
  list->GetSecondButton()->OnLeftButtonDown(CPoint{});
  EXPECT_EQ(bar->GetScrollOffset(), offset - CTabBar::kScrollStep);
  list->GetSecondButton()->OnLeftButtonUp(CPoint{});
}

}  // namespace
