// Components inside an owner control: the numeric edit box's keys, caret, selection,
// range check and clipboard; its formatting and the shared caret timer; the value
// drop-down box's items and menu; the label's text; the slider bar's mapping and grab;
// the text box's buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComponentFixtures.h"
#include "toolkit/LabelComponents.h"
#include "toolkit/SimpleControls.h"
#include "toolkit/ValueDropDownBox.h"
#include "toolkit/ValueEditBox.h"
#include "toolkit/ValueHolder.h"

namespace {

constexpr int32_t kShift = 1;
constexpr int32_t kCtrl = 2;
constexpr int32_t kAlt = 4;

struct CKey {
  int32_t key;
  int32_t modifiers = 0;
};

// A numeric edit box in an owner, on a variable with a range.
struct CEditFixture {
  CEditFixture(int32_t value, int32_t minimum, int32_t maximum, int32_t kind = 0)
      : variable(value), holder(&variable, kind) {
    holder.SetMinimumField(minimum);
    holder.SetMaximumField(maximum);
  }
  int32_t variable;
  CValueHolder holder;
  CProbeControl owner{nullptr, "owner", nullptr};
  CValueEditBox box{&owner, &holder};
};

class Components : public ::testing::Test, public CComponentTest {
 protected:
  // An owner control with a window in the opened dialog.
  CProbeControl* OpenOwner(int32_t width) {
    CProbeControl* owner = dialog.Add<CProbeControl>(&dialog, "owner", nullptr);
    owner->SetRect(CRect{0, 0, width, 20});
    EXPECT_TRUE(Open());
    return owner;
  }
  static void Range(CValueHolder& holder, int32_t minimum, int32_t maximum) {
    holder.SetMinimumField(minimum);
    holder.SetMaximumField(maximum);
  }
  void Press(CValueEditBox& box, CKey key) {
    backend.keysDown.clear();
    if (key.modifiers & kShift) backend.keysDown.insert(kKeyShift);
    if (key.modifiers & kCtrl) backend.keysDown.insert(kKeyControl);
    if (key.modifiers & kAlt) backend.keysDown.insert(kKeyAlt);
    box.OnKeyDown(key.key);
  }
};

TEST_F(Components, EditBoxKeys) {
  const struct {
    const char* name;
    int32_t minimum, maximum, value, caret, anchor;
    std::vector<CKey> keys;
    int32_t wantValue, wantCaret, wantAnchor;
  } cases[] = {
      {"digit after -1", -100, 100, -1, 2, -1, {{'5'}}, -15, 3, -1},
      {"numeric pad digit", 0, 100, 1, 1, -1, {{kKeyNumPad0 + 2}}, 12, 2, -1},
      {"digit beyond the maximum", -100, 100, 50, 2, -1, {{'1'}}, 50, 2, -1},
      {"backspace at 0", 0, 100, 42, 0, -1, {{kKeyBackspace}}, 42, 0, -1},
      {"backspace", 0, 1000, 123, 2, -1, {{kKeyBackspace}}, 13, 1, -1},
      {"delete at the end", 0, 1000, 123, 3, -1, {{kKeyDelete}}, 123, 3, -1},
      {"delete the selection", 0, 1000, 1234, 3, 1, {{kKeyDelete}}, 14, 1, -1},
      {"digit replaces the selection", 0, 1000, 1234, 1, 3, {{'9'}}, 194, 2, -1},
      {"minus", -100, 100, 7, 1, -1, {{kKeyMinus}}, -7, 1, -1},
      {"minus with Shift is no minus", -100, 100, 7, 1, -1, {{kKeyMinus, kShift}}, 7, 1, -1},
      {"plus needs Shift", -100, 100, -7, 1, -1, {{kKeyPlus}}, -7, 1, -1},
      {"plus", -100, 100, -7, 1, -1, {{kKeyPlus, kShift}}, 7, 1, -1},
      {"numeric pad minus", -100, 100, 7, 0, -1, {{kKeyNumPadMinus}}, -7, 0, -1},
      {"minus outside the range", 0, 100, 7, 1, -1, {{kKeyMinus}}, 7, 1, -1},
      {"home end left right", 0, 1000, 123, 1, -1, {{kKeyEnd}, {kKeyLeft}, {kKeyLeft}}, 123, 1, -1},
      {"right stops at the end", 0, 1000, 12, 2, -1, {{kKeyRight}}, 12, 2, -1},
      {"shift extends from the caret", 0, 1000, 123, 1, -1, {{kKeyRight, kShift}, {kKeyRight, kShift}},
       123, 3, 1},
      {"arrow without shift clears", 0, 1000, 123, 3, 1, {{kKeyHome}}, 123, 0, -1},
      {"other keys are left alone", 0, 1000, 123, 1, -1, {{'A'}}, 123, 1, -1},
      // Keys with Ctrl or Alt are the window's shortcuts (zoom, fit, split), not typing.
      {"Ctrl+digit", 0, 1000, 12, 2, -1, {{'0', kCtrl}, {kKeyNumPad0, kCtrl}}, 12, 2, -1},
      {"Ctrl+Alt+digit", 0, 1000, 12, 2, -1, {{'0', kCtrl | kAlt}, {kKeyNumPad0 + 8, kCtrl | kAlt}}, 12, 2, -1},
      {"Ctrl+minus", -100, 100, 7, 1, -1, {{kKeyMinus, kCtrl}, {kKeyNumPadMinus, kCtrl}}, 7, 1, -1},
      {"Ctrl+plus", -100, 100, -7, 1, -1, {{kKeyNumPadPlus, kCtrl}, {kKeyPlus, kCtrl | kShift}}, -7, 1, -1},
      {"Ctrl+backspace", 0, 1000, 123, 2, -1, {{kKeyBackspace, kCtrl}}, 123, 2, -1},
      {"Ctrl+Alt+V is no paste", 0, 1000, 12, 2, -1, {{'V', kCtrl | kAlt}}, 12, 2, -1},
      {"Ctrl moves the caret", 0, 1000, 123, 1, -1, {{kKeyEnd, kCtrl}}, 123, 3, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CEditFixture edit(c.value, c.minimum, c.maximum);
    int32_t& variable = edit.variable;
    CValueEditBox& box = edit.box;
    box.SetCaret(c.caret);
    box.SetAnchor(c.anchor);
    for (const CKey& key : c.keys) Press(box, key);
    EXPECT_EQ(variable, c.wantValue);
    EXPECT_EQ(box.GetCaret(), c.wantCaret);
    EXPECT_EQ(box.GetAnchor(), c.wantAnchor);
  }
}

TEST_F(Components, EditBoxClipboard) {
  CEditFixture edit(1234, 0, 999999);
  int32_t& variable = edit.variable;
  CValueHolder& holder = edit.holder;
  CValueEditBox& box = edit.box;
  // Copy and cut take the selection; cut removes it only when the copy worked.
  box.SetCaret(1);
  box.SetAnchor(3);
  Press(box, {'C', kCtrl});
  EXPECT_EQ(clipboard.text, "23");
  EXPECT_EQ(variable, 1234);
  clipboard.refuse = true;
  Press(box, {'X', kCtrl});
  EXPECT_EQ(variable, 1234);
  clipboard.refuse = false;
  Press(box, {'X', kCtrl});
  EXPECT_EQ(variable, 14);
  EXPECT_EQ(box.GetCaret(), 1);
  // Paste at the caret; the caret moves past the pasted text.
  clipboard.text = "99";
  Press(box, {'V', kCtrl});
  EXPECT_EQ(variable, 1994);
  EXPECT_EQ(box.GetCaret(), 3);
  // Without a selection nothing is copied.
  box.SetAnchor(-1);
  clipboard.text = "kept";
  Press(box, {'C', kCtrl});
  EXPECT_EQ(clipboard.text, "kept");
  // A paste that makes the text longer than 20 characters is ignored.
  holder.SetMaximumField(2147483647);
  holder.SetMinimumField(-2147483647);
  clipboard.text = "12345678901234567";
  Press(box, {'V', kCtrl});
  EXPECT_EQ(variable, 1994);
  // An empty clipboard pastes nothing.
  clipboard.holdsText = false;
  Press(box, {'V', kCtrl});
  EXPECT_EQ(variable, 1994);
}

TEST_F(Components, FormatValueKinds) {
  const struct {
    int32_t kind, value;
    const char* text;
  } cases[] = {{0, 5, "5"}, {1, -3, "-3"}, {2, 5, "+5"}, {2, 0, "0"}, {2, -3, "-3"}, {3, 1, "+1"}};
  for (const auto& c : cases) {
    CEditFixture edit(c.value, 0, 0, c.kind);
    EXPECT_EQ(edit.box.FormattedValue(), c.text) << c.kind << " " << c.value;
  }
  // A small buffer holds the start of the text.
  CEditFixture edit(12345, 0, 0);
  char small[3];
  edit.box.FormatValue(small, sizeof small);
  EXPECT_STREQ(small, "12");
}

TEST_F(Components, CaretPositionsFromTheDrawnBoundaries) {
  CEditFixture edit(123, 0, 1000);
  CValueEditBox& box = edit.box;
  box.SetRect(CRect{0, 0, 40, 20});
  ControlDraw painter(&edit.owner);
  box.Draw(painter);  // right-aligned at 38, 6 pixels a character without a device
  const struct {
    int32_t x, index;
  } cases[] = {{0, 0}, {19, 0}, {20, 1}, {25, 1}, {26, 2}, {32, 3}, {37, 3}, {38, 3}, {60, 3}};
  for (const auto& c : cases) EXPECT_EQ(box.CharIndexAt(c.x), c.index) << c.x;
  // A drag from 1 to 3 selects; dragging back onto the anchor clears it.
  box.OnLeftButtonDown(CPoint{25, 5});
  box.OnMouseDrag(CPoint{37, 5});
  EXPECT_EQ(box.GetAnchor(), 1);
  EXPECT_EQ(box.GetCaret(), 3);
  box.OnMouseDrag(CPoint{25, 5});
  EXPECT_EQ(box.GetAnchor(), -1);
}

TEST_F(Components, OneCaretTimerWhileEditBoxesLive) {
  CProbeControl* owner = OpenOwner(60);
  ASSERT_NE(owner->GetWindow(), nullptr);
  int32_t variable = 0;
  CValueHolder holder(&variable, 0);
  Range(holder, 0, 10);
  EXPECT_EQ(GetValueEditBoxTimer(), nullptr);
  auto first = std::make_unique<CValueEditBox>(owner, &holder);
  auto second = std::make_unique<CValueEditBox>(owner, &holder);
  ASSERT_NE(GetValueEditBoxTimer(), nullptr);
  EXPECT_EQ(timers.GetLive().size(), 1u);
  EXPECT_EQ(timers.GetLive().begin()->second, 500u);
  // The caret blinks only while the owner has the focus.
  const uint32_t id = GetValueEditBoxTimer()->GetId();
  CFakeTimerBackend::Fire(id);
  EXPECT_TRUE(first->IsCaretVisible());
  Focus(*owner);
  const int32_t before = backend.Find(owner->GetWindow())->invalidations;
  CFakeTimerBackend::Fire(id);
  EXPECT_FALSE(first->IsCaretVisible());
  EXPECT_FALSE(second->IsCaretVisible());
  EXPECT_EQ(backend.Find(owner->GetWindow())->invalidations, before + 2);
  first.reset();
  EXPECT_NE(GetValueEditBoxTimer(), nullptr);
  second.reset();
  EXPECT_EQ(GetValueEditBoxTimer(), nullptr);
  EXPECT_TRUE(timers.GetLive().empty());
  CValueEditBox third(owner, &holder);
  EXPECT_NE(GetValueEditBoxTimer(), nullptr);
  EXPECT_EQ(timers.GetLive().size(), 1u);
}

TEST_F(Components, DropDownMenuMapsItemValues) {
  CProbeControl* owner = OpenOwner(100);
  ASSERT_NE(owner->GetWindow(), nullptr);
  int32_t variable = 0;
  CValueHolder holder(&variable, 0);
  CValueDropDownBox box(owner, &holder);
  box.SetRect(CRect{10, 0, 100, 20});
  box.AddItem("A");
  box.AddSeparator();
  box.AddItem("B");  // its value is the count before it
  box.AddItem("C", 25);
  ASSERT_EQ(box.GetItemCount(), 4);
  EXPECT_EQ(box.GetItemValue(2), 2u);
  EXPECT_EQ(box.GetItemValue(99), 25u);
  // The menu: A, a separator, B, C; the current item is checked.
  variable = 25;
  EXPECT_STREQ(box.GetCurrentLabel(), "C");
  menus.choice = 4;
  box.ShowMenu();
  ASSERT_EQ(menus.tracked.size(), 1u);
  const auto& items = menus.tracked[0].items;
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].text, "A");
  EXPECT_EQ(items[1].text, "-");
  EXPECT_EQ(items[2].id, 3);
  EXPECT_TRUE(items[3].checked);
  EXPECT_FALSE(items[0].checked);
  // Choosing an item stores its value, not its index.
  menus.choice = 3;
  box.ShowMenu();
  EXPECT_EQ(variable, 2);
  menus.choice = 4;
  box.ShowMenu();
  EXPECT_EQ(variable, 25);
  menus.choice = 0;
  box.ShowMenu();
  EXPECT_EQ(variable, 25);
  // A value no item has shows the first item.
  variable = 7;
  EXPECT_EQ(box.GetCurrentIndex(), 0);
  // More than 200 items are dropped.
  box.ClearItems();
  for (int32_t i = 0; i < 210; ++i) box.AddItem("x");
  EXPECT_EQ(box.GetItemCount(), 200);
}

