// GrainmendProc under Wine: the shared fonts and libraries of the main dialog, the
// answers to commands, drawing items, sizes and caption activation, and messages that
// come before the dialog is bound.
#include "UiTest.h"

#include "toolkit/win32/UiResources.h"

namespace {

// Compares each slot's null state with the argument, so AllFonts(false) is not the negation of
// AllFonts(true): a half-filled table fails both. That makes AllFonts(false) usable as proof that
// nothing is left over.
bool AllFonts(bool present) {
  for (HFONT font : gUiFonts) {
    if ((font != nullptr) != present) return false;
  }
  return true;
}

}  // namespace

TEST_F(Win32Ui, TheMainDialogMakesTheFontsOnceAndReleasesThemWhenItIsDestroyed) {
  ASSERT_TRUE(AllFonts(false));
  // Copies are needed because the shared table is empty again by the time DoModal returns and the
  // expectations run.
  HFONT first[kUiFontCount] = {};
  HFONT duringNested[kUiFontCount] = {};
  HFONT controlFont = nullptr;
  bool librariesLoaded = false;
  CProbeDialog main;
  main.isMain = true;
  CProbeControl* bold = nullptr;
  main.build = [&](CProbeDialog& d) {
    bold = d.Add<CProbeControl>(&d, "bold", nullptr);
    bold->SetFontCode(3);
    bold->SetRect(CRect{10, 10, 100, 30});
  };
  CProbeDialog nested;
  // The steps have to run while main.DoModal is still blocking: its last step posts the IDOK that
  // ends that modal run.
  CScript script({
      [&] {
        std::copy(std::begin(gUiFonts), std::end(gUiFonts), first);
        controlFont = reinterpret_cast<HFONT>(SendMessageA(ToHwnd(bold->GetWindow()), WM_GETFONT, 0, 0));
        // Condensed into a flag while the dialog is alive, since the library pointers are null
        // again once it is destroyed.
        librariesLoaded = gUiLibraries.msimg32 != nullptr && gUiLibraries.AlphaBlend != nullptr &&
                          gUiLibraries.gdiplus != nullptr && gUiLibraries.gdiplusStarted;
        // Set up before nested.DoModal, which blocks this step until the second nested step posts
        // IDOK to the nested window. Only then can the outer script go on to close main.
        CScript nestedScript({
            [&] { std::copy(std::begin(gUiFonts), std::end(gUiFonts), duringNested); },
            [&] { PostMessageA(ToHwnd(nested.GetWindow()), WM_COMMAND, IDOK, 0); },
        });
        nested.DoModal(&main, "nested", false);
      },
      [&] { PostMessageA(ToHwnd(main.GetWindow()), WM_COMMAND, IDOK, 0); },
  });
  EXPECT_TRUE(main.DoModal(nullptr, "main", true));
  for (int i = 0; i < kUiFontCount; ++i) {
    EXPECT_NE(first[i], nullptr) << i;
    EXPECT_EQ(duringNested[i], first[i]) << i;  // a nested dialog makes none of its own
  }
  EXPECT_EQ(controlFont, first[1]);  // font code 3: -12 bold
  EXPECT_TRUE(librariesLoaded);
  EXPECT_TRUE(AllFonts(false));
  EXPECT_EQ(gUiLibraries.gdiplus, nullptr);
  EXPECT_EQ(gUiLibraries.AlphaBlend, nullptr);

  // The next main dialog makes them again.
  CProbeDialog again;
  // A second main dialog in the same process shows that the release leaves the globals in a state
  // from which they can be filled again.
  again.isMain = true;
  bool remade = false;
  CScript second({
      [&] { remade = AllFonts(true); },
      [&] { PostMessageA(ToHwnd(again.GetWindow()), WM_COMMAND, IDOK, 0); },
  });
  EXPECT_TRUE(again.DoModal(nullptr, "main again", true));
  EXPECT_TRUE(remade);
  EXPECT_TRUE(AllFonts(false));
}

