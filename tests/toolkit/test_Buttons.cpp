// Buttons over the headless backend: the repeat schedule on a set clock, clicks on the
// edges and outside, commands up the tree, redraws only on a state change, and the
// drawing decisions by frame style and state.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "toolkit/DialogButtons.h"
#include "toolkit/HeadlessBackend.h"
#include "toolkit/PainterFixtures.h"
#include "toolkit/PushButtons.h"
#include "toolkit/ToolkitProbes.h"

namespace {

// Thread timers on a clock the test sets: a timer started at t with period p ticks at
// t + p, t + 2p, ...
class CClockedTimers : public CTimerBackend {
 public:
  uint32_t Set(uint32_t periodMs) override {
    const uint32_t id = fNextId++;
    fTimers[id] = CEntry{periodMs, now + periodMs};
    return id;
  }
  void Kill(uint32_t id) override { fTimers.erase(id); }
  // Moves the clock on one millisecond at a time, ticking what is due.
  void AdvanceTo(uint32_t time) {
    while (now < time) {
      ++now;
      std::vector<uint32_t> due;
      for (auto& [id, entry] : fTimers) {
        if (entry.due == now) due.push_back(id);
      }
      for (uint32_t id : due) {
        auto it = fTimers.find(id);
        if (it == fTimers.end()) continue;
        it->second.due += it->second.period;
        CTimer::TimerProc(id);
      }
    }
  }
  size_t LiveCount() const { return fTimers.size(); }
  uint32_t now = 0;

 private:
  struct CEntry {
    uint32_t period;
    uint32_t due;
  };
  uint32_t fNextId = 1;
  std::map<uint32_t, CEntry> fTimers;
};

// A spin-like button that acts on every press and notes the time.
class CPressRecorder : public CPushButton {
 public:
  CPressRecorder(CGenericControl* parent, const CClockedTimers* clock) : CPushButton(parent, "+"), fClock(clock) {}
  void OnLeftButtonDown(CPoint point) override {
    CPushButton::OnLeftButtonDown(point);
    presses.push_back(fClock->now);
  }
  std::vector<uint32_t> presses;

 private:
  const CClockedTimers* fClock;
};

class CCommandDialog : public CProbeDialog {
 public:
  bool OnCommand(CGenericControl* source, CPoint, int32_t id) override {
    commands.push_back(std::string(source->GetText()) + ":" + std::to_string(id));
    return true;
  }
  std::vector<std::string> commands;
};

class Buttons : public ::testing::Test, public CHeadlessTest {
 protected:
  void SetUp() override { previousTimers = SetTimerBackend(&clock); }
  void TearDown() override { SetTimerBackend(previousTimers); }
  template <typename T, typename... Args>
  T* Realised(Args&&... args) {
    T* button = dialog.Add<T>(&dialog, std::forward<Args>(args)...);
    button->SetRect(CRect{10, 10, 50, 30});
    return button;
  }
  void Press(CGenericButton& button, CPoint point = {5, 5}) {
    dialog.SetActiveChild(&button);
    button.OnLeftButtonDown(point);
  }
  void Release(CGenericButton& button, CPoint point) {
    dialog.SetActiveChild(nullptr);
    button.OnLeftButtonUp(point);
  }
  int32_t Invalidations(CGenericControl& c) { return backend.Find(c.GetWindow())->invalidations; }