TEST_F(Components, LabelTakesTheOwnersTextAndAlignment) {
  CProbeControl owner(nullptr, "owner text", nullptr);
  owner.SetStyle(2);
  CLabel label(&owner);
  EXPECT_STREQ(label.GetText(), "owner text");
  EXPECT_EQ(label.GetAlignment(), 2);
  label.SetText("own");
  label.SetAlignment(0);
  EXPECT_STREQ(label.GetText(), "own");
  EXPECT_EQ(label.GetAlignment(), 0);
  CLabel orphan(nullptr);
  EXPECT_STREQ(orphan.GetText(), "");
  EXPECT_EQ(orphan.GetFontCode(), 0);
}

TEST_F(Components, SliderMapping) {
  int32_t variable = 0;
  CValueHolder holder(&variable, 0);
  Range(holder, 0, 100);
  CSliderBar bar(nullptr, &holder);
  bar.SetRect(CRect{10, 0, 110, 20});  // 101 pixels (10 to 110) for 0 ... 100
  const struct {
    int32_t x, value;
  } toValue[] = {{10, 0}, {110, 100}, {0, 0}, {500, 100}, {60, 50}, {61, 51}};
  for (const auto& c : toValue) EXPECT_EQ(bar.PositionToValue(c.x), c.value) << c.x;
  variable = 100;
  EXPECT_EQ(bar.ValueToPosition(), 110);
  variable = 50;
  EXPECT_EQ(bar.ValueToPosition(), 60);
  // The exact middle between two steps rounds up: 0 ... 1 over 10 pixels.
  holder.SetMaximumField(1);
  bar.SetRect(CRect{0, 0, 10, 20});
  EXPECT_EQ(bar.PositionToValue(4), 0);
  EXPECT_EQ(bar.PositionToValue(5), 1);
  // A zero span or a bar without width maps to the left edge and the minimum.
  holder.SetMinimumField(5);
  holder.SetMaximumField(5);
  variable = 5;
  EXPECT_EQ(bar.ValueToPosition(), 0);
  EXPECT_EQ(bar.PositionToValue(7), 5);
  holder.SetMinimumField(0);
  holder.SetMaximumField(100);
  bar.SetRect(CRect{30, 0, 20, 20});
  EXPECT_EQ(bar.PositionToValue(25), 0);
}