TEST_F(Win32Ui, TheDialogProcedureAnswersCommandsItemsSizesAndCaptions) {
  CProbeDialog dialog;
  // With OK refused, IDOK can be sent below without ending the dialog that the remaining checks
  // need.
  dialog.allowOK = false;
  CProbeControl* a = nullptr;
  dialog.build = [&](CProbeDialog& d) {
    a = d.Add<CProbeControl>(&d, "a", nullptr);
    a->SetRect(CRect{10, 10, 60, 30});
  };
  ASSERT_TRUE(dialog.CreateModeless(nullptr, "procedure", true));
  HWND window = ToHwnd(dialog.GetWindow());

  // The procedure is called directly because its own return value is under test; SendMessage would
  // go through the system's dialog handling, which can replace that value.
  EXPECT_EQ(GrainmendProc(window, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0), TRUE);  // refused, still TRUE
  EXPECT_TRUE(IsWindow(window));
  // These ids are IDABORT, IDRETRY, IDIGNORE, IDYES and IDNO, which the dialog leaves unhandled,
  // whereas the next line expects id 9 to be answered.
  for (WORD id : {3, 4, 5, 6, 7}) EXPECT_EQ(GrainmendProc(window, WM_COMMAND, MAKEWPARAM(id, 0), 0), FALSE);
  EXPECT_EQ(GrainmendProc(window, WM_COMMAND, MAKEWPARAM(9, 0), 0), TRUE);
  EXPECT_EQ(GrainmendProc(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_SETFOCUS), 0), TRUE);
  EXPECT_TRUE(IsWindow(window));  // a notification other than 0 does nothing

  DRAWITEMSTRUCT item{};
  // The answer depends on whose window the item names: a control of the dialog gives TRUE, the
  // dialog's own window gives FALSE.
  item.hwndItem = ToHwnd(a->GetWindow());
  EXPECT_EQ(GrainmendProc(window, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item)), TRUE);
  item.hwndItem = window;
  EXPECT_EQ(GrainmendProc(window, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item)), FALSE);

  dialog.SetSizeLimits(300, 200, 0, 0);
  MINMAXINFO limits{};
  GrainmendProc(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  RECT outer, client;
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  // Limits are given for the client area, while Windows tracks the outer size, so the frame is
  // added. With an outer width of 416 and a client width of 400 the frame is 16, and the minimum
  // becomes 316. The client rectangle starts at 0, so its right edge is its width.
  EXPECT_EQ(limits.ptMinTrackSize.x, 300 + (outer.right - outer.left) - client.right);
  EXPECT_EQ(limits.ptMinTrackSize.y, 200 + (outer.bottom - outer.top) - client.bottom);

  const int32_t layouts = dialog.layouts;
  // SetWindowPos delivers the size change before it returns, so the counter can be read at once
  // without pumping messages.
  SetWindowPos(window, nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_GT(dialog.layouts, layouts);  // WM_SIZE lays the controls out

  // Keeping the caption active answers through the message result, never the dialog's.
  dialog.SetKeepCaptionActive(true);
  // An arbitrary marker: if the procedure did not write its answer to this slot, the marker would
  // still be there.
  SetWindowLongPtrA(window, DWLP_MSGRESULT, 12345);
  // TRUE from a dialog procedure means the message was handled and its real answer lies in
  // DWLP_MSGRESULT, hence the check of both.
  EXPECT_EQ(GrainmendProc(window, WM_NCACTIVATE, FALSE, 0), TRUE);
  EXPECT_NE(GetWindowLongPtrA(window, DWLP_MSGRESULT), 12345);
  EXPECT_EQ(dialog.GetResult(), 0);
  dialog.SetKeepCaptionActive(false);
  EXPECT_EQ(GrainmendProc(window, WM_NCACTIVATE, FALSE, 0), FALSE);
  // Freezing alone is enough for TRUE, since keeping the caption active was switched off just
  // before.
  dialog.SetFreezeCaption(true);
  EXPECT_EQ(GrainmendProc(window, WM_NCACTIVATE, FALSE, 0), TRUE);
  dialog.SetFreezeCaption(false);

  // A window without a bound dialog gets FALSE for everything.
  HWND plain = MakePlainTopLevel("plain", RECT{0, 0, 50, 50});
  EXPECT_EQ(GrainmendProc(plain, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0), FALSE);
  EXPECT_EQ(GrainmendProc(plain, WM_SIZE, 0, 0), FALSE);
  DestroyWindow(plain);
  dialog.Close(2);
}

TEST_F(Win32Ui, APopupRoutesTheKeysThatReachItsOwnWindow) {
  CCallLog log;
  CProbeDialog popup(&log);
  CProbeOptions options;
  // The options must be complete before CreateModeless, because the build callback holds them by
  // reference and passes them to the control.
  options.focusable = true;
  options.keysTaken = {'K'};
  CProbeControl* f = nullptr;
  popup.build = [&](CProbeDialog& d) {
    f = d.Add<CProbeControl>(&d, "f", &log, options);
    f->SetRect(CRect{5, 5, 50, 25});
  };
  ASSERT_TRUE(popup.CreateModeless(nullptr, nullptr, false));
  ShowAt(popup, 300, 300, 200, 100);
  HWND window = ToHwnd(popup.GetWindow());
  ::SetFocus(ToHwnd(f->GetWindow()));
  // Drops whatever creation, showing and focusing logged, so the whole log can be compared exactly
  // below.
  log.clear();
  EXPECT_EQ(GrainmendProc(window, WM_KEYDOWN, 'K', 0), TRUE);   // the focused control takes it
  EXPECT_EQ(GrainmendProc(window, WM_KEYDOWN, 'Q', 0), FALSE);  // nobody: the dialog's answer
  EXPECT_EQ(GrainmendProc(window, WM_KEYUP, 'K', 0), TRUE);
  // 75 is 'K' and 81 is 'Q'. The focused control sees each key first; the dialog gets only the 'Q'
  // that the control declined, and the taken 'K' stops at the control.
  EXPECT_EQ(log, (CCallLog{"f:KeyDown75", "f:KeyDown81", "Dialog:KeyDown81", "f:KeyUp75"}));
  ::SetFocus(window);
  // Focus is now on the popup itself, so Tab has to move it to the only control, f.
  EXPECT_EQ(GrainmendProc(window, WM_KEYDOWN, VK_TAB, 0), TRUE);
  EXPECT_EQ(GetFocus(), ToHwnd(f->GetWindow()));
  EXPECT_EQ(GrainmendProc(window, WM_MOUSEMOVE, 0, 0), FALSE);
  popup.Close(2);
}
