// The modal loop under Wine: how each way of ending comes out and what the owner is
// left with, nested dialogs, a quit request, the wheel receiver, the Tab order, client
// sizes against the work area, the resizing grip, and the host window of a main dialog.
#include "UiTest.h"

#include "host/PluginGlobals.h"

namespace {

// A key goes to the window with the focus, as a user's would. Under load the new
// dialog may not have taken the focus yet when the script runs, so give it first.
void PostKeyToDialog(HWND dialog, UINT virtualKey) {
  // GetFocus reports the calling thread's focus window. A focus on a child of the dialog is left
  // alone, so the key reaches that control; SetFocus is called only when the focus is outside the
  // dialog altogether.
  HWND focus = GetFocus();
  if (focus != dialog && !IsChild(dialog, focus)) SetFocus(dialog);
  PostKey(WM_KEYDOWN, virtualKey);
}

// One row of the table below: `end` starts the ending from inside the running loop, `result` is
// what GetResult must give afterwards, and `hook` is the log entry that must appear exactly once.
struct COutcome {
  const char* name;
  std::function<void(HWND)> end;  // given the dialog window
  // 1 for OK, 2 for cancel and 0 for the close box. The close box shares the OnDialogCancel hook
  // with Escape and Cancel, so the number alone tells them apart.
  int32_t result;
  const char* hook;
};

}  // namespace

TEST_F(Win32Ui, EveryWayOfEndingGivesItsResultAndLeavesTheOwnerEnabledAndActive) {
  const COutcome cases[] = {
      {"Escape", [](HWND w) { PostKeyToDialog(w, VK_ESCAPE); }, 2, "OnDialogCancel"},
      {"OK", [](HWND w) { PostMessageA(w, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0); }, 1, "OnDialogOK"},
      {"Cancel", [](HWND w) { PostMessageA(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0); }, 2,
       "OnDialogCancel"},
      {"close box", [](HWND w) { PostMessageA(w, WM_CLOSE, 0, 0); }, 0, "OnDialogCancel"},
      {"Enter", [](HWND w) { PostKeyToDialog(w, VK_RETURN); }, 1, "OnDialogOK"},
  };
  CProbeDialog owner;
  ASSERT_TRUE(owner.CreateModeless(nullptr, nullptr, false));
  ShowAt(owner, 100, 100, 500, 400);
  for (const COutcome& c : cases) {
    SCOPED_TRACE(c.name);
    // Activation is set anew for each case, so that every dialog starts from an active owner and
    // the check after DoModal compares with a known state.
    SetActiveWindow(ToHwnd(owner.GetWindow()));
    CCallLog log;
    CProbeDialog dialog(&log);
    bool ownerDisabled = false;
    // The script has to exist before DoModal, because that call returns only once the dialog has
    // ended. The first step samples the owner while the dialog is up, the second ends the dialog.
    CScript script({
        [&] { ownerDisabled = !IsWindowEnabled(ToHwnd(owner.GetWindow())); },
        [&] { c.end(ToHwnd(dialog.GetWindow())); },
    });
    const bool ok = dialog.DoModal(&owner, "outcome", c.result == 0);  // a close box needs a system menu
    // DoModal's return value is true for result 1 alone; results 0 and 2 both come out as false,
    // and GetResult keeps them apart.
    EXPECT_EQ(ok, c.result == 1);
    EXPECT_EQ(dialog.GetResult(), c.result);
    EXPECT_EQ(Count(log, c.hook), 1u);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(ToHwnd(owner.GetWindow())));
    EXPECT_EQ(GetActiveWindow(), ToHwnd(owner.GetWindow()));
    // The window is gone by now, while the dialog object still answers for its result.
    EXPECT_EQ(dialog.GetWindow(), nullptr);
  }
  owner.Close(2);
}