TEST_F(Components, SliderPressJumpsOrGrabs) {
  int32_t variable = 50;
  CValueHolder holder(&variable, 0);
  Range(holder, 0, 100);
  CProbeControl owner(nullptr, "owner", nullptr);
  CSliderBar bar(&owner, &holder);
  bar.SetRect(CRect{0, 0, 100, 20});  // the thumb of 50 is at 50
  bar.OnLeftButtonDown(CPoint{60, 5});
  EXPECT_EQ(variable, 60);  // 10 pixels away: jumps
  EXPECT_EQ(bar.GetGrab(), 0);
  bar.OnLeftButtonDown(CPoint{63, 5});
  EXPECT_EQ(variable, 60);  // 3 pixels away: grabbed with the offset
  EXPECT_EQ(bar.GetGrab(), 3);
  bar.OnMouseDrag(CPoint{73, 5});
  EXPECT_EQ(variable, 70);
  bar.OnLeftButtonUp(CPoint{73, 5});
  EXPECT_EQ(bar.GetGrab(), 0);
  // Half the thumb beyond each end is on the bar.
  EXPECT_TRUE(bar.ContainsPoint(CPoint{-4, 5}));
  EXPECT_FALSE(bar.ContainsPoint(CPoint{-5, 5}));
  EXPECT_TRUE(bar.ContainsPoint(CPoint{104, 20}));
}

TEST_F(Components, TextBoxCopiesIntoItsBoundBuffer) {
  CTextBox* box = dialog.Add<CTextBox>(&dialog, "");
  box->SetRect(CRect{0, 0, 100, 40});
  ASSERT_TRUE(Open());
  backend.Find(box->GetWindow())->text = "abcdef";
  box->CopyTextToBuffer();  // no buffer: nothing happens
  char buffer[5] = "zzzz";
  box->BindBuffer(buffer, sizeof buffer);
  EXPECT_EQ(box->GetBoundBuffer(), buffer);
  box->CopyTextToBuffer();
  EXPECT_STREQ(buffer, "abc");  // at most size - 2 characters
}

}  // namespace