  CClockedTimers clock;
  CTimerBackend* previousTimers = nullptr;
  CCommandDialog dialog;
};

TEST_F(Buttons, HeldButtonRepeatsAt500ThenEvery100Ms) {
  auto* button = Realised<CPressRecorder>(&clock);
  button->SetRepeatOnHold(true);
  Press(*button);
  clock.AdvanceTo(750);
  EXPECT_EQ(button->presses, (std::vector<uint32_t>{0, 500, 600, 700}));
  Release(*button, CPoint{5, 5});
  clock.AdvanceTo(2000);
  EXPECT_EQ(button->presses.size(), 4u);
  EXPECT_EQ(clock.LiveCount(), 0u);

  // Disabled while held: the next tick stops the repeat without acting.
  button->presses.clear();
  clock.now = 0;
  Press(*button);
  clock.AdvanceTo(550);
  button->Enable(false);
  clock.AdvanceTo(1000);
  EXPECT_EQ(button->presses, (std::vector<uint32_t>{0, 500}));
  EXPECT_EQ(clock.LiveCount(), 0u);
  EXPECT_FALSE(button->GetRepeatTimer().IsRepeating());
}

TEST_F(Buttons, WithoutRepeatOnHoldNoTimerRuns) {
  auto* button = Realised<CPressRecorder>(&clock);
  Press(*button);
  EXPECT_EQ(clock.LiveCount(), 0u);
  clock.AdvanceTo(1000);
  EXPECT_EQ(button->presses, (std::vector<uint32_t>{0}));
}

TEST_F(Buttons, AReleaseOnTheEdgeClicksAndOutsideDoesNot) {
  ASSERT_TRUE(dialog.CreateModeless(nullptr, nullptr, false));
  auto* button = Realised<CPushButton>("go");
  button->SetCommandId(77);
  // The client area is 40 × 20: both edges count.
  const struct {
    CPoint at;
    bool clicks;
  } cases[] = {{{0, 0}, true},   {{40, 20}, true},  {{40, 0}, true},  {{0, 20}, true},
               {{20, 10}, true}, {{41, 10}, false}, {{20, 21}, false}, {{-1, 5}, false}};
  for (const auto& c : cases) {
    dialog.commands.clear();
    Press(*button);
    Release(*button, c.at);
    EXPECT_EQ(dialog.commands, c.clicks ? std::vector<std::string>{"go:77"} : std::vector<std::string>{})
        << c.at.x << "," << c.at.y;
  }
  // Command id 0: the click sends nothing.
  button->SetCommandId(0);
  dialog.commands.clear();
  Press(*button);
  Release(*button, CPoint{3, 3});
  EXPECT_TRUE(dialog.commands.empty());
}

TEST_F(Buttons, RedrawOnlyWhenTheDrawStateChanges) {
  auto* button = Realised<CPushButton>("b");
  dialog.Realize(false);
  ASSERT_TRUE(dialog.CreateModeless(nullptr, nullptr, false));
  ASSERT_NE(button->GetWindow(), nullptr);
  const int32_t start = Invalidations(*button);
  button->OnMouseMove(CPoint{1, 1});  // the first move always redraws
  EXPECT_EQ(Invalidations(*button), start + 1);
  button->OnMouseMove(CPoint{2, 1});
  button->OnMouseDrag(CPoint{3, 1});
  EXPECT_EQ(Invalidations(*button), start + 1);
  button->SetHovered(true);  // the window procedure sets the flag before the move
  button->OnMouseMove(CPoint{4, 1});
  EXPECT_EQ(Invalidations(*button), start + 2);
  button->OnMouseMove(CPoint{5, 1});
  EXPECT_EQ(Invalidations(*button), start + 2);
  // Enter and leave always redraw and remember; a move after them redraws only on change.
  button->OnMouseLeave();
  EXPECT_EQ(Invalidations(*button), start + 3);
  button->OnMouseMove(CPoint{5, 1});
  EXPECT_EQ(Invalidations(*button), start + 3);
  dialog.SetActiveChild(button);
  button->OnMouseDrag(CPoint{6, 1});
  EXPECT_EQ(Invalidations(*button), start + 4);
  EXPECT_EQ(button->GetDrawState(), CGenericButton::kStateEnabled | CGenericButton::kStatePressed |
                                        CGenericButton::kStateHovered);
}

TEST_F(Buttons, DefaultPushButtonDrawsFocusedInALighterColour) {
  CThemeApplication application(kThemeBlack, 80);
  dialog.SetApplication(&application);
  auto* button = Realised<CPushButton>("OK");
  CRecordingPainter painter(button);
  EXPECT_FALSE(button->DrawsAsFocused());
  EXPECT_EQ(button->GetTextColour(painter), painter.TextColor());
  button->SetDefault(true);
  EXPECT_TRUE(button->DrawsAsFocused());
  EXPECT_EQ(button->GetTextColour(painter), MakeGrey8(151));  // role 8 (96) lightened twice
  button->Draw(painter);
  // Buffered; the framed face with the focus outline in that colour; centred text.
  EXPECT_EQ(painter.calls.front(), "begin");
  EXPECT_EQ(painter.calls[1], "frame 0,0,40,20 0E0E0E");  // Lighten of the black background
  EXPECT_EQ(painter.calls[5], "frame 1,1,38,18 979797");
  EXPECT_EQ(painter.calls[6], "text 'OK' font0 align1 2,2,38,18 DBDBDB");
  EXPECT_EQ(painter.calls.back(), "end");
}

TEST_F(Buttons, FrameStyleOneShowsAFaceOnlyWhileHovered) {
  CThemeApplication application(kThemeSilver, 80);
  dialog.SetApplication(&application);
  auto* button = Realised<CGenericButton>("");
  button->SetFrameStyle(CGenericButton::kFrameOnHover);
  button->SetBitmapId(601);
  button->SetDisabledBitmapId(611);
  CRecordingPainter idle(button);
  button->Draw(idle);
  EXPECT_EQ(idle.calls, (std::vector<std::string>{"begin", "fill 0,0,40,20 E7E7E7", "frame 0,0,40,20 FFFFFF",
                                                  "bitmap 601 2,2,38,18", "end"}));
  button->SetHovered(true);
  CRecordingPainter hovered(button);
  button->Draw(hovered);
  EXPECT_EQ(hovered.calls[1], "frame 0,0,40,20 FFFFFF");  // Lighten(231) clamps
  button->Enable(false);
  CRecordingPainter disabled(button);
  button->Draw(disabled);
  EXPECT_EQ(disabled.calls[disabled.calls.size() - 2], "bitmap 611 2,2,38,18");
}

TEST_F(Buttons, BitmapBesideTheText) {
  auto* button = Realised<CPushButton>("Tx");  // 40 × 20: inner 2,2,38,18
  button->SetBitmapId(2007);
  const struct {
    int32_t position;
    int32_t align;
    const char* bitmap;
    const char* text;
  } cases[] = {
      {CGenericButton::kImageLeft, kTextCentre, "bitmap 2007 4,2,20,18", "22,2,38,18"},
      {CGenericButton::kImageLeft, kTextLeft, "bitmap 2007 2,2,18,18", "20,2,38,18"},
      {CGenericButton::kImageRight, kTextCentre, "bitmap 2007 20,2,36,18", "2,2,18,18"},
      {CGenericButton::kImageTop, kTextLeft, "bitmap 2007 2,2,38,18", "2,20,38,18"},
  };
  for (const auto& c : cases) {
    button->SetImagePosition(c.position);
    button->SetStyle(c.align);
    CRecordingPainter painter(button);
    button->DrawFace(painter, CRect{0, 0, 40, 20});
    ASSERT_EQ(painter.calls.size(), 2u);
    EXPECT_EQ(painter.calls[0], c.bitmap) << c.position << "/" << c.align;
    EXPECT_NE(painter.calls[1].find(c.text), std::string::npos) << painter.calls[1];
  }
}

TEST_F(Buttons, DropDownPartsHandInputToTheirOwner) {
  CCallLog log;
  auto* owner = dialog.Add<CProbeControl>(&dialog, "owner", &log);
  owner->SetRect(CRect{100, 40, 260, 62});
  auto* arrow = dialog.Add<CMenuButton>(&dialog, owner);
  arrow->SetRect(CRect{0, 0, 5, 5});  // ignored: the owner places it
  EXPECT_EQ(*arrow->GetRect(), (CRect{}));
  arrow->PlaceAtOwner();
  EXPECT_EQ(*arrow->GetRect(), (CRect{241, 40, 260, 62}));
  arrow->OnLeftButtonDown(CPoint{1, 2});
  arrow->OnLeftButtonUp(CPoint{1, 2});  // a click inside goes to the owner only
  arrow->OnKeyDown(40);
  arrow->OnMouseWheel(CPoint{1, 2}, 120);
  EXPECT_EQ(log, (CCallLog{"owner:LeftDown", "owner:LeftUp", "owner:KeyDown40", "owner:Wheel120"}));

  // The face shows the selected item of its drop-down (the drop-down tests); with an
  // owner that is none it shows nothing after its two blanks.
  auto* face = dialog.Add<CSelectionButton>(&dialog, owner);
  face->UpdateCaption();
  EXPECT_STREQ(face->GetText(), "  ");
  EXPECT_EQ(face->GetStyle(), kTextLeft);

  CRecordingPainter painter(arrow);
  arrow->Draw(painter);
  // The down arrow centred in 19 × 22: points (9, 13), (5, 9), (13, 9).
  EXPECT_NE(std::find_if(painter.calls.begin(), painter.calls.end(),
                         [](const std::string& c) { return c.rfind("polygon 9,13 5,9 13,9 ", 0) == 0; }),
            painter.calls.end());
}

TEST_F(Buttons, TabCloseButtonLooksAsTheTabBarSays) {
  auto* tab = dialog.Add<CGenericContainer>(&dialog, "tab");
  auto* close = static_cast<CTabCloseButton*>(tab->AddChild(std::make_unique<CTabCloseButton>(tab, tab)));
  EXPECT_STREQ(close->GetText(), "x");
  close->OnClick(CPoint{});
  EXPECT_TRUE(close->IsCloseRequested());
  tab->Enable(false);
  EXPECT_FALSE(close->IsEnabled());
  tab->Enable(true);
  close->SetHoverLook(true);
  close->SetPressedLook(true);
  EXPECT_EQ(close->GetDrawState(), CGenericButton::kStateEnabled | CGenericButton::kStatePressed |
                                       CGenericButton::kStateHovered);
  CRecordingPainter painter(close);
  painter.SetTheme(kThemeSilver);
  close->DrawFace(painter, CRect{0, 0, 15, 15});
  // Moved 1 right and down: centre (8, 7); the cross 5 × 5, the hover frame around it.
  EXPECT_EQ(painter.calls, (std::vector<std::string>{"line 6,5-10,9 000000", "line 10,5-6,9 000000",
                                                     "frame 3,2,14,13 000000"}));
}

// ---- OK, Cancel and the bar ---------------------------------------------------------------------

TEST_F(Buttons, OKAndCancelSitInTheBottomStrip) {
  dialog.SetRect(CRect{0, 0, 400, 300});
  COKButton* ok = dialog.AddOKButton();
  CCancelButton* cancel = dialog.AddCancelButton();
  ASSERT_TRUE(ok && cancel);
  EXPECT_STREQ(ok->GetText(), "\xBA\xC3");          // "好" in GBK
  EXPECT_STREQ(cancel->GetText(), "\xC8\xA1\xCF\xFB");  // "取消"
  EXPECT_TRUE(ok->IsDefault());
  EXPECT_FALSE(cancel->IsDefault());
  EXPECT_EQ(dialog.GetOKButton(), ok);
  EXPECT_EQ(dialog.GetCancelButton(), cancel);
  auto* other = dialog.Add<CProbeControl>(&dialog, "content", nullptr);
  other->SetHeight(30);
  dialog.SetupButtonBar(kLayoutIndependent, 2, nullptr, false);
  // Strip 257..300, 20 in from both ends, centred in its height; Cancel at the right
  // end, OK 5 pixels left of it.
  EXPECT_EQ(*cancel->GetRect(), (CRect{290, 267, 380, 289}));
  EXPECT_EQ(*ok->GetRect(), (CRect{195, 267, 285, 289}));
  EXPECT_EQ(*other->GetRect(), (CRect{0, 0, 400, 300}));  // fills the dialog, the bar kept out

  // Vertical, in a given rectangle: top down from the top.
  const CRect column{300, 20, 400, 200};
  dialog.LayoutButtonBar(&column, true);
  EXPECT_EQ(*ok->GetRect(), (CRect{305, 20, 395, 42}));
  EXPECT_EQ(*cancel->GetRect(), (CRect{305, 47, 395, 69}));

  // Insets move the bar's rectangle in from each edge.
  const CRect insets{20, 10, -20, 0};
  dialog.SetupButtonBar(kLayoutIndependent, 0, &insets, true);
  EXPECT_EQ(*ok->GetRect(), (CRect{155, 10, 245, 32}));  // centred in 20..380, from the top
  EXPECT_EQ(*cancel->GetRect(), (CRect{155, 37, 245, 59}));
}

TEST_F(Buttons, OKAndCancelCloseThroughTheirDialog) {
  ASSERT_TRUE(dialog.CreateModeless(nullptr, nullptr, false));
  COKButton* ok = dialog.AddOKButton();
  dialog.allowOK = false;
  ok->OnClick(CPoint{});
  EXPECT_EQ(dialog.GetResult(), CGenericDialog::kResultNone);
  EXPECT_NE(dialog.GetWindow(), nullptr);
  dialog.allowOK = true;
  ok->OnClick(CPoint{});
  EXPECT_EQ(dialog.GetResult(), CGenericDialog::kResultOK);

  CCommandDialog second;
  ASSERT_TRUE(second.CreateModeless(nullptr, nullptr, false));
  second.AddCancelButton()->OnClick(CPoint{});
  EXPECT_EQ(second.GetResult(), CGenericDialog::kResultCancel);
}

}  // namespace