TEST_F(Win32Ui, ANestedModalDialogHandsTheOuterOneBack) {
  CProbeDialog outer;
  CProbeDialog inner;
  bool outerDisabled = false;
  bool outerBack = false;
  bool innerOk = false;
  CScript script({
      [&] {
        // This step blocks in inner.DoModal, which runs a second loop inside the outer one, so the
        // inner dialog needs a script of its own, set up before the call.
        CScript innerScript({
            [&] { outerDisabled = !IsWindowEnabled(ToHwnd(outer.GetWindow())); },
            [&] { PostMessageA(ToHwnd(inner.GetWindow()), WM_COMMAND, IDOK, 0); },
        });
        innerOk = inner.DoModal(&outer, "inner", false);
        // Read straight after the inner loop returns and before the outer dialog gets its cancel
        // command, so it shows what the inner dialog left behind: the outer window enabled and
        // active again.
        outerBack = IsWindowEnabled(ToHwnd(outer.GetWindow())) &&
                    GetActiveWindow() == ToHwnd(outer.GetWindow());
      },
      [&] { PostMessageA(ToHwnd(outer.GetWindow()), WM_COMMAND, IDCANCEL, 0); },
  });
  EXPECT_FALSE(outer.DoModal(nullptr, "outer", false));
  EXPECT_TRUE(innerOk);
  EXPECT_TRUE(outerDisabled);
  EXPECT_TRUE(outerBack);
  EXPECT_EQ(outer.GetResult(), 2);
}

TEST_F(Win32Ui, AQuitRequestEndsTheDialogAsCancelledAndIsPostedAgain) {
  CCallLog log;
  CProbeDialog dialog(&log);
  // The quit message is taken by the dialog's own loop. It must be posted again, or a loop further
  // out would never learn that the program should end.
  CScript script({[] { PostQuitMessage(7); }});
  EXPECT_FALSE(dialog.DoModal(nullptr, "quit", false));
  EXPECT_EQ(dialog.GetResult(), 2);
  EXPECT_EQ(Count(log, "OnDialogCancel"), 1u);
  MSG message;
  // PM_REMOVE also takes the repeated quit out of the thread's queue; left there, it would end the
  // loop of the next dialog on this thread. The exit code 7 must have survived the second posting.
  ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 7u);
}

TEST_F(Win32Ui, TheWheelGoesToThePlainControlUnderTheCursorElseToTheFocusedBoundOne) {
  CCallLog log;
  CProbeDialog dialog(&log);
  CProbeOptions boundOptions;
  boundOptions.bound = true;
  boundOptions.focusable = true;
  CProbeControl *plain = nullptr, *bound = nullptr, *otherBound = nullptr;
  // The callback fills the three pointers while the dialog is being built. The script steps
  // capture them by reference, so they see the controls although the pointers are still null when
  // the script is made.
  dialog.build = [&](CProbeDialog& d) {
    plain = d.Add<CProbeControl>(&d, "plain", &log);
    plain->SetRect(CRect{10, 10, 110, 60});
    bound = d.Add<CProbeControl>(&d, "bound", &log, boundOptions);
    bound->SetRect(CRect{10, 100, 110, 150});
    otherBound = d.Add<CProbeControl>(&d, "other", &log, boundOptions);
    otherBound->SetRect(CRect{150, 100, 250, 150});
  };
  // The deltas -120, 120 and 240 differ so that each log entry can be traced to one posting. The
  // focus goes to `bound` first, since it is the receiver expected for the last two.
  CScript script({
      [&] { ::SetFocus(ToHwnd(bound->GetWindow())); },
      [&] { PostWheel(CentreOf(plain->GetWindow()), -120); },
      [&] { PostWheel(CentreOf(otherBound->GetWindow()), 120); },  // bound: the focused one gets it
      [&] {
        RECT r = ScreenRectOf(dialog.GetWindow());
        PostWheel(POINT{r.right - 30, r.bottom - 30}, 240);  // over no control
      },
      [&] { PostMessageA(ToHwnd(dialog.GetWindow()), WM_COMMAND, IDCANCEL, 0); },
  });
  dialog.DoModal(nullptr, "wheel", false);
  EXPECT_EQ(Count(log, "plain:Wheel-120"), 1u);
  EXPECT_EQ(Count(log, "bound:Wheel120"), 1u);
  EXPECT_EQ(Count(log, "other:Wheel120"), 0u);
  EXPECT_EQ(Count(log, "bound:Wheel240"), 1u);
}

