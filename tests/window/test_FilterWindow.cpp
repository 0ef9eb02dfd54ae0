// The filter window run modally over the headless backend: where it opens and how its
// columns sit, what OK and Cancel store, Alt and the reset, the change pipeline and
// the undo list's refresh.
#include <gtest/gtest.h>

#include <map>

#include "WindowFixtures.h"
#include "toolkit/DialogButtons.h"
#include "toolkit/FilterCheckbox.h"
#include "toolkit/FilterParamGroup.h"
#include "toolkit/PushButtons.h"
#include "toolkit/ValueEditBox.h"
#include "window/PreviewTabBar.h"

namespace {

class FilterWindow : public CWindowTest {
 protected:
  FilterWindow() { backend.dialogFrame = CRect{4, 26, 4, 4}; }

  CRect WindowRect() {
    CRect rect;
    backend.GetNativeWindowRect(window->GetWindow(), rect);
    return rect;
  }
  CRect ClientRect() {
    CRect rect;
    window->GetClientRectAtOrigin(rect);
    return rect;
  }
  void ClickOK() { window->GetOKButton()->OnClick(CPoint{}); }
  void ClickCancel() { window->GetCancelButton()->OnClick(CPoint{}); }
  const char* CancelText() { return window->GetCancelButton()->GetText(); }
};

TEST_F(FilterWindow, AFirstRunOpensCentredAtTheDefaultSizeWithItsThreeColumns) {
  const bool ok = Run({[&] {
    EXPECT_EQ(ClientRect(), (CRect{0, 0, 1050, 752}));
    // Centred in the 1280 x 1024 work area, frame included.
    EXPECT_EQ(WindowRect(), (CRect{111, 121, 1169, 903}));
    EXPECT_EQ(backend.Find(window->GetWindow())->text, "Grainmend");
    int32_t minWidth = 0, minHeight = 0;
    window->GetMinClientSize(minWidth, minHeight);
    EXPECT_EQ(minWidth, 1050);
    EXPECT_EQ(minHeight, 752);

    EXPECT_EQ(ClientRectOf(window->GetPreviewGroup()), (CRect{305, 8, 805, 744}));
    EXPECT_EQ(ClientRectOf(window->GetSideGroup()), (CRect{810, 8, 1042, 744}));
    const CRect settings = ClientRectOf(window->GetSettingsGroup());
    EXPECT_EQ(settings.left, 8);
    EXPECT_EQ(settings.top, 8);
    EXPECT_EQ(settings.bottom, 744);
    EXPECT_LT(settings.right, 305);
    // OK over Cancel below the side group's caption, 20 pixels in from its edges.
    EXPECT_EQ(ClientRectOf(window->GetOKButton()), (CRect{881, 50, 971, 72}));
    EXPECT_EQ(ClientRectOf(window->GetCancelButton()), (CRect{881, 77, 971, 99}));
    EXPECT_STREQ(window->GetOKButton()->GetText(), "好");
    EXPECT_STREQ(CancelText(), "取消");
    // The navigator group at the bottom of the side column.
    const CRect navigator = ClientRectOf(window->GetNavigatorGroup());
    EXPECT_GT(navigator.top, 99);
    EXPECT_LE(navigator.bottom, 744);
    // Fast quality and the full-window view, as the defaults say.
    EXPECT_EQ(window->GetPreviewQuality(), kPreviewFast);
    EXPECT_EQ(window->GetSplitMode(), kSplitNone);
    EXPECT_TRUE(window->GetSplitButton(kSplitNone)->IsChecked());
    EXPECT_FALSE(window->GetSplitButton(kSplitVertical)->IsChecked());
    // The caption buttons line up from the right end of the bar, the last added at
    // that end: the split buttons, then the add-preview button, each 26 wide.
    const CRect full = ClientRectOf(window->GetSplitButton(kSplitNone));
    const CRect vertical = ClientRectOf(window->GetSplitButton(kSplitVertical));
    EXPECT_EQ(full.Width(), 26);
    EXPECT_LT(full.right, vertical.left);
    EXPECT_LT(vertical.right, ClientRectOf(window->GetAddPreviewButton()).left);
    EXPECT_EQ(ClientRectOf(window->GetAddPreviewButton()).Width(), 80);
    // One preview tab: room for more.
    ASSERT_NE(window->GetPreviewTabBar(), nullptr);
    EXPECT_EQ(window->GetPreviewTabBar()->GetTabCount(), 1);
    EXPECT_TRUE(window->GetAddPreviewButton()->IsEnabled());
    ClickOK();
  }});
  EXPECT_TRUE(ok);
}

TEST_F(FilterWindow, AStoredSizeLargerThanTheWorkAreaIsClampedToIt) {
  SetPreference('prWw', 3000);
  SetPreference('prWh', 3000);
  Run({[&] {
    EXPECT_EQ(WindowRect(), (CRect{0, 0, 1280, 1024}));
    EXPECT_EQ(ClientRect(), (CRect{0, 0, 1272, 994}));
    EXPECT_EQ(ClientRectOf(window->GetSideGroup()).right, 1264);
  }});
}

TEST_F(FilterWindow, OnAWorkAreaSmallerThanTheMinimumTheWindowFitsTheScreen) {
  // The size is set before the limits: the window opens on the screen, caption and
  // all, and the minimum holds from the first resize on.
  backend.workArea = CRect{0, 0, 1024, 700};
  Run({[&] {
    EXPECT_EQ(WindowRect(), (CRect{0, 0, 1024, 700}));
    int32_t minWidth = 0, minHeight = 0;
    window->GetMinClientSize(minWidth, minHeight);
    EXPECT_EQ(minWidth, 1050);
  }});
}

TEST_F(FilterWindow, OKStoresTheWindowStateAndCancelStoresNothing) {
  for (const bool ok : {true, false}) {
    window = std::make_unique<CRecordingFilter>(&application);
    SetPreference('prWw', 1200);
    SetPreference('prWh', 800);
    const bool closedWithOK = Run({[&] {
      CImageCheckbox* vertical = window->GetSplitButton(kSplitVertical);
      vertical->OnClick(CPoint{});
      EXPECT_EQ(window->GetSplitMode(), kSplitVertical);
      EXPECT_TRUE(vertical->IsChecked());
      EXPECT_FALSE(window->GetSplitButton(kSplitNone)->IsChecked());
      window->OnCommand(nullptr, CPoint{}, kCommandPrecisePreview);
      backend.Find(window->GetWindow())->rect = CRect{50, 60, 50 + 1308, 60 + 930};
      ok ? ClickOK() : ClickCancel();
    }});
    EXPECT_EQ(closedWithOK, ok);
    EXPECT_EQ(Preference('prWw'), ok ? 1300 : 1200) << ok;
    EXPECT_EQ(Preference('prWh'), ok ? 900 : 800) << ok;
    EXPECT_EQ(Preference('prPs'), ok ? 2 : 0) << ok;
    EXPECT_EQ(Preference('prWz'), 0);
    SetPreference('prPs', 0);
  }
}

TEST_F(FilterWindow, OKWhileMaximisedKeepsTheStoredSize) {
  SetPreference('prWw', 1200);
  SetPreference('prWh', 800);
  Run({[&] {
    backend.zoomed = true;
    ClickOK();
  }});
  EXPECT_EQ(Preference('prWz'), 1);
  EXPECT_EQ(Preference('prWw'), 1200);
  EXPECT_EQ(Preference('prWh'), 800);
}

TEST_F(FilterWindow, AltTurnsCancelIntoAResetThatRecordsOneStepAndKeepsTheWindow) {
  const bool ok = Run({
      [&] {
        clock.AdvanceMs(1000);
        Change('stvK', 40);
        Change('stvB', 5);
        ASSERT_EQ(Session().GetHistory().GetCount(), 1u);
        window->OnAltKeyDown();
        backend.keysDown.insert(kKeyAlt);
        EXPECT_STREQ(CancelText(), "复位");
        clock.AdvanceMs(1000);
        ClickCancel();
      },
      [&] {
        // Still open, the start values back, the reset one step of its own.
        EXPECT_NE(window->GetWindow(), nullptr);
        EXPECT_EQ(Value('stvK').GetCurrentValue(), 100);
        EXPECT_EQ(Value('stvB').GetCurrentValue(), 0);
        const CHistory& history = Session().GetHistory();
        ASSERT_EQ(history.GetCount(), 2u);
        EXPECT_EQ(history[1].GetChangedValues().size(), 2u);
        EXPECT_EQ(history.GetCurrentIndex(), 1);
        EXPECT_STREQ(CancelText(), "复位");  // Alt is still held
        backend.keysDown.erase(kKeyAlt);
        window->OnAltKeyUp();
        EXPECT_STREQ(CancelText(), "取消");
        // Alt let go before the click arrived: reset, and the label comes back.
        window->OnAltKeyDown();
        Change('stvK', 20);
        ClickCancel();
        EXPECT_EQ(Value('stvK').GetCurrentValue(), 100);
        EXPECT_STREQ(CancelText(), "取消");
        EXPECT_FALSE(window->IsAltDown());
      },
      [&] { ClickCancel(); },
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(window->GetResult(), CGenericDialog::kResultCancel);
}

TEST_F(FilterWindow, EveryReportIsDiffedRecordedAndHandedToTheView) {
  Run({[&] {
    // The start: nothing recorded, every value handed over, fast.
    ASSERT_EQ(window->handed.size(), 1u);
    EXPECT_TRUE(window->handed[0].fast);
    EXPECT_EQ(window->handed[0].values.GetCount(), Session().GetValues().GetCount());
    EXPECT_TRUE(Session().GetHistory().IsEmpty());
    EXPECT_EQ(Session().GetHistory().GetBaseValues().GetCount(), Session().GetValues().GetCount());

    clock.AdvanceMs(1000);
    Change('stvK', 70);
    EXPECT_EQ(Session().GetHistory().GetCount(), 1u);
    ASSERT_EQ(window->handed.size(), 2u);
    EXPECT_EQ(FindValueDataById(window->handed[1].values, 'stvK')->GetCurrentValue(), 70);

    // An output option alone: no step and nothing to render.
    clock.AdvanceMs(1000);
    Change('pdOt', 1);
    EXPECT_EQ(Session().GetHistory().GetCount(), 1u);
    EXPECT_EQ(window->handed.size(), 2u);

    // The precise preview: nothing recorded, the same values handed over again.
    window->OnCommand(nullptr, CPoint{}, kCommandPrecisePreview);
    EXPECT_EQ(window->GetPreviewQuality(), kPreviewFast);  // the radio button stores it
    ASSERT_EQ(window->handed.size(), 3u);
    EXPECT_TRUE(window->handed[2].fast);

    // Undo renders the base values and records nothing; redo brings the step back.
    window->Undo();
    EXPECT_EQ(Value('stvK').GetCurrentValue(), 100);
    EXPECT_EQ(Value('pdOt').GetCurrentValue(), 1);  // kept through the history
    EXPECT_EQ(Session().GetHistory().GetCount(), 1u);
    ASSERT_EQ(window->handed.size(), 4u);
    EXPECT_EQ(FindValueDataById(window->handed[3].values, 'stvK')->GetCurrentValue(), 100);
    EXPECT_FALSE(window->CanUndo());
    window->Undo();  // nothing left: nothing happens
    EXPECT_EQ(window->handed.size(), 4u);
    window->Redo();
    EXPECT_EQ(Value('stvK').GetCurrentValue(), 70);
    window->GoToHistoryStep(-1);
    EXPECT_EQ(Value('stvK').GetCurrentValue(), 100);

    // A change after the undo drops the redo tail.
    clock.AdvanceMs(1000);
    Change('stvL', 10);
    ASSERT_EQ(Session().GetHistory().GetCount(), 1u);
    EXPECT_EQ(Session().GetHistory()[0].GetChangedValues()[0].GetId(), 'stvL');
    EXPECT_FALSE(window->CanRedo());

    // A preview switch (history suspended) records nothing and renders.
    window->SetHistorySuspended(true);
    Value('stvL').SetCurrentValue(90);
    window->OnParameterChanged(nullptr, true, true);
    window->SetHistorySuspended(false);
    EXPECT_EQ(Session().GetHistory().GetCount(), 1u);
    EXPECT_EQ(FindValueDataById(window->handed.back().values, 'stvL')->GetCurrentValue(), 90);
    ClickOK();
  }});
}

TEST_F(FilterWindow, TheUndoListIsRefreshedOnceAfterABurstAndAtOnceAfterAnUndo) {
  Run({[&] {
    // The start's report armed the timer.
    ASSERT_NE(window->GetPostUpdateTimer(), nullptr);
    const int32_t refreshesAtStart = window->undoRefreshes;
    for (int32_t value : {90, 80, 70}) {
      clock.AdvanceMs(30);
      Change('stvK', value);
    }
    EXPECT_EQ(window->undoRefreshes, refreshesAtStart);
    // Besides the slider edit boxes' shared timer, only the post-update timer runs.
    std::map<uint32_t, uint32_t> live = timers.GetLive();
    if (CValueEditBoxTimer* boxes = GetValueEditBoxTimer()) live.erase(boxes->GetId());
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live.begin()->first, window->GetPostUpdateTimer()->GetId());
    EXPECT_EQ(live.begin()->second, 50u);
    const uint32_t postUpdate = live.begin()->first;
    CFakeTimerBackend::Fire(postUpdate);
    EXPECT_EQ(window->undoRefreshes, refreshesAtStart + 1);
    EXPECT_EQ(timers.GetLive().count(postUpdate), 0u);  // one refresh, then it stops

    window->Undo();
    EXPECT_EQ(window->undoRefreshes, refreshesAtStart + 2);
    EXPECT_EQ(timers.GetLive().count(postUpdate), 0u);
    ClickOK();
  }});
}

}  // namespace