TEST_F(Win32Ui, TabWalksTheFocusableControlsAndWraps) {
  CProbeOptions focusable;
  focusable.focusable = true;
  CProbeControl *f1 = nullptr, *hidden = nullptr, *f3 = nullptr;
  CProbeDialog dialog;
  dialog.build = [&](CProbeDialog& d) {
    // Not focusable, so Tab must pass it by although it was added first; the hidden f2 must be
    // passed by as well. That leaves f1 and f3 as the stops.
    d.Add<CProbeControl>(&d, "plain", nullptr)->SetRect(CRect{10, 10, 60, 30});
    f1 = d.Add<CProbeControl>(&d, "f1", nullptr, focusable);
    f1->SetRect(CRect{10, 40, 60, 60});
    hidden = d.Add<CProbeControl>(&d, "f2", nullptr, focusable);
    hidden->Show(false);
    f3 = d.Add<CProbeControl>(&d, "f3", nullptr, focusable);
    f3->SetRect(CRect{10, 70, 60, 90});
  };
  std::vector<HWND> seen;
  HWND w1 = nullptr, w3 = nullptr;
  auto note = [&] { seen.push_back(GetFocus()); };
  CScript script({
      [&] {
        // The handles are noted while the dialog is up, because its windows no longer exist when
        // the comparisons run after DoModal.
        w1 = ToHwnd(f1->GetWindow());
        w3 = ToHwnd(f3->GetWindow());
        note();  // the first focusable control has the focus from the start
      },
      [] { PostKey(WM_KEYDOWN, VK_TAB); },
      note,
      [] { PostKey(WM_KEYDOWN, VK_TAB); },
      note,
      [] { PostKey(WM_KEYDOWN, VK_TAB, true); },
      note,
      [&] {
        // The last Tab was posted with a modifier held down; it is released here so that it does
        // not colour later input.
        SetModifierKeys(false, false, false);
        PostMessageA(ToHwnd(dialog.GetWindow()), WM_COMMAND, IDCANCEL, 0);
      },
  });
  dialog.DoModal(nullptr, "tab", false);
  // Done once more outside the script, which covers a dialog that ended before the step above had
  // its turn.
  SetModifierKeys(false, false, false);
  // An assertion, because the lines below index the vector. The expected path is f1 at the start,
  // f3 after Tab, f1 after the wrap, and f3 after the Tab with the modifier.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], w1);
  EXPECT_EQ(seen[1], w3);
  EXPECT_EQ(seen[2], w1);
  EXPECT_EQ(seen[3], w3);
}

TEST_F(Win32Ui, ClientSizesAreClampedToTheWorkAreaRaisedToTheMinimumAndCentred) {
  CProbeDialog dialog;
  RECT work{};
  RECT huge{}, centred{}, centredClient{}, raisedClient{};
  CScript script({
      [&] {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        // The work area is that of the monitor the dialog stands on, and cbSize must be set before
        // the call or it fails.
        GetMonitorInfoA(MonitorFromWindow(ToHwnd(dialog.GetWindow()), MONITOR_DEFAULTTONEAREST), &info);
        work = info.rcWork;
        // Larger than the work area in both directions, so the outer window rectangle, not the
        // client area, must end up equal to the work area.
        dialog.SetClientSize(5000, 5000, true);
        GetWindowRect(ToHwnd(dialog.GetWindow()), &huge);
        dialog.SetClientSize(300, 200, true);
        GetWindowRect(ToHwnd(dialog.GetWindow()), &centred);
        GetClientRect(ToHwnd(dialog.GetWindow()), &centredClient);
        // The limits are set before the next size request: 100 by 100 is below 420 by 330 in both
        // directions, so both client measures must be raised.
        dialog.SetSizeLimits(420, 330, 0, 0);
        dialog.SetClientSize(100, 100, true);
        GetClientRect(ToHwnd(dialog.GetWindow()), &raisedClient);
      },
      [&] { PostMessageA(ToHwnd(dialog.GetWindow()), WM_COMMAND, IDCANCEL, 0); },
  });
  dialog.DoModal(nullptr, "sizes", true);
  EXPECT_EQ(huge.left, work.left);
  EXPECT_EQ(huge.top, work.top);
  EXPECT_EQ(huge.right, work.right);
  EXPECT_EQ(huge.bottom, work.bottom);
  EXPECT_EQ(centredClient.right, 300);
  EXPECT_EQ(centredClient.bottom, 200);
  // Centring counts the whole window with its frame. With a work area from 0 to 1024 and a window
  // 304 wide, the left edge is (0 + 1024 - 304) / 2 = 360.
  EXPECT_EQ(centred.left, (work.left + work.right - (centred.right - centred.left)) / 2);
  EXPECT_EQ(centred.top, (work.top + work.bottom - (centred.bottom - centred.top)) / 2);
  EXPECT_EQ(raisedClient.right, 420);
  EXPECT_EQ(raisedClient.bottom, 330);
}

TEST_F(Win32Ui, TheGripResizesFromTheLastEighteenPixelsOnly) {
  CProbeDialog dialog;
  RECT before{}, afterGrip{}, afterOutside{};
  bool maximisedKept = false;
  // Looks the handle up on every call, since there is no window until DoModal has created it.
  auto window = [&] { return ToHwnd(dialog.GetWindow()); };
  CScript script({
      [&] {
        dialog.SetClientSize(400, 300, true);
        GetWindowRect(window(), &before);
        // Pressed 17 pixels in from both edges and dragged to 23 beyond the right and 13 beyond
        // the bottom: the pointer travels 17 + 23 = 40 across and 17 + 13 = 30 down, and the
        // window must grow by just that.
        PostMouse(WM_LBUTTONDOWN, POINT{before.right - 17, before.bottom - 17}, MK_LBUTTON);
      },
      [&] { PostMouse(WM_MOUSEMOVE, POINT{before.right + 23, before.bottom + 13}, MK_LBUTTON); },
      [&] { PostMouse(WM_LBUTTONUP, POINT{before.right + 23, before.bottom + 13}); },
      [&] {
        GetWindowRect(window(), &afterGrip);
        // One pixel further left than the first press, measured from the new right edge. The
        // height is still within the grip, so this shows that both coordinates have to be inside
        // it.
        PostMouse(WM_LBUTTONDOWN, POINT{afterGrip.right - 18, afterGrip.bottom - 5}, MK_LBUTTON);
      },
      [&] { PostMouse(WM_MOUSEMOVE, POINT{afterGrip.right + 30, afterGrip.bottom + 30}, MK_LBUTTON); },
      [&] { PostMouse(WM_LBUTTONUP, POINT{afterGrip.right + 30, afterGrip.bottom + 30}); },
      [&] {
        GetWindowRect(window(), &afterOutside);
        dialog.Maximize();
      },
      [&] {
        RECT r;
        GetWindowRect(window(), &r);
        // Near the corner of the maximised window, where a press would otherwise start a resize;
        // the drag to (200, 200) must leave the window maximised.
        PostMouse(WM_LBUTTONDOWN, POINT{r.right - 3, r.bottom - 3}, MK_LBUTTON);
      },
      [&] { PostMouse(WM_MOUSEMOVE, POINT{200, 200}, MK_LBUTTON); },
      [&] { PostMouse(WM_LBUTTONUP, POINT{200, 200}); },
      [&] {
        maximisedKept = IsZoomed(window()) != FALSE;
        SetCursorPos(5, 5);
        PostMessageA(window(), WM_COMMAND, IDCANCEL, 0);
      },
  });
  dialog.DoModal(nullptr, "grip", true);
  EXPECT_EQ(afterGrip.right - afterGrip.left, before.right - before.left + 40);
  EXPECT_EQ(afterGrip.bottom - afterGrip.top, before.bottom - before.top + 30);
  EXPECT_EQ(afterOutside.right, afterGrip.right);
  EXPECT_EQ(afterOutside.bottom, afterGrip.bottom);
  EXPECT_TRUE(maximisedKept);
}

TEST_F(Win32Ui, TheMainDialogKeepsTheHostWindowDisabledWhileItRuns) {
  HWND host = MakePlainTopLevel("host", RECT{0, 0, 800, 600});
  ASSERT_NE(host, nullptr);
  SetActiveWindow(host);
  // DoModal gets no owner below, so the main dialog has to find the host window through the global
  // record, whose platform data carries the handle as an integer.
  gm::host::PlatformData platform{reinterpret_cast<intptr_t>(host)};
  auto record = std::make_unique<gm::host::FilterRecord>();
  record->platformData = &platform;
  gFilterRecord = record.get();
  CProbeDialog main;
  main.isMain = true;
  bool hostDisabled = false;
  CScript script({
      [&] { hostDisabled = !IsWindowEnabled(host); },
      [&] { PostMessageA(ToHwnd(main.GetWindow()), WM_COMMAND, IDOK, 0); },
  });
  EXPECT_TRUE(main.DoModal(nullptr, "Grainmend", true));
  // The global is a plain pointer into `record`, so it is cleared before that object is destroyed
  // at the end of the test.
  gFilterRecord = nullptr;
  EXPECT_TRUE(hostDisabled);
  EXPECT_TRUE(IsWindowEnabled(host));
  EXPECT_EQ(GetActiveWindow(), host);
  DestroyWindow(host);
}
